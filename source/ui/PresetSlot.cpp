/*
 * Shows the current program name over the plate and turns a mouse press into the callback given at
 * construction. A new name reaches the screen through setProgramName, which asks for a repaint,
 * while entering and leaving the field switch its hint on and off.
 */
#include "ui/PresetSlot.h"

#include "ui/Painting.h"

namespace ql::ui
{
namespace
{
    constexpr int textInset = 14;
    constexpr float nameFontHeight = 20.51f;
    constexpr float nameKerning = 0.01f;
} // namespace

PresetSlot::PresetSlot (std::function<void()> onClickToUse)
    : onClick (std::move (onClickToUse))
{
    setOpaque (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

PresetSlot::~PresetSlot() = default;

void PresetSlot::setProgramName (juce::String name)
{
    if (name == programName)
        return;

    programName = std::move (name);
    repaint();
}

juce::Rectangle<float> PresetSlot::getTextArea() const
{
    // A width of 20 gives jmax (0, 20 - 28) = 0 instead of -8.
    return { (float) textInset, 0.0f, (float) juce::jmax (0, getWidth() - 2 * textInset), (float) getHeight() };
}

void PresetSlot::mouseEnter (const juce::MouseEvent&)
{
    showHint (true);
}

void PresetSlot::mouseExit (const juce::MouseEvent&)
{
    showHint (false);
}

void PresetSlot::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void PresetSlot::paint (juce::Graphics& g)
{
    // The slot is opaque, so JUCE draws nothing behind it: the background must come first.
    paintPlateBehind (g, *this);
    g.setFont (withKerning (mediumFont (nameFontHeight), nameKerning));
    drawTextWithGlow (g, programName, getTextArea(), juce::Justification::centred, palette::textBright, true);
}
} // namespace ql::ui
