/*
 * Checks the two finishes of the skin against the embedded artwork: what each image member holds,
 * which key face answers for a state, which finish a component gets, and what the drawing
 * functions leave on a canvas. Sizes are compared with artworkTable, while origin is proved
 * through juce::ImageCache, where a decoded resource is found by the address of its bytes. The
 * shared skins from getSkin are only read; tests that need another plate build a Skin of their
 * own. The drawing tests paint into an off-screen image and then measure pixels, the centre of the
 * alpha mass or the number of blended pixels.
 */
#include "ui/ArtworkTable.h"
#include "ui/ImageProbe.h"
#include "ui/Painting.h"
#include "ui/Skin.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace
{
using ql::ui::getSkin;
using ql::ui::Skin;
using namespace ql::ui::testing;

// Searches the table from the front and returns a reference into it, so the result stays valid as
// long as the table. A name without an entry throws, because a reference has no way to say "not
// found".
const ArtworkEntry& entryFor (const juce::String& name)
{
    for (const auto& entry : artworkTable)
        if (name == entry.name)
            return entry;

    throw std::logic_error ("no such image");
}

// Takes the name without a finish prefix, so both finishes are held to the same entry. The ASSERT
// leaves only this helper when the image is null; the caller's loop goes on to the next image.
void expectImageMatchesEntry (const juce::Image& image, const juce::String& name)
{
    SCOPED_TRACE (name.toStdString());
    const auto& entry = entryFor (name);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), entry.width);
    EXPECT_EQ (image.getHeight(), entry.height);
    EXPECT_EQ (image.hasAlphaChannel(), entry.hasAlpha);
}

// The plain members and the resources they come from.
const std::pair<juce::Image Skin::*, const char*> imageMembers[] = {
    { &Skin::plate, "plate_png" },
    { &Skin::knobcap, "knobcap_png" },
    { &Skin::knobPointer, "knob_pointer_png" },
    { &Skin::ringOn, "ring_on_png" },
    { &Skin::ringOff, "ring_off_png" },
    { &Skin::ledAutoGain, "led_autogain_png" },
    { &Skin::ledAutoGainDown, "led_autogain_down_png" },
};

// The order matters: two results are compared index by index, so plain members, size LEDs and key
// faces must come out in the same sequence for both finishes. For the keys this relies on both
// containers iterating alike. Copying a juce::Image shares its pixels, so the vector is cheap.
std::vector<juce::Image> allImagesOf (const Skin& skin)
{
    std::vector<juce::Image> images;
    for (const auto& [member, name] : imageMembers)
        images.push_back (skin.*member);
    images.insert (images.end(), skin.ledSize.begin(), skin.ledSize.end());
    images.insert (images.end(), skin.ledSizeDown.begin(), skin.ledSizeDown.end());
    for (const auto& [key, image] : skin.keyImages)
        images.push_back (image);
    return images;
}

// Compares contents, unlike operator== on juce::Image, which only asks whether two images share
// the same pixel data. Two null images count as the same, a null and a real one do not.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();

    // Must come before the row comparison: one row length, taken from the first image, is used to
    // read both.
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);

    // Goes row by row over the used bytes only, since rows may end in padding with arbitrary
    // content. A row of 3 pixels at 3 bytes each compares 9 bytes, even if the next row starts 12
    // bytes on.
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), size_t (a.getWidth() * pa.pixelStride)) != 0)
            return false;

    return true;
}

