/*
 * Checks the artwork in the resources folder against a fresh run of the generator, against fixed
 * sizes and PNG layout, and against properties of the pixels themselves. Small helpers build the
 * file paths, load images and measure colour differences, and a vintage flag selects the second
 * finish through a file name prefix. The interface images hold two pixels per design unit, so
 * tests that start from design coordinates double them before sampling. Each test loads what it
 * needs and relies on no other test having run.
 */
#include "ArtCatalogue.h"
#include "PngEncoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
// The folder comes from a build macro, and juce::File expects it to be an absolute path.
const juce::File resources (QUILLON_RESOURCES_DIR);

// The name is a borrowed pointer, so its text must outlive the entry. The rgba flag chooses
// between PNG colour types 6 and 2 in the format test.
struct Expected
{
    const char* name;
    int width, height;
    bool rgba;
};

// The pixel size and format every image must have: twice its design rectangle.
const Expected productImages[] = {
    { "plate", 2400, 1600, false },
    { "knobcap", 288, 288, true },
    { "knob_pointer", 16, 272, true },
    { "ring_on", 456, 392, true },
    { "ring_off", 456, 392, true },
    { "led_autogain", 290, 256, true },
    { "led_autogain_down", 296, 232, true },
    { "led_size75", 202, 180, true },
    { "led_size75_down", 202, 180, true },
    { "led_size100", 232, 174, true },
    { "led_size100_down", 232, 176, true },
    { "led_size125", 232, 172, true },
    { "led_size125_down", 232, 172, true },
    { "led_size150", 236, 174, true },
    { "led_size150_down", 236, 174, true },
    { "key_prev_up", 124, 164, false },
    { "key_prev_down", 124, 164, false },
    { "key_next_up", 124, 164, false },
    { "key_next_down", 124, 164, false },
    { "key_save_up", 164, 140, false },
    { "key_save_down", 164, 140, false },
    { "key_load_up", 164, 142, false },
    { "key_load_down", 164, 142, false },
    { "key_menu_up", 172, 144, false },
    { "key_menu_down", 172, 144, false },
};

// Sizes are in pixels and hold for the three state images of a key. Eight keys in three states
// make 24 images, which with the 25 above gives the 49 of one finish.
const std::pair<const char*, std::pair<int, int>> latchingKeys[] = {
    { "autogain", { 542, 142 } },
    { "bypass", { 556, 140 } },
    { "modern", { 628, 140 } },
    { "vintage", { 656, 140 } },
    { "size75", { 116, 94 } },
    { "size100", { 112, 98 } },
    { "size125", { 112, 98 } },
    { "size150", { 128, 98 } },
};

std::vector<Expected> allExpected()
{
    static std::vector<juce::String> names; // keeps the generated names alive
    std::vector<Expected> list (std::begin (productImages), std::end (productImages));

    for (auto& [id, size] : latchingKeys)
        for (auto* state : { "up", "latched", "down" })
        {
            names.push_back (juce::String ("key_") + id + "_" + state);
            // The raw pointer stays valid when the vector grows, because moving a juce::String
            // hands over its heap text without relocating it.
            list.push_back ({ names.back().toRawUTF8(), size.first, size.second, false });
        }

    return list;
}

juce::File imageFile (const juce::String& name, bool vintage)
{
    // The prefix goes on the file name, not the folder: "plate" becomes images/plate.png or
    // images/vintage_plate.png.
    return resources.getChildFile ("images").getChildFile ((vintage ? "vintage_" : "") + name + ".png");
}

juce::Image load (const juce::File& file)
{
    // A missing or undecodable file gives an invalid Image, not an exception, which is why many
    // callers assert isValid() first.
    return juce::ImageFileFormat::loadFrom (file);
}

juce::Image loadImage (const juce::String& name, bool vintage = false)
{
    return load (imageFile (name, vintage));
}

// Header fields of a PNG file: width, height, bit depth, colour type, interlace method.
struct PngHeader
{
    juce::uint32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = -1;
};

