/*
 * Checks typefaces made from embedded font data and the fonts built on them: reported names,
 * sharing of one set, height, kerning and the weight of drawn text. One helper judges names for
 * typefaces and finished fonts alike, because the platform decides how family and style are
 * reported. Beyond names, the tests measure glyph outlines, string widths and painted pixels, so a
 * fallback font under the right name would still be noticed.
 */
#include "ui/Fonts.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

namespace
{
// A typeface made from font data is named by the font's own tables. On Windows JUCE reads them
// through GDI, which gives the full name ("Space Grotesk Medium") and no separate style.
void expectSpaceGrotesk (const juce::String& name, const juce::String& style, const juce::String& expectedStyle)
{
#if JUCE_WINDOWS
    EXPECT_EQ (name, "Space Grotesk " + expectedStyle);
    EXPECT_EQ (style, "");
#else
    EXPECT_EQ (name, "Space Grotesk");
    EXPECT_EQ (style, expectedStyle);
#endif
}

TEST (Fonts, TheThreeEmbeddedTypefacesAreSpaceGroteskInTheirStyles)
{
    // Bold is loaded straight from the binary data here, while the other two faces come from the
    // shared set.
    const auto bold = juce::Typeface::createSystemTypefaceFor (BinaryData::SpaceGroteskBold_ttf,
                                                               size_t (BinaryData::SpaceGroteskBold_ttfSize));
    const std::pair<juce::Typeface::Ptr, const char*> faces[] = {
        { ql::ui::getFonts().medium, "Medium" },
        { ql::ui::getFonts().regular, "Regular" },
        { bold, "Bold" },
    };

    for (const auto& [face, style] : faces)
    {
        SCOPED_TRACE (style);
        // Stops the test on a null face, since the next line dereferences it.
        ASSERT_NE (face, nullptr);
        expectSpaceGrotesk (face->getName(), face->getStyle(), style);

        // A real outline font, not a stand-in: the digits have outlines.
        juce::Path outline;
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (ql::ui::makeFont (face, 20.0f), "0", 0.0f, 0.0f);
        glyphs.createPath (outline);
        EXPECT_FALSE (outline.isEmpty());
    }
}

TEST (Fonts, TheSetIsBuiltOnceAndShared)
{
    const auto& first = ql::ui::getFonts();
    // Compares addresses, so a second set with equal contents would fail.
    EXPECT_EQ (&ql::ui::getFonts(), &first);
    EXPECT_NE (first.medium, first.regular);
}

TEST (Fonts, FontsKeepTheEmbeddedTypefaceThroughHeightAndKerning)
{
    const auto& fonts = ql::ui::getFonts();
    const std::tuple<juce::Font, juce::Typeface::Ptr, float, const char*> cases[] = {
        { ql::ui::mediumFont (20.51f), fonts.medium, 20.51f, "Medium" },
        { ql::ui::mediumFont (19.14f), fonts.medium, 19.14f, "Medium" },
        { ql::ui::regularFont (13.0f), fonts.regular, 13.0f, "Regular" },
        { ql::ui::makeFont (fonts.regular, 40.0f), fonts.regular, 40.0f, "Regular" },
        { ql::ui::withKerning (ql::ui::mediumFont (20.51f), 0.01f), fonts.medium, 20.51f, "Medium" },
        { ql::ui::withKerning (ql::ui::regularFont (11.0f), 0.05f), fonts.regular, 11.0f, "Regular" },
    };

    for (const auto& [font, face, height, style] : cases)
    {
        SCOPED_TRACE (height);
        // Typeface pointers are compared, so a font that found its face again by name, as a
        // different object, would not pass.
        EXPECT_EQ (font.getTypefacePtr(), face);
        expectSpaceGrotesk (font.getTypefaceName(), font.getTypefaceStyle(), style);
        EXPECT_FLOAT_EQ (font.getHeight(), height);
        EXPECT_FALSE (font.isUnderlined());
    }
}

TEST (Fonts, ANullTypefaceGivesADefaultFontOfTheHeight)
{
    const auto font = ql::ui::makeFont (nullptr, 17.0f);
    EXPECT_FLOAT_EQ (font.getHeight(), 17.0f);
    EXPECT_GT (font.getStringWidthFloat ("AB"), 0.0f);
}

TEST (Fonts, KerningWidensTheText)
{
    const auto plain = ql::ui::mediumFont (20.0f);
    const auto kerned = ql::ui::withKerning (plain, 0.05f);

    EXPECT_FLOAT_EQ (kerned.getExtraKerningFactor(), 0.05f);
    // The source font must keep its zero kerning: withKerning returns a changed copy.
    EXPECT_FLOAT_EQ (plain.getExtraKerningFactor(), 0.0f);
    // Eight characters, each 0.05 x 20 wider.
    EXPECT_NEAR (kerned.getStringWidthFloat ("VINTAGE!") - plain.getStringWidthFloat ("VINTAGE!"), 8.0f, 0.05f);
}

TEST (Fonts, TheTwoFacesHaveDifferentWeights)
{
    // The same text is wider and darker in Medium than in Regular.
    const auto inkOf = [] (const juce::Font& font)
    {
        // The image starts cleared and has one channel, so after drawing in white each pixel's
        // alpha is the glyph coverage there.
        juce::Image image (juce::Image::SingleChannel, 200, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("QUILLON", 0, 0, 200, 40, juce::Justification::centredLeft, false);

        double ink = 0.0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                ink += image.getPixelAt (x, y).getAlpha();
        return ink;
    };

    // Medium must lay down over 5 % more ink: if Regular sums to 1000, Medium has to exceed 1050.
    EXPECT_GT (inkOf (ql::ui::mediumFont (24.0f)), inkOf (ql::ui::regularFont (24.0f)) * 1.05);
}
} // namespace
