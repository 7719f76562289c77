/*
 * Draws a fixed caption over the plate behind it. The text, height and kerning are set once at
 * construction; only the dimmed flag changes later, and a change of it repaints the caption in the
 * other colour.
 */
#include "ui/Legend.h"

#include "ui/Painting.h"

namespace ql::ui
{
Legend::Legend (juce::String textToShow, float fontHeightToUse, float kerningToUse)
    : text (std::move (textToShow)), fontHeight (fontHeightToUse), kerning (kerningToUse)
{
    setOpaque (true);
    // Clicks go through to the surface behind.
    setInterceptsMouseClicks (false, false);
}

Legend::~Legend() = default;

void Legend::setDimmed (bool shouldBeDimmed)
{
    if (dimmed == shouldBeDimmed)
        return;

    dimmed = shouldBeDimmed;
    repaint();
}

void Legend::paint (juce::Graphics& g)
{
    // Comes first because the component is opaque and must cover its whole bounds.
    paintPlateBehind (g, *this);
    g.setFont (withKerning (mediumFont (fontHeight), kerning));
    drawTextWithGlow (g,
                      text,
                      getLocalBounds().toFloat(),
                      juce::Justification::centred,
                      dimmed ? palette::textDim : palette::textBright,
                      false);
}
} // namespace ql::ui