TEST (Skin, TheFirstRequestOfTheModernSkinAlsoBuildsTheVintageSkin)
{
    // Only the modern skin is requested before the cache is read; asking for the vintage one first
    // could fill the cache by itself and the check would show nothing.
    const auto& modern = getSkin (false);

    // The vintage plate is already decoded and cached, by the block's address.
    int size = 0;
    const auto* block = BinaryData::getNamedResource ("vintage_plate_png", size);
    // The pointer is first turned into an integer of its own size, then widened to the 64-bit code
    // the cache takes. The code must be formed in the same way here as when the image was stored,
    // or the look-up finds nothing.
    const auto cached = juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) block);
    ASSERT_TRUE (cached.isValid());
    // Equality of juce::Image means shared pixel data, so this shows that the skin holds the
    // cached image itself and not a second decoding of it.
    EXPECT_EQ (cached, getSkin (true).plate);

    // Addresses are compared, not contents: repeated requests must return the same object, and the
    // two finishes must be two objects.
    EXPECT_EQ (&getSkin (false), &modern);
    EXPECT_EQ (&getSkin (true), &getSkin (true));
    EXPECT_NE (&getSkin (true), &modern);
}

TEST (Skin, EveryMemberOfBothFinishesHoldsItsImageAtTheStoredSize)
{
    for (const bool vintage : { false, true })
    {
        SCOPED_TRACE (vintage ? "vintage" : "modern");
        const auto& skin = getSkin (vintage);

        for (const auto& [member, name] : imageMembers)
            expectImageMatchesEntry (skin.*member, name);

        for (size_t i = 0; i < 4; ++i)
        {
            // ledSize and ledSizeDown run parallel to windowSizePercents, so index i must mean the
            // same size in all three. A percentage of 75 would give the names led_size75_png and
            // led_size75_down_png.
            const auto size = juce::String (ql::ui::windowSizePercents[i]);
            expectImageMatchesEntry (skin.ledSize[i], "led_size" + size + "_png");
            expectImageMatchesEntry (skin.ledSizeDown[i], "led_size" + size + "_down_png");
        }

        EXPECT_TRUE (skin.emptyImage.isNull());
    }
}

TEST (Skin, EachFinishHoldsTheThirtyFourKeyFaces)
{
    // Turns resource names into the keys of keyImages: key_autogain_latched_png loses its prefix
    // and ending to become autogain_latched, then autogain/latched. Entries that do not start with
    // key_ are passed over.
    std::set<juce::String> expected;
    for (const auto& entry : artworkTable)
    {
        const juce::String name (entry.name);
        if (name.startsWith ("key_"))
            expected.insert (name.fromFirstOccurrenceOf ("key_", false, false)
                                 .upToLastOccurrenceOf ("_png", false, false)
                                 .replace ("_up", "/up")
                                 .replace ("_latched", "/latched")
                                 .replace ("_down", "/down"));
    }
    // Guards the derivation itself: two names that were rewritten to the same key would merge in
    // the set and lower the count.
    ASSERT_EQ (expected.size(), 34u);

    for (const bool vintage : { false, true })
    {
        SCOPED_TRACE (vintage ? "vintage" : "modern");
        const auto& skin = getSkin (vintage);
        std::set<juce::String> held;

        for (const auto& [key, image] : skin.keyImages)
        {
            held.insert (key);
            // Goes the other way, from key to resource name: prev/up splits into prev and up and
            // is looked up as key_prev_up_png.
            const auto id = key.upToFirstOccurrenceOf ("/", false, false);
            const auto word = key.fromFirstOccurrenceOf ("/", false, false);
            expectImageMatchesEntry (image, "key_" + id + "_" + word + "_png");
        }

        // Comparing whole sets catches a missing face as well as a surplus one.
        EXPECT_EQ (held, expected);
    }
}

// The decoded image of a block, as the image cache holds it by the block's address.
juce::Image cachedImageOf (const juce::String& resourceName)
{
    // The size is only an output the resource look-up insists on. A null result has two causes, an
    // unknown resource name or a resource that has not been decoded into the cache, so callers
    // should request the skin first.
    int size = 0;
    const auto* block = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
    return block != nullptr ? juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) block)
                            : juce::Image();
}

