/*
 * Checks the drawing helpers in two ways: text as a list of recorded glyph draws, boxes and plates
 * as pixels read back from an image. For text, recordGlow draws one letter through a
 * GlyphRecorder, and expectDraws compares colours and offsets in draw order, so the order of the
 * passes is fixed by these tests too. The pixel tests paint inside an inner scope, so the
 * juce::Graphics is gone before the image is read. The palette test pins the exact ARGB values
 * that the later tests take from the palette by name.
 */
#include "ui/ImageProbe.h"
#include "ui/Painting.h"

#include <gtest/gtest.h>

namespace
{
using namespace ql::ui::testing;

TEST (Palette, HoldsTheSurfaceColours)
{
    namespace palette = ql::ui::palette;
    const std::pair<juce::Colour, juce::uint32> cases[] = {
        { palette::plateFallback, 0xFF1A1A19 },
        { palette::editorBackground, 0xFF2E2E2D },
        { palette::textBright, 0xFFFCFB84 },
        { palette::textDim, 0xFF8C8918 },
        { palette::insetFill, 0xFF05060A },
        { palette::insetHighlight, 0xFFE8E8E4 },
        { palette::accent, 0xFFFFFC08 },
    };

    for (const auto& [colour, argb] : cases)
        EXPECT_EQ (colour.getARGB(), argb) << std::hex << argb;
}

// Records every glyph drawn with the colour it was drawn in.
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Draw
    {
        juce::uint32 argb;
        float x;
        float y;
    };

    explicit GlyphRecorder (const juce::Image& target)
        : juce::LowLevelGraphicsSoftwareRenderer (target) {}

