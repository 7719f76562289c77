#include "ui/Painting.h"

#include <array>

namespace ql::ui
{
namespace
{
    // Alpha bytes, as 0.11, 0.42, 0.75 and 0.10 of full scale; given as bytes so that no float
    // rounding can move them.
    constexpr juce::uint8 glowAlpha = 28;
    constexpr juce::uint8 shadowAlpha = 107;
    constexpr juce::uint8 insetTopAlpha = 191;
    constexpr juce::uint8 insetBottomAlpha = 26;
} // namespace

void drawTextWithGlow (juce::Graphics& g,
                       const juce::String& text,
                       juce::Rectangle<float> area,
                       juce::Justification justification,
                       juce::Colour colour,
                       bool glow)
{
    const auto drawAt = [&] (float dx, float dy)
    { g.drawText (text, area.translated (dx, dy), justification, false); };

    if (glow)
    {
        // The glow and the shadow replace the colour's alpha rather than scale it, so a dimmed
        // colour still glows at the same strength.
        g.setColour (colour.withAlpha (glowAlpha));

        static constexpr std::array<juce::Point<float>, 4> glowOffsets { { { -1.0f, 0.0f },
                                                                           { 0.0f, -1.0f },
                                                                           { 1.0f, 0.0f },
                                                                           { 0.0f, 1.0f } } };
        for (const auto& offset : glowOffsets)
            drawAt (offset.x, offset.y);
    }

    g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
    drawAt (0.0f, 1.0f);

    g.setColour (colour);
    drawAt (0.0f, 0.0f);
}

void drawInsetBox (juce::Graphics& g, juce::Rectangle<float> box, float cornerSize)
{
    g.setColour (palette::insetFill);
    g.fillRoundedRectangle (box, cornerSize);

    g.setColour (juce::Colours::black.withAlpha (insetTopAlpha));
    g.fillRect (box.withHeight (2.0f));

    g.setColour (palette::insetHighlight.withAlpha (insetBottomAlpha));
    g.fillRect (box.withY (box.getBottom() - 1.0f).withHeight (1.0f));
}

void paintPlateBehind (juce::Graphics& g, const juce::Component& component)
{
    getSkinFor (&component).paintPlateRegion (g, component.getBoundsInParent());
}
} // namespace ql::ui