// The finishes share their sizes, so a size check cannot notice a picture taken from the wrong
// finish. Comparing with the cached image of the exact prefixed name can.
TEST (Skin, EveryImageComesFromTheResourceOfItsOwnNameAndFinish)
{
    for (const bool vintage : { false, true })
    {
        SCOPED_TRACE (vintage ? "vintage" : "modern");
        const auto& skin = getSkin (vintage);
        const juce::String prefix = vintage ? "vintage_" : "";

        for (const auto& [member, name] : imageMembers)
            EXPECT_EQ (skin.*member, cachedImageOf (prefix + name)) << name;

        for (size_t i = 0; i < 4; ++i)
        {
            const auto size = juce::String (ql::ui::windowSizePercents[i]);
            EXPECT_EQ (skin.ledSize[i], cachedImageOf (prefix + "led_size" + size + "_png")) << size;
            EXPECT_EQ (skin.ledSizeDown[i], cachedImageOf (prefix + "led_size" + size + "_down_png")) << size;
        }

        for (const auto* id : ql::ui::keyIds)
        {
            for (const int state : { 0, 1, 2 })
            {
                // For the vintage finish, autogain and state 1 this gives
                // vintage_key_autogain_latched_png.
                auto name = prefix + "key_" + id + "_" + ql::ui::keyStateName (state) + "_png";
                // No program key has a latched face; its up face stands in.
                if (cachedImageOf (name).isNull())
                    name = prefix + "key_" + id + "_up_png";

                const auto& face = skin.getKeyImage (id, state);
                EXPECT_TRUE (face.isValid()) << name;
                EXPECT_EQ (face, cachedImageOf (name)) << name;
            }
        }
    }
}

TEST (Skin, TheTwoFinishesShareSizesButNotPictures)
{
    const auto modern = allImagesOf (getSkin (false));
    const auto vintage = allImagesOf (getSkin (true));
    // The loop indexes both vectors with one counter, so unequal lengths have to stop the test
    // here.
    ASSERT_EQ (modern.size(), vintage.size());

    for (size_t i = 0; i < modern.size(); ++i)
    {
        SCOPED_TRACE (int (i));
        EXPECT_EQ (modern[i].getBounds(), vintage[i].getBounds());
        EXPECT_EQ (modern[i].getFormat(), vintage[i].getFormat());
        // samePixels also answers false for differing bounds or formats. Only together with the
        // two checks above does false mean that the pictures themselves differ.
        EXPECT_FALSE (samePixels (modern[i], vintage[i]));
    }
}

TEST (Skin, KeyStatesHaveTheirWords)
{
    // The last three cases lie outside the states 0 to 2, on either side, and must all read as up.
    const std::pair<int, const char*> cases[] = { { 0, "up" }, { 1, "latched" }, { 2, "down" }, { 3, "up" }, { -1, "up" }, { 1000, "up" } };
    for (const auto& [state, word] : cases)
        EXPECT_EQ (ql::ui::keyStateName (state), word) << state;
}

TEST (Skin, KeyFacesFallBackToTheUpFaceThenToTheEmptyImage)
{
    for (const bool vintage : { false, true })
    {
        SCOPED_TRACE (vintage ? "vintage" : "modern");
        const auto& skin = getSkin (vintage);
        const juce::String prefix = vintage ? "vintage_" : "";
        const auto& prevUp = skin.keyImages.at ("prev/up");
        const auto& autogainUp = skin.keyImages.at ("autogain/up");

        // No program key latches, so its latched face is its up face.
        for (const auto* id : { "prev", "next", "save", "load", "menu" })
            EXPECT_EQ (skin.getKeyImage (id, 1), skin.keyImages.at (juce::String (id) + "/up")) << id;
        EXPECT_EQ (skin.getKeyImage ("prev", 1), prevUp);

        const auto& autogainDown = skin.getKeyImage ("autogain", 2);
        EXPECT_EQ (autogainDown, skin.keyImages.at ("autogain/down"));
        int blockSize = 0;
        // The joined name is a temporary that lives until the end of this statement, long enough
        // for the look-up but not for keeping the raw pointer.
        const auto* block = BinaryData::getNamedResource ((prefix + "key_autogain_down_png").toRawUTF8(), blockSize);
        EXPECT_EQ (autogainDown, juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) block));
        // Shows that a key with faces of its own does not take the fallback; the latched face is
        // checked in the same way below.
        EXPECT_NE (autogainDown, autogainUp);
        EXPECT_EQ (skin.getKeyImage ("autogain", 1), skin.keyImages.at ("autogain/latched"));
        EXPECT_NE (skin.getKeyImage ("autogain", 1), autogainUp);

        EXPECT_EQ (skin.getKeyImage ("autogain", 3), autogainUp);
        EXPECT_EQ (skin.getKeyImage ("autogain", -1), autogainUp);
        EXPECT_EQ (skin.getKeyImage ("autogain", 0), autogainUp);

        // Ids are matched exactly, including case, so PREV does not find prev. An unknown id has
        // no up face to fall back on either.
        for (const auto* id : { "", "PREV", "Autogain", "size 75", "knob" })
        {
            // Bound by reference on purpose: the address is compared with emptyImage, and a copy
            // would have an address of its own.
            const auto& face = skin.getKeyImage (id, 0);
            EXPECT_TRUE (face.isNull()) << id;
            EXPECT_EQ (&face, &skin.emptyImage) << id;
        }
    }
}

