/*
 * Turns mouse events into a pressed state, a click callback and hint text, and draws the button
 * that results. The mouse handlers drive the pressed flag, while the owner sets on and dimmed
 * through setters that repaint only on a real change. Painting reads all three to pick the face,
 * caption colour and glow.
 */
#include "ui/Key.h"

#include "ui/Painting.h"

namespace ql::ui
{
Key::Key (Design designToUse, std::function<void()> onClickToUse)
    : onClick (std::move (onClickToUse)), design (std::move (designToUse))
{
    // JUCE paints nothing behind an opaque component, so paint has to start with the plate.
    setOpaque (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

Key::~Key() = default;

void Key::setOn (bool shouldBeOn)
{
    if (on == shouldBeOn)
        return;

    on = shouldBeOn;
    repaint();
}

void Key::setDimmed (bool shouldBeDimmed)
{
    if (dimmed == shouldBeDimmed)
        return;

    dimmed = shouldBeDimmed;
    repaint();
}

// A press wins over latching, and dimming never changes the face.
int Key::getStateCode() const noexcept
{
    if (pressed)
        return down;

    return design.latching && on ? latched : up;
}

void Key::mouseEnter (const juce::MouseEvent&)
{
    showHint (true);
}

void Key::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();

    if (onPressedChange)
        onPressedChange();
}

void Key::mouseUp (const juce::MouseEvent& event)
{
    // Cleared before either callback runs, so both already see the key released.
    pressed = false;

    if (onPressedChange)
        onPressedChange();

    repaint();

    // Whole pixels, so a release exactly on the right or bottom edge counts as outside.
    if (onClick && getLocalBounds().contains (event.getPosition()))
        onClick();
}

void Key::mouseExit (const juce::MouseEvent&)
{
    pressed = false;

    if (onPressedChange)
        onPressedChange();

    showHint (false);
    repaint();
}

void Key::paint (juce::Graphics& g)
{
    paintPlateBehind (g, *this);

    // The face and caption rectangles are in the parent's coordinates, as the key's own bounds are.
    const auto offset = -getPosition().toFloat();

    drawImageStretched (g, getSkinFor (this).getKeyImage (design.id, getStateCode()), design.face + offset, 1.0f);

    if (design.caption.isEmpty())
        return;

    // A latching key that is off has a dim caption until pressed; a non-latching one is lit unless
    // dimmed, but glows only while pressed.
    const auto lit = ! dimmed && ! (design.latching && ! on && ! pressed);
    const auto glow = lit && (pressed || (design.latching && on));
    auto area = design.captionArea + offset;

    if (pressed)
        area.translate (0.0f, 1.0f);

    g.setFont (withKerning (mediumFont (design.fontHeight), design.kerning));
    drawTextWithGlow (g, design.caption, area, juce::Justification::centred, lit ? palette::textBright : palette::textDim, glow);
}
} // namespace ql::ui
