/*
 * Draws a centred text over the plate behind the component, with a glow unless dimmed; setText()
 * is the only way in and ignores repeated values, so it can be called on a timer without causing
 * repaints.
 */
#include "ui/ValueText.h"

#include "ui/Painting.h"

namespace
{
constexpr float readOutFontHeight = 19.14f;
constexpr float readOutKerning = 0.02f;
} // namespace

namespace ql::ui
{
ValueText::ValueText()
{
    setOpaque (false);
}

ValueText::~ValueText() = default;

void ValueText::setText (juce::String newText, bool shouldBeDimmed)
{
    if (newText == text && shouldBeDimmed == dimmed)
        return;

    text = std::move (newText);
    dimmed = shouldBeDimmed;
    repaint();
}

void ValueText::paint (juce::Graphics& g)
{
    // Comes before the empty-text return, so the background is painted even without a text.
    paintPlateBehind (g, *this);

    if (text.isEmpty())
        return;

    g.setFont (withKerning (mediumFont (readOutFontHeight), readOutKerning));
    drawTextWithGlow (g,
                      text,
                      getLocalBounds().toFloat(),
                      juce::Justification::centred,
                      dimmed ? palette::textDim : palette::textBright,
                      ! dimmed);
}
} // namespace ql::ui