TEST (Skin, AnImageThatIsNotInTheTableLoadsAsNull)
{
    // The finish prefix and the bare name are passed apart, without the _png ending. The last line
    // is the counter-check that a listed name does load, and that loading it again yields the same
    // shared pixels.
    EXPECT_TRUE (ql::ui::loadSkinImage ("", "no_such_image").isNull());
    EXPECT_TRUE (ql::ui::loadSkinImage ("vintage_", "key_prev_latched").isNull());
    EXPECT_TRUE (ql::ui::loadSkinImage ("", "SpaceGroteskMedium").isNull());
    EXPECT_EQ (ql::ui::loadSkinImage ("vintage_", "plate"), getSkin (true).plate);
}

TEST (Skin, TheNearestHolderOfTheFinishPropertyChoosesTheSkin)
{
    const auto* modern = &getSkin (false);
    const auto* vintage = &getSkin (true);

    // The tree is surface, then widget, then inner; stray has no parent and serves as the control
    // that a property on the surface does not reach unrelated components.
    juce::Component surface, widget, inner, stray;
    surface.addChildComponent (widget);
    widget.addChildComponent (inner);

    // Without a component, or without the property anywhere up the chain, the modern skin is the
    // default.
    EXPECT_EQ (&ql::ui::getSkinFor (nullptr), modern);
    EXPECT_EQ (&ql::ui::getSkinFor (&stray), modern);
    EXPECT_EQ (&ql::ui::getSkinFor (&inner), modern);

    surface.getProperties().set (ql::ui::vintageFinishProperty, true);
    EXPECT_EQ (&ql::ui::getSkinFor (&surface), vintage);
    EXPECT_EQ (&ql::ui::getSkinFor (&widget), vintage);
    EXPECT_EQ (&ql::ui::getSkinFor (&inner), vintage);
    EXPECT_EQ (&ql::ui::getSkinFor (&stray), modern);

    // A holder of false wins over a vintage ancestor, for itself and below.
    widget.getProperties().set (ql::ui::vintageFinishProperty, false);
    EXPECT_EQ (&ql::ui::getSkinFor (&widget), modern);
    EXPECT_EQ (&ql::ui::getSkinFor (&inner), modern);
    EXPECT_EQ (&ql::ui::getSkinFor (&surface), vintage);

    // The property is read as a truth value, so an integer 1 counts as vintage. It is set on inner
    // itself and therefore beats the false on widget.
    inner.getProperties().set (ql::ui::vintageFinishProperty, 1);
    EXPECT_EQ (&ql::ui::getSkinFor (&inner), vintage);

    // With the nearer holders removed, the search from inner has to climb to the surface again and
    // find its false.
    surface.getProperties().set (ql::ui::vintageFinishProperty, false);
    widget.getProperties().remove (ql::ui::vintageFinishProperty);
    inner.getProperties().remove (ql::ui::vintageFinishProperty);
    EXPECT_EQ (&ql::ui::getSkinFor (&inner), modern);
}