// A block too short for a complete header returns the defaults, whose zero sizes and interlace of
// -1 fail the checks made on them.
PngHeader readHeader (const juce::MemoryBlock& png)
{
    PngHeader h;
    // The 33 bytes are the 8 of the signature, then the first chunk's 4 for the length, 4 for the
    // type, 13 of data and 4 for the checksum.
    if (png.getSize() < 33)
        return h;
    // Skips the signature, length and type, 8 + 4 + 4 bytes, to reach the header data. PNG stores
    // its integers big-endian.
    auto* b = static_cast<const juce::uint8*> (png.getData()) + 16;
    h.width = juce::ByteOrder::bigEndianInt (b);
    h.height = juce::ByteOrder::bigEndianInt (b + 4);
    h.bitDepth = b[8];
    h.colourType = b[9];
    h.interlace = b[12];
    return h;
}

float alphaAt (const juce::Image& image, float x, float y)
{
    // The cast drops the fraction, so 44.9 reads pixel 44. Coordinates outside the image give
    // transparent black and thus an alpha of 0.
    return image.getPixelAt ((int) x, (int) y).getFloatAlpha();
}

// The result is in channel levels from 0 to 255 and ignores alpha. The loops follow the size of
// the first image, so both should have the same size.
float meanDifference (const juce::Image& a, const juce::Image& b)
{
    double sum = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue());
        }
    // If the first image did not load, this divides zero by zero and gives NaN, which fails the
    // callers' EXPECT_GT.
    return (float) (sum / (3.0 * a.getWidth() * a.getHeight()));
}

int maxChannelDifference (juce::Colour a, juce::Colour b)
{
    // Takes the worst of the three colour channels and ignores alpha: (10, 20, 30) against (12,
    // 20, 25) gives 5.
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}

// The area must hold at least one pixel, since its size is the divisor. The averages are truncated
// to whole levels, and alpha plays no part.
juce::Colour meanColour (const juce::Image& image, juce::Rectangle<int> area)
{
    double r = 0, g = 0, b = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            auto c = image.getPixelAt (x, y);
            r += c.getRed();
            g += c.getGreen();
            b += c.getBlue();
        }
    auto n = (double) area.getWidth() * area.getHeight();
    return juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n));
}
} // namespace

TEST (Artwork, GeneratorReproducesEveryCommittedImage)
{
    // A name that does not exist yet keeps files left by an earlier run out of the comparison.
    auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quillon-artgen", "");
    ASSERT_TRUE (ql::artgen::writeArtwork (temp).wasOk());

    auto catalogue = ql::artgen::makeCatalogue();
    // The total is 101: three context images and 49 for each of the two finishes. Without this
    // check, an entry dropped from the catalogue would simply not be compared below.
    EXPECT_EQ (catalogue.size(), 3u + 2u * 49u);

    for (auto& entry : catalogue)
    {
        SCOPED_TRACE (entry.fileName.toStdString());
        auto fresh = load (temp.getChildFile (entry.folder).getChildFile (entry.fileName));
        auto committed = load (resources.getChildFile (entry.folder).getChildFile (entry.fileName));
        ASSERT_TRUE (fresh.isValid());
        ASSERT_TRUE (committed.isValid()) << "missing: regenerate the artwork with quillon-artgen";
        // Must hold before the pixel loops, because both bitmaps are read with the first one's
        // coordinates and BitmapData does not check ranges in release builds.
        ASSERT_EQ (fresh.getBounds(), committed.getBounds());

        const juce::Image::BitmapData a (fresh, juce::Image::BitmapData::readOnly), b (committed, juce::Image::BitmapData::readOnly);
        // Counts the differing pixels instead of stopping at the first, because the Windows limit
        // is a share of the image: a 2400 by 1600 plate may differ in 19200 pixels.
        int differing = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                differing += a.getPixelColour (x, y) != b.getPixelColour (x, y) ? 1 : 0;
#if JUCE_WINDOWS
        // The committed images are drawn on Linux. JUCE draws text through GDI on Windows, so the
        // lettering on the plates is anti-aliased differently: there at most 0.5 % of an image's
        // pixels (the plates' letters take about 0.3 %) may differ; the rest must be exact.
        EXPECT_LE (differing, a.width * a.height / 200) << "the committed image is not what the generator draws: regenerate it";
#else
        EXPECT_EQ (differing, 0) << "the committed image is not what the generator draws: regenerate it";
#endif
    }

    temp.deleteRecursively();
}