    void setFill (const juce::FillType& fill) override
    {
        // A glyph arrives without its colour, so the latest fill is kept for drawGlyph to read.
        // Both overrides still forward to the renderer, whose own state supplies the font height.
        colour = fill.colour;
        juce::LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        // The translation is the glyph's absolute position in the target; expectDraws turns it
        // into an offset.
        draws.push_back ({ colour.getARGB(), transform.getTranslationX(), transform.getTranslationY() });
        fontHeights.push_back (getFont().getHeight());
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    juce::Colour colour;
    std::vector<Draw> draws;
    std::vector<float> fontHeights;
};

// The text is a single letter, so each recorded draw stands for one whole pass of the text.
// colourAfter, if given, receives the last fill set, which shows the colour the helper leaves
// behind.
std::vector<GlyphRecorder::Draw> recordGlow (juce::Colour colour, bool glow, juce::Colour* colourAfter = nullptr)
{
    juce::Image target (juce::Image::ARGB, 200, 60, true);
    GlyphRecorder recorder (target);
    {
        juce::Graphics g (recorder);
        g.setFont (ql::ui::mediumFont (20.51f));
        ql::ui::drawTextWithGlow (g, "Q", { 10.0f, 5.0f, 180.0f, 50.0f }, juce::Justification::centred, colour, glow);
    }

    if (colourAfter != nullptr)
        *colourAfter = recorder.colour;

    // Glow, shadow and text must all use the caller's font at its fractional height, with no
    // rounding.
    for (const auto height : recorder.fontHeights)
        EXPECT_FLOAT_EQ (height, 20.51f);

    return recorder.draws;
}

// The last draw has to be the text itself, as the other positions are measured from it. This keeps
// the expected values independent of where centring puts the letter. The expected list needs at
// least one entry, because draws.back() has no meaning on an empty vector.
void expectDraws (const std::vector<GlyphRecorder::Draw>& draws,
                  const std::vector<std::tuple<juce::uint32, float, float>>& expected)
{
    ASSERT_EQ (draws.size(), expected.size());
    const auto& text = draws.back();

    for (size_t i = 0; i < draws.size(); ++i)
    {
        SCOPED_TRACE (int (i));
        const auto& [argb, dx, dy] = expected[i];
        EXPECT_EQ (draws[i].argb, argb) << std::hex << draws[i].argb;
        EXPECT_NEAR (draws[i].x - text.x, dx, 1.0e-4f);
        EXPECT_NEAR (draws[i].y - text.y, dy, 1.0e-4f);
    }
}

TEST (TextWithGlow, PlainTextIsAShadowOneBelowThenTheText)
{
    juce::Colour after;
    expectDraws (recordGlow (ql::ui::palette::textDim, false, &after),
                 { { 0x6B000000, 0.0f, 1.0f }, { 0xFF8C8918, 0.0f, 0.0f } });
    EXPECT_EQ (after, ql::ui::palette::textDim);
}

TEST (TextWithGlow, GlowingTextAddsFourFaintCopiesAroundItFirst)
{
    juce::Colour after;
    expectDraws (recordGlow (ql::ui::palette::textBright, true, &after),
                 { { 0x1CFCFB84, -1.0f, 0.0f },
                   { 0x1CFCFB84, 0.0f, -1.0f },
                   { 0x1CFCFB84, 1.0f, 0.0f },
                   { 0x1CFCFB84, 0.0f, 1.0f },
                   { 0x6B000000, 0.0f, 1.0f },
                   { 0xFFFCFB84, 0.0f, 0.0f } });
    EXPECT_EQ (after, ql::ui::palette::textBright);
}

// The half-transparent input tells replacing from multiplying: scaling 0x1C by 0x40 would give a
// glow alpha of about 0x07, not 0x1C. Only the text itself keeps 0x40.
TEST (TextWithGlow, GlowAndShadowReplaceTheColoursAlpha)
{
    expectDraws (recordGlow (juce::Colour (0x40FF0000), true),
                 { { 0x1CFF0000, -1.0f, 0.0f },
                   { 0x1CFF0000, 0.0f, -1.0f },
                   { 0x1CFF0000, 1.0f, 0.0f },
                   { 0x1CFF0000, 0.0f, 1.0f },
                   { 0x6B000000, 0.0f, 1.0f },
                   { 0x40FF0000, 0.0f, 0.0f } });
}

TEST (InsetBox, HasADarkTwoPixelTopEdgeAndALightOnePixelBottomEdge)
{
    juce::Image canvas (juce::Image::RGB, 1200, 800, true);
    {
        juce::Graphics g (canvas);
        g.fillAll (juce::Colours::white);
        ql::ui::drawInsetBox (g, { 360.0f, 373.0f, 480.0f, 54.0f }, 4.0f);
    }

    // The box covers rows 373 to 426, so 372 and 427 are the first rows outside it. Column 600 is
    // its middle, far from the rounded corners.
    const auto at = [&] (int y)
    { return canvas.getPixelAt (600, y); };
    const auto fill = ql::ui::palette::insetFill;
    // Worked for red, where the fill is 5: the dark edge gives 5 * 64 / 255, about 1, and the
    // light edge 5 + 227 * 26 / 255, about 28. The comparisons allow a distance of 1 for rounding
    // in the blend.
    const auto dark = fill.overlaidWith (juce::Colours::black.withAlpha (juce::uint8 (191)));
    const auto light = fill.overlaidWith (ql::ui::palette::insetHighlight.withAlpha (juce::uint8 (26)));

    EXPECT_EQ (at (372), juce::Colours::white);
    EXPECT_LE (channelDistance (at (373), dark), 1);
    EXPECT_LE (channelDistance (at (374), dark), 1);
    EXPECT_LE (channelDistance (at (375), fill), 1);
    EXPECT_LE (channelDistance (at (400), fill), 1);
    EXPECT_LE (channelDistance (at (425), fill), 1);
    EXPECT_LE (channelDistance (at (426), light), 1);
    EXPECT_EQ (at (427), juce::Colours::white);
    EXPECT_GT (at (426).getBrightness(), at (425).getBrightness() + 0.05f);

    // The fill's corners are rounded; the edges are square strips across the full width.
    EXPECT_EQ (canvas.getPixelAt (360, 400).getRed() < 32, true);
    EXPECT_EQ (canvas.getPixelAt (839, 400).getRed() < 32, true);
    EXPECT_EQ (canvas.getPixelAt (359, 400), juce::Colours::white);
    EXPECT_EQ (canvas.getPixelAt (840, 400), juce::Colours::white);
    // Row 425 lies just above the light strip, so only the fill can darken this pixel. Its centre
    // is about 4.3 from the corner circle's centre, beyond the radius of 4, so it stays mostly
    // white.
    EXPECT_GT (canvas.getPixelAt (360, 425).getRed(), 128);
}

TEST (PlateBehind, AWidgetShowsThePlateUnderItsBounds)
{
    for (const bool vintage : { false, true })
    {
        SCOPED_TRACE (vintage ? "vintage" : "modern");
        juce::Component surface, widget;
        surface.setBounds (0, 0, 1200, 800);
        surface.addAndMakeVisible (widget);
        widget.setBounds (354, 32, 260, 50);
        // The finish is set on the parent alone, so the helper has to find it from the widget's
        // surroundings.
        surface.getProperties().set (ql::ui::vintageFinishProperty, vintage);

        juce::Image out (juce::Image::RGB, 260, 50, true);
        {
            juce::Graphics g (out);
            ql::ui::paintPlateBehind (g, widget);
        }

        const auto& plate = ql::ui::getSkin (vintage).plate;
        ASSERT_TRUE (plate.isValid());
        // The plate is drawn at half size, so the widget's origin (354, 32) corresponds to (708,
        // 64) in the plate's own pixels.
        const auto d = compareWithHalfSizeRegion (out, plate, { 708, 64 });
        EXPECT_LT (d.mean, 2.0);
        EXPECT_LE (d.largest, 24);

        // The other finish's plate is not what was painted.
        const auto other = compareWithHalfSizeRegion (out, ql::ui::getSkin (! vintage).plate, { 708, 64 });
        // Without this, two plates that look alike here would let the wrong finish pass.
        EXPECT_GT (other.mean, d.mean);
    }
}
} // namespace