// A plate whose 2 by 2 pixel blocks each carry their own design coordinates, so that a rendering
// shows exactly which part of the plate it came from.
juce::Image coordinatePlate()
{
    // The image is created uncleared, which is fine because the loops write every pixel. Plate
    // pixel (130, 524) stands for design point (65, 262) and gets red 1 * 8 = 8, green 6 * 8 = 48
    // and blue 2 * 8 + 0 = 16. Blue wraps at 256: the last tile column, 37, starts at 296 and is
    // stored as 40.
    juce::Image plate (juce::Image::RGB, 2400, 1600, false);
    juce::Image::BitmapData pixels (plate, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < plate.getHeight(); ++y)
        for (int x = 0; x < plate.getWidth(); ++x)
            pixels.setPixelColour (x,
                                   y,
                                   juce::Colour (juce::uint8 ((x / 2) % 32 * 8),
                                                 juce::uint8 ((y / 2) % 32 * 8),
                                                 juce::uint8 ((x / 64) * 8 + (y / 64) % 8)));
    return plate;
}

// The same formula in design units, half the plate's pixel scale. It must change together with
// coordinatePlate, or the comparison loses its meaning.
juce::Colour coordinateColour (int designX, int designY)
{
    return juce::Colour (juce::uint8 (designX % 32 * 8),
                         juce::uint8 (designY % 32 * 8),
                         juce::uint8 ((designX / 32) * 8 + (designY / 32) % 8));
}

TEST (Skin, APlateRegionShowsTheDoubledSourceRectangleAtTheOrigin)
{
    // A separate Skin, because replacing the plate of the shared one would disturb the other
    // tests.
    Skin skin (false);
    skin.plate = coordinatePlate();

    const juce::Rectangle<int> area (65, 262, 224, 224);
    // At 240 pixels the canvas is 16 larger each way than the region, which leaves a magenta
    // margin where any overflow would show.
    juce::Image out (juce::Image::RGB, 240, 240, true);
    {
        // The inner scope ends the Graphics object, so that its drawing is complete before the
        // pixels are read.
        juce::Graphics g (out);
        g.fillAll (juce::Colours::magenta);
        skin.paintPlateRegion (g, area);
    }

    int largest = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            largest = std::max (largest,
                                channelDistance (out.getPixelAt (x, y), coordinateColour (area.getX() + x, area.getY() + y)));
    // Neighbouring design pixels differ by at least 8 in red or green, so a shift of even one
    // pixel would exceed this limit, while rounding stays below it.
    EXPECT_LE (largest, 2);

    // Nothing outside (0, 0, w, h).
    EXPECT_EQ (out.getPixelAt (230, 10), juce::Colours::magenta);
    EXPECT_EQ (out.getPixelAt (10, 230), juce::Colours::magenta);
}

TEST (Skin, WithoutAPlateTheRegionIsTheFallbackColour)
{
    Skin skin (true);
    skin.plate = {};

    juce::Image out (juce::Image::RGB, 50, 30, true);
    {
        juce::Graphics g (out);
        g.fillAll (juce::Colours::magenta);
        skin.paintPlateRegion (g, { 354, 32, 20, 10 });
    }

    // The region is only 20 by 10, yet the far corner (49, 29) must have the colour too: without a
    // plate the whole clip area is filled, not just the region's size.
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (49, 29), juce::Point<int> (25, 15) })
        EXPECT_EQ (out.getPixelAt (p.x, p.y).getARGB(), 0xFF1A1A19u);
}

TEST (Skin, TheRealPlateRegionIsTheHalfSizePlate)
{
    for (const bool vintage : { false, true })
    {
        SCOPED_TRACE (vintage ? "vintage" : "modern");
        const auto& skin = getSkin (vintage);
        ASSERT_TRUE (skin.plate.isValid());
        juce::Image out (juce::Image::RGB, 224, 224, true);
        {
            juce::Graphics g (out);
            skin.paintPlateRegion (g, { 65, 262, 224, 224 });
        }

        // The origin is the region's (65, 262) doubled into plate pixels. The mean bounds the
        // overall match, the largest value a single spot, so a few stronger deviations at sharp
        // edges are allowed but no general drift.
        const auto d = compareWithHalfSizeRegion (out, skin.plate, { 130, 524 });
        EXPECT_LT (d.mean, 2.0);
        EXPECT_LE (d.largest, 24);
    }
}