TEST (Artwork, EveryImageHasItsSizeFormatAndOnlyTheCoreChunks)
{
    // An ASSERT inside the lambda leaves only the lambda, so one unreadable file does not keep the
    // remaining files from being checked.
    auto check = [] (const juce::File& file, int width, int height, bool rgba)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        auto header = readHeader (bytes);
        EXPECT_EQ ((int) header.width, width);
        EXPECT_EQ ((int) header.height, height);
        EXPECT_EQ (header.bitDepth, 8);
        // In PNG, colour type 6 is RGB with alpha and 2 is RGB without it.
        EXPECT_EQ (header.colourType, rgba ? 6 : 2);
        EXPECT_EQ (header.interlace, 0);

        auto chunks = ql::artgen::listPngChunks (bytes);
        // Guards the indexing below and demands at least one chunk between the first and the last.
        ASSERT_GE (chunks.size(), 3);
        EXPECT_EQ (chunks[0], "IHDR");
        EXPECT_EQ (chunks[chunks.size() - 1], "IEND");
        // The image data may be split over several IDAT chunks, so their number is left open; a
        // chunk of another type between the ends fails.
        for (int i = 1; i < chunks.size() - 1; ++i)
            EXPECT_EQ (chunks[i], "IDAT");

        // Decoding the same bytes shows that the pixel data is readable too, which the header
        // fields alone would not.
        auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        EXPECT_EQ (image.getWidth(), width);
        EXPECT_EQ (image.getHeight(), height);
    };

    for (auto vintage : { false, true })
        for (auto& e : allExpected())
            check (imageFile (e.name, vintage), e.width, e.height, e.rgba);

    check (resources.getChildFile ("context/context.png"), 800, 640, true);
    check (resources.getChildFile ("context/context_button_up.png"), 480, 112, true);
    check (resources.getChildFile ("context/context_button_down.png"), 480, 112, true);

    // The search does not enter subfolders. Together with the loop above, which needs each
    // expected file to exist, the count of 98 leaves no room for a stray PNG.
    auto images = resources.getChildFile ("images").findChildFiles (juce::File::findFiles, false, "*.png");
    EXPECT_EQ (images.size(), 98) << "no image beyond the 49 of each finish";
}

TEST (Artwork, PngEncodingDropsAncillaryChunksAndKeepsThePixels)
{
    // The true flag clears the image, so pixels not set below are fully transparent.
    juce::Image image (juce::Image::ARGB, 5, 3, true);
    image.setPixelAt (1, 2, juce::Colour (0xffff2010));
    image.setPixelAt (3, 0, juce::Colour (0x80ffffff));
    juce::MemoryOutputStream raw;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, raw));
    // Confirms that the plain writer does add an ancillary chunk; otherwise the next check could
    // pass with nothing having been dropped.
    EXPECT_TRUE (ql::artgen::listPngChunks (raw.getMemoryBlock()).contains ("sBIT")) << "JUCE's writer adds sBIT";

    auto bare = ql::artgen::encodePng (image);
    EXPECT_EQ (ql::artgen::listPngChunks (bare), juce::StringArray ({ "IHDR", "IDAT", "IEND" }));
    auto back = juce::ImageFileFormat::loadFrom (bare.getData(), bare.getSize());
    EXPECT_EQ (back.getPixelAt (1, 2), image.getPixelAt (1, 2));
    // Only alpha is compared here, because JUCE holds ARGB pixels premultiplied and the colour of
    // a translucent pixel may round on the way.
    EXPECT_EQ (back.getPixelAt (3, 0).getAlpha(), 0x80);
    EXPECT_EQ (back.getPixelAt (0, 0).getAlpha(), 0);

    // The closing IEND chunk takes 12 bytes, so cutting 5 removes its checksum and the last letter
    // of its type. Both functions must then return nothing at all, not the chunks that were still
    // whole.
    juce::MemoryBlock truncated (bare.getData(), bare.getSize() - 5);
    EXPECT_TRUE (ql::artgen::listPngChunks (truncated).isEmpty());
    EXPECT_TRUE (ql::artgen::keepCoreChunks (truncated).isEmpty());
}

