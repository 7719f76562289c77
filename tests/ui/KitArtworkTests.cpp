/*
 * Checks the kit's embedded images against what nine-slice drawing needs from them. Each image is
 * decoded and tested for size and full opacity, then drawn through drawNineSlice to compare the
 * corners with the source, and finally scanned for edge bands that stay even along their length.
 * The images are at twice the drawn size, so a corner of c pixels on screen comes from 2c pixels
 * of the image.
 */
#include "context/KitResources.h"
#include "context/NineSlice.h"
#include "ui/ImageProbe.h"

#include <gtest/gtest.h>

namespace
{
using namespace ql::ui::testing;
using orvanta::context::KitResource;

struct KitImage
{
    const char* name;
    KitResource (*resource)();
    int width;
    int height;
    int corner; // the corner size the kit draws it with
};

const KitImage kitImages[] = {
    { "panel", orvanta::context::kitResources::panelImage, 800, 640, 12 },
    { "button up", orvanta::context::kitResources::buttonUpImage, 480, 112, 16 },
    { "button down", orvanta::context::kitResources::buttonDownImage, 480, 112, 16 },
};

juce::Image decode (const KitImage& kit)
{
    const auto block = kit.resource();
    // Gives an invalid image for absent data, which the callers catch with their isValid
    // assertion.
    if (block.data == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom (block.data, size_t (block.size));
}

TEST (KitArtwork, TheKitImagesAreOpaqueAtTheirSizes)
{
    for (const auto& kit : kitImages)
    {
        SCOPED_TRACE (kit.name);
        const auto image = decode (kit);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), kit.width);
        EXPECT_EQ (image.getHeight(), kit.height);
        EXPECT_TRUE (image.hasAlphaChannel());

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        int translucent = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                translucent += pixels.getPixelColour (x, y).getAlpha() != 255 ? 1 : 0;
        // Counted first and checked once, so a bad image gives one failure rather than one per
        // pixel.
        EXPECT_EQ (translucent, 0);
    }
}

// Nine-sliced into a rectangle, each corner shows the image's 2c by 2c corner square at c by c.
TEST (KitArtwork, NineSlicedCornersAreTheImageCornersAtHalfSize)
{
    for (const auto& kit : kitImages)
    {
        SCOPED_TRACE (kit.name);
        const auto image = decode (kit);
        ASSERT_TRUE (image.isValid());

        // Off the canvas origin and not square, so a mixed-up offset or swapped axis shows.
        const juce::Rectangle<int> area (10, 20, 330, 150);
        const auto c = kit.corner;
        juce::Image canvas (juce::Image::ARGB, 360, 200, true);
        {
            // The inner scope ends the Graphics before the canvas is read.
            juce::Graphics g (canvas);
            orvanta::context::drawNineSlice (g, image, area, c);
        }

        // Pairs each drawn corner with its source square. For the panel, c is 12: the right
        // corners start at x = 340 - 12 = 328 and come from x = 800 - 24 = 776.
        const std::pair<juce::Point<int>, juce::Point<int>> corners[] = {
            { area.getTopLeft(), { 0, 0 } },
            { { area.getRight() - c, area.getY() }, { image.getWidth() - 2 * c, 0 } },
            { { area.getX(), area.getBottom() - c }, { 0, image.getHeight() - 2 * c } },
            { { area.getRight() - c, area.getBottom() - c }, { image.getWidth() - 2 * c, image.getHeight() - 2 * c } },
        };

        for (const auto& [shown, source] : corners)
        {
            SCOPED_TRACE (shown.toString().toStdString());
            const auto d = compareWithHalfSizeRegion (canvas.getClippedImage ({ shown.x, shown.y, c, c }), image, source);
            // Bounds the mean, so single pixels may stray further through resampling.
            EXPECT_LT (d.mean, 3.0);
        }
    }
}

// How far the pixels of the two edge bands (top and bottom, or left and right when transposed)
// stray from the first pixel of their line between the corners.
int worstVariationAlongBands (const juce::Image::BitmapData& pixels, int w, int h, int band, bool transposed)
{
    // Swapping the axes lets one loop serve both directions.
    const auto length = transposed ? h : w;
    const auto across = transposed ? w : h;
    const auto at = [&] (int along, int line)
    { return transposed ? pixels.getPixelColour (line, along) : pixels.getPixelColour (along, line); };

    int worst = 0;
    for (int line = 0; line < across; ++line)
    {
        // Skips the lines between the two bands.
        if (line >= band && line < across - band)
            continue;
        const auto reference = at (band, line);
        for (int along = band; along < length - band; ++along)
            worst = std::max (worst, channelDistance (at (along, line), reference));
    }
    return worst;
}

// The edge bands between the corners must not change along their length, or stretching them
// would show.
TEST (KitArtwork, EdgeBandsAreUniformAlongTheirLength)
{
    for (const auto& kit : kitImages)
    {
        SCOPED_TRACE (kit.name);
        const auto image = decode (kit);
        ASSERT_TRUE (image.isValid());
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        // For the panel this is 24: rows 0 to 23 and 616 to 639 are compared over columns 24 to
        // 775.
        const auto band = 2 * kit.corner;
        const auto w = image.getWidth();
        const auto h = image.getHeight();

        const auto worstAlongRows = worstVariationAlongBands (pixels, w, h, band, false);
        const auto worstAlongColumns = worstVariationAlongBands (pixels, w, h, band, true);

        EXPECT_LE (worstAlongRows, 3);
        EXPECT_LE (worstAlongColumns, 3);
    }
}
} // namespace