// A stand-in for the pointer: opaque in its top quarter only, so its mass shows the direction.
juce::Image topMarker()
{
    // Drawn into an area of 8 by 136 the marker is halved, and its opaque 68 rows become 34.
    juce::Image marker (juce::Image::ARGB, 16, 272, true);
    juce::Graphics g (marker);
    g.setColour (juce::Colours::white);
    g.fillRect (0, 0, 16, 68);
    return marker;
}

// Maps travel 0 to -135 degrees, 0.5 to 0, straight up, and 1 to 135.
double travelToDegrees (double travel)
{
    return travel * 270.0 - 135.0;
}

TEST (Skin, ARotatedImageTurnsClockwiseAboutTheCentreOfItsArea)
{
    // The centre is (110 + 4, 46 + 68) = (114, 114), the pivot used below. The turned area reaches
    // about 68 units from it, from 46 to 182, so the canvas clips nothing and the alpha mass stays
    // whole.
    const juce::Rectangle<float> area (110.0f, 46.0f, 8.0f, 136.0f);

    for (const auto travel : { 0.0, 0.25, 0.5, 0.75, 1.0 })
    {
        SCOPED_TRACE (travel);
        juce::Image canvas (juce::Image::ARGB, 228, 196, true);
        {
            juce::Graphics g (canvas);
            // The factor converts degrees to radians.
            ql::ui::drawImageRotated (g, topMarker(), area, float (travelToDegrees (travel) * 0.017453292), 1.0f);

            // The transform, the opacity and the resampling quality end with the call.
            g.setColour (juce::Colours::red);
            g.fillRect (0, 0, 1, 1);
        }

        EXPECT_EQ (canvas.getPixelAt (0, 0), juce::Colours::red);
        // Removes the probe pixel again, since it would otherwise count towards the mass and pull
        // the centre to the corner.
        canvas.setPixelAt (0, 0, juce::Colours::transparentBlack);

        // The marker's centre sits 51 units from the pivot (the top quarter's middle, 17 of 136).
        const auto c = alphaCentroid (canvas);
        // Weight divided by 255 is the area in fully opaque pixels: 8 wide by 34 high, 272,
        // whatever the angle.
        EXPECT_NEAR (c.weight / 255.0, 8.0 * 34.0, 8.0);
        EXPECT_NEAR (clockwiseDegreesFromUp (c.x, c.y, 114.0, 114.0), travelToDegrees (travel), 1.0);
        EXPECT_NEAR (std::hypot (c.x - 114.0, c.y - 114.0), 51.0, 1.5);
    }
}

TEST (Skin, TheKnobPointerPointsAtItsTravel)
{
    const juce::Rectangle<float> area (110.0f, 46.0f, 8.0f, 136.0f);

    for (const bool vintage : { false, true })
    {
        for (const auto travel : { 0.0, 0.5, 1.0 })
        {
            SCOPED_TRACE ((vintage ? "vintage " : "modern ") + juce::String (travel).toStdString());
            juce::Image canvas (juce::Image::ARGB, 228, 196, true);
            {
                juce::Graphics g (canvas);
                ql::ui::drawImageRotated (g,
                                          getSkin (vintage).knobPointer,
                                          area,
                                          float (travelToDegrees (travel) * 0.017453292),
                                          1.0f);
            }

            const auto c = alphaCentroid (canvas);
            // An empty drawing has no centre, so the angle may only be computed after this.
            ASSERT_GT (c.weight, 0.0);
            EXPECT_NEAR (clockwiseDegreesFromUp (c.x, c.y, 114.0, 114.0), travelToDegrees (travel), 4.0);
            // A centre of mass close to the pivot would make the angle meaningless; the distance
            // shows that the pointer really leans to one side.
            EXPECT_GT (std::hypot (c.x - 114.0, c.y - 114.0), 15.0);
        }
    }
}