TEST (Artwork, KitImagesAreOpaqueNineSlicesWithUniformEdgeBands)
{
    // Each corner size is in image pixels and marks the part that keeps its shape when the image
    // is stretched.
    for (auto [name, corner] : { std::pair { "context.png", 24 }, { "context_button_up.png", 32 }, { "context_button_down.png", 32 } })
    {
        SCOPED_TRACE (name);
        auto image = load (resources.getChildFile ("context").getChildFile (name));
        ASSERT_TRUE (image.isValid());
        int translucent = 0, unevenRows = 0, unevenColumns = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                auto c = image.getPixelAt (x, y);
                translucent += c.getAlpha() != 255 ? 1 : 0;
                // outside the corner squares a pixel equals its row's (or column's) first
                // stretched pixel, so stretching the bands changes nothing but their length
                if (y >= corner && y < image.getHeight() - corner)
                    unevenRows += c != image.getPixelAt (x, corner) ? 1 : 0;
                // A pixel whose x and y both lie between the corners is held to both rules, so the
                // whole centre must be one colour. For the 800 by 640 panel with corner 24, that
                // is x 24 to 775 and y 24 to 615.
                if (x >= corner && x < image.getWidth() - corner)
                    unevenColumns += c != image.getPixelAt (corner, y) ? 1 : 0;
            }

        EXPECT_EQ (translucent, 0);
        EXPECT_EQ (unevenRows, 0);
        EXPECT_EQ (unevenColumns, 0);
    }

    auto panel = load (resources.getChildFile ("context/context.png"));
    // The first sample is the panel's centre and the second lies in the third row from the top, on
    // the rim.
    auto field = panel.getPixelAt (400, 320);
    EXPECT_LT (field.getBrightness(), 0.1f) << "a near-black field";
    EXPECT_GT (panel.getPixelAt (400, 2).getBrightness(), 0.5f) << "a light rim";

    auto up = load (resources.getChildFile ("context/context_button_up.png"));
    auto down = load (resources.getChildFile ("context/context_button_down.png"));
    // Row 106 of 112 is close to the bottom edge, while row 56 below is the middle of the face.
    EXPECT_GT (down.getPixelAt (240, 106).getBrightness(), up.getPixelAt (240, 106).getBrightness() + 0.1f) << "pressed: lighter bottom edge";
    EXPECT_LT (maxChannelDifference (up.getPixelAt (240, 56), down.getPixelAt (240, 56)), 8) << "the faces differ only slightly";
}

TEST (Artwork, KnobRingTicksLieOnTheArcAboutTheKnobCentre)
{
    // the knob centre is 114 units right of and below the ring image's top left corner
    for (auto vintage : { false, true })
        for (auto* name : { "ring_off", "ring_on" })
        {
            SCOPED_TRACE (juce::String (name) + (vintage ? " vintage" : ""));
            auto ring = loadImage (name, vintage);
            ASSERT_TRUE (ring.isValid());
            int ticksFound = 0;

            for (int i = 0; i <= 24; ++i)
            {
                // Steps of 11.25 degrees from -135 reach +135 at i = 24. JUCE measures clockwise
                // from the top, so i = 12 is straight up.
                auto angle = juce::degreesToRadians (-135.0f + 11.25f * (float) i);
                juce::Point<float> centre (228.0f, 228.0f);
                // The radius of 92 design units is 184 pixels, which puts the tick for i = 12 at
                // (228, 44).
                auto p = centre.getPointOnCircumference (2.0f * 92.0f, angle);
                ticksFound += alphaAt (ring, p.x, p.y) > 0.5f ? 1 : 0;
            }

            EXPECT_EQ (ticksFound, 25);
            // nothing in the gap below the knob, between the end stops
            auto bottom = juce::Point<float> (228.0f, 228.0f).getPointOnCircumference (2.0f * 92.0f, juce::MathConstants<float>::pi);
            // The point straight below the centre has y = 412, outside the 392 rows. Without the
            // limit to 391, the read would fall outside the image and return 0 whatever was drawn.
            EXPECT_LT (alphaAt (ring, bottom.x, juce::jmin (bottom.y, 391.0f)), 0.05f);
        }
}