// A 2 by 2 black and white checkerboard: stretched, it shows whether it was resampled smoothly.
juce::Image checker()
{
    // Created uncleared, so all four pixels have to be set, the black ones too.
    juce::Image image (juce::Image::RGB, 2, 2, false);
    image.setPixelAt (0, 0, juce::Colours::white);
    image.setPixelAt (1, 1, juce::Colours::white);
    image.setPixelAt (1, 0, juce::Colours::black);
    image.setPixelAt (0, 1, juce::Colours::black);
    return image;
}

// Counts greys, which appear only when black and white are blended; hard-edged scaling leaves
// values near 0 or 255. Green alone is enough for a grey picture. Colours are read without their
// alpha, so white at half opacity still reads as about 255 and is not mistaken for a grey.
int smoothPixelsIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto v = image.getPixelAt (x, y).getGreen(); v > 8 && v < 247)
                ++count;
    return count;
}

TEST (Skin, AStretchedImageAtOpacityZeroDrawsNothingAndLeavesTheContextAlone)
{
    juce::Image canvas (juce::Image::ARGB, 64, 32, true);
    {
        juce::Graphics g (canvas);
        // Low quality and half opacity are marks set before the calls. The checkerboard drawn last
        // shows whether they survived: no greys, and an alpha of 0.5 * 255, about 128.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.setOpacity (0.5f);
        ql::ui::drawImageStretched (g, checker(), { 0.0f, 0.0f, 16.0f, 16.0f }, 0.0f);
        ql::ui::drawImageStretched (g, checker(), { 0.0f, 0.0f, 16.0f, 16.0f }, -1.0f);
        ql::ui::drawImageStretched (g, juce::Image(), { 0.0f, 0.0f, 16.0f, 16.0f }, 1.0f);
        g.drawImage (checker(), { 32.0f, 0.0f, 16.0f, 16.0f }, juce::RectanglePlacement::stretchToFit);
    }

    EXPECT_EQ (alphaCentroid (canvas.getClippedImage ({ 0, 0, 32, 32 })).weight, 0.0);
    EXPECT_EQ (smoothPixelsIn (canvas, { 32, 0, 16, 16 }), 0);
    EXPECT_NEAR (canvas.getPixelAt (33, 1).getAlpha(), 128, 2);
}

TEST (Skin, AStretchedImageDrawsAtItsOpacityThenLeavesOpacityOneAndSmoothResampling)
{
    juce::Image white (juce::Image::RGB, 4, 4, false);
    white.clear (white.getBounds(), juce::Colours::white);

    juce::Image canvas (juce::Image::ARGB, 64, 32, true);
    {
        juce::Graphics g (canvas);
        // Set low beforehand, so that the smooth checkerboard can only come from the call that
        // follows.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        ql::ui::drawImageStretched (g, white, { 0.0f, 0.0f, 12.0f, 30.0f }, 0.34f);
        g.drawImage (checker(), { 32.0f, 0.0f, 16.0f, 16.0f }, juce::RectanglePlacement::stretchToFit);
    }

    // Stretched to the whole area, aspect ratio not kept.
    EXPECT_NEAR (canvas.getPixelAt (1, 1).getAlpha(), 87, 1);
    // 0.34 * 255 is 86.7, hence 87. The source is square, so with its ratio kept it would cover
    // only 12 by 12 and miss row 29.
    EXPECT_NEAR (canvas.getPixelAt (11, 29).getAlpha(), 87, 1);
    EXPECT_EQ (canvas.getPixelAt (13, 1).getAlpha(), 0);
    EXPECT_GT (smoothPixelsIn (canvas, { 32, 0, 16, 16 }), 16);
    EXPECT_EQ (canvas.getPixelAt (33, 1).getAlpha(), 255);
}
} // namespace