TEST (Artwork, PointerPointsUpFromTheCentre)
{
    for (auto vintage : { false, true })
    {
        auto pointer = loadImage ("knob_pointer", vintage);
        ASSERT_TRUE (pointer.isValid());
        float top = 0, bottom = 0;
        // The pivot is at row 136, half of the 272 rows, and column 8 is in the middle of the 16.
        // Taking the maximum lets the drawn part be shorter than the upper half.
        for (int y = 0; y < 136; ++y)
            top = juce::jmax (top, alphaAt (pointer, 8, (float) y));
        for (int y = 136; y < 272; ++y)
            bottom = juce::jmax (bottom, alphaAt (pointer, 8, (float) y));
        EXPECT_GT (top, 0.9f);
        EXPECT_EQ (bottom, 0.0f) << "the lower half, below the pivot, stays clear";
    }
}

TEST (Artwork, KeyStatesAndFinishesLookDifferent)
{
    for (auto vintage : { false, true })
        for (auto& [id, size] : latchingKeys)
        {
            SCOPED_TRACE (juce::String (id) + (vintage ? " vintage" : ""));
            auto up = loadImage (juce::String ("key_") + id + "_up", vintage);
            auto latched = loadImage (juce::String ("key_") + id + "_latched", vintage);
            auto down = loadImage (juce::String ("key_") + id + "_down", vintage);
            // The three pairs are compared separately, since two states could each differ from the
            // third and still look the same as each other.
            EXPECT_GT (meanDifference (up, latched), 1.5f);
            EXPECT_GT (meanDifference (up, down), 1.5f);
            EXPECT_GT (meanDifference (latched, down), 1.5f);
        }

    auto modern = loadImage ("plate");
    auto vintage = loadImage ("plate", true);
    auto m = meanColour (modern, modern.getBounds());
    auto v = meanColour (vintage, vintage.getBounds());
    EXPECT_GE (m.getBlue(), m.getRed()) << "modern is cool";
    // The margin keeps a nearly neutral plate from passing: with blue at 100, red must be at least
    // 111.
    EXPECT_GT (v.getRed(), v.getBlue() + 10) << "vintage is warm";
}

TEST (Artwork, KeyFacesSitSeamlesslyOnThePlate)
{
    // a key face is drawn over the plate at its rectangle; its margin is the key bed's floor
    const std::map<juce::String, juce::Rectangle<int>> faces {
        { "prev", { 290, 16, 62, 82 } },
        { "next", { 616, 16, 62, 82 } },
        { "save", { 682, 23, 82, 70 } },
        { "load", { 766, 23, 82, 71 } },
        { "menu", { 850, 22, 86, 72 } },
        { "autogain", { 328, 131, 271, 71 } },
        { "bypass", { 608, 132, 278, 70 } },
        { "modern", { 286, 604, 314, 70 } },
        { "vintage", { 600, 604, 328, 70 } },
        { "size75", { 940, 28, 58, 47 } },
        { "size100", { 998, 26, 56, 49 } },
        { "size125", { 1054, 26, 56, 49 } },
        { "size150", { 1110, 26, 64, 49 } },
    };

    for (auto vintage : { false, true })
    {
        auto plate = loadImage ("plate", vintage);
        for (auto& [id, face] : faces)
        {
            SCOPED_TRACE (id + (vintage ? " vintage" : ""));
            auto key = loadImage ("key_" + id + "_up", vintage);
            // Doubling turns design units into plate pixels: "prev" becomes (580, 32) with 124 by
            // 164 pixels, the size of its image.
            auto p = face * 2;
            EXPECT_LE (maxChannelDifference (key.getPixelAt (0, 0), plate.getPixelAt (p.getX(), p.getY())), 3);
            // getRight() and getBottom() lie one past the last pixel, so "prev" is compared at
            // plate pixel (703, 195). The tolerance is 3 levels per channel.
            EXPECT_LE (maxChannelDifference (key.getPixelAt (key.getWidth() - 1, key.getHeight() - 1), plate.getPixelAt (p.getRight() - 1, p.getBottom() - 1)), 3);
        }
    }
}

TEST (Artwork, PlateHasWellsAndWindowsBehindTheWidgets)
{
    for (auto vintage : { false, true })
    {
        SCOPED_TRACE (vintage ? "vintage" : "modern");
        auto plate = loadImage ("plate", vintage);
        // Each finish is judged against its own bare plate, so the 0.7 factor below works for a
        // light and a dark plate alike.
        auto open = meanColour (plate, { 2 * 600, 2 * 460, 40, 40 }).getBrightness(); // bare plate between knobs

        for (int i = 0; i < 4; ++i)
        {
            // The wells are 282 units apart, with centres at x 177, 459, 741 and 1023.
            auto cx = 2 * (177 + 282 * i), cy = 2 * 374;
            EXPECT_LT (meanColour (plate, { cx - 20, cy - 20, 40, 40 }).getBrightness(), open * 0.7f) << "knob well " << i;
            // Trimming 20 units at the sides and 12 at top and bottom keeps the window's frame out
            // of the average, leaving 140 by 22 units, or 280 by 44 pixels.
            auto readOut = juce::Rectangle<int> (87 + 282 * i, 502, 180, 46).reduced (20, 12) * 2;
            EXPECT_LT (meanColour (plate, readOut).getBrightness(), open * 0.7f) << "read-out window " << i;
        }

        // These are the numbers of programSlotArea and stripArea in SurfaceShared.h, so moving
        // either area means changing them here too.
        for (auto window : { juce::Rectangle<int> (354, 32, 260, 50), juce::Rectangle<int> (280, 716, 720, 54) })
            EXPECT_LT (meanColour (plate, window.reduced (20, 12) * 2).getBrightness(), open * 0.7f);
    }
}

TEST (Artwork, LedGlowsAreBrightestAtTheirLamps)
{
    // Finds the brightest pixel and tells whether it lies near the lamp. The lamp position and the
    // distance are given in design units from the image's top left corner.
    auto brightestNear = [] (const juce::Image& image, juce::Point<float> lampInImage, float within)
    {
        juce::Point<int> best;
        float bestScore = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                auto c = image.getPixelAt (x, y);
                // Weighting by alpha keeps a bright but nearly transparent pixel from winning.
                auto score = c.getFloatAlpha() * (c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue());
                // The strict comparison keeps the first of equal pixels in row order. A fully
                // clear image would therefore report (0, 0), which is too far from the lamps
                // tested here to pass.
                if (score > bestScore)
                {
                    bestScore = score;
                    best = { x, y };
                }
            }
        return best.toFloat().getDistanceFrom (lampInImage * 2.0f) <= within * 2.0f;
    };

    for (auto vintage : { false, true })
    {
        SCOPED_TRACE (vintage ? "vintage" : "modern");
        // the auto-gain lamp on the AUTO GAIN key at (354, 166.5); the size lamps are the bars
        // (956 + 56 i, 76, 28, 3) under the window-size keys
        EXPECT_TRUE (brightestNear (loadImage ("led_autogain", vintage), { 354.0f - 288.0f, 166.5f - 91.0f }, 6.5f));
        // The pressed key's lamp is expected one unit lower, at 167.5. Subtracting the image's own
        // origin (288, 91) gives (66, 76.5), or pixel (132, 153).
        EXPECT_TRUE (brightestNear (loadImage ("led_autogain_down", vintage), { 354.0f - 288.0f, 167.5f - 91.0f }, 6.5f));
        // These origins repeat the x and y values of sizeLedsUp and sizeLedsDown in
        // SurfaceDisplay.cpp and must follow them.
        const int ups[] = { 28, 29, 28, 28 }, downs[] = { 28, 28, 28, 28 }, lefts[] = { 923, 967, 1026, 1082 };
        const char* sizes[] = { "75", "100", "125", "150" };
        for (int i = 0; i < 4; ++i)
        {
            // The middle of a 28 by 3 bar is 14 and 1.5 units from its corner, hence 970 and 77.5.
            // For i = 1 the unpressed lamp is at (1026 - 967, 77.5 - 29), which is (59, 48.5) in
            // its image.
            juce::Point<float> bar (970.0f + 56.0f * (float) i, 77.5f);
            EXPECT_TRUE (brightestNear (loadImage (juce::String ("led_size") + sizes[i], vintage), bar - juce::Point<float> ((float) lefts[i], (float) ups[i]), 15.0f));
            EXPECT_TRUE (brightestNear (loadImage (juce::String ("led_size") + sizes[i] + "_down", vintage), bar - juce::Point<float> ((float) lefts[i], (float) downs[i]), 15.0f));
        }
    }
}
