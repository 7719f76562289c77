#include "SurfaceFixture.h"
#include "SurfacePixels.h"
#include "WidgetEvents.h"
#include "WidgetPixels.h"
#include "ui/Painting.h"

namespace quillon::test
{
namespace
{
    using SurfacePainting = EditorFixture;
    using ql::ui::testing::channelDistance;

    const juce::String dash = juce::String::charToString ((juce::juce_wchar) 0x2013);
    const juce::Colour bright = ql::ui::palette::textBright;
    const juce::Colour tailColour = bright.withMultipliedBrightness (0.86f);

    // Pixels are whole: a drawn edge lands within a few of the computed one (side bearings, the
    // one-pixel glow).
    constexpr int slack = 3;

    // The strip's text: what the hint strip shows, measured against the bare plate.
    Ink stripInk (ql::ui::Surface& surface)
    {
        return findInk (paintSurfaceLayer (surface), paintPlate (false), stripArea);
    }

    juce::String longDescription (int words)
    {
        juce::StringArray parts;
        for (int i = 0; i < words; ++i)
            parts.add ("tape");
        return parts.joinIntoString (" ");
    }

    // A hint just too wide for the strip with the fonts as this platform measures them (text is
    // drawn through another renderer on Windows): the first description length that shrinks it.
    juce::String aLittleTooWideHint()
    {
        juce::String text;

        for (int words = 1; words <= 100; ++words)
        {
            text = "WINDOW" + ql::ui::Surface::hintSeparator() + longDescription (words);

            if (expectedStripRow (text).shrink < 0.99f)
                break;
        }

        return text;
    }

    // How much the text in the area brightens the plate: the sum over its pixels.
    double inkLight (const juce::Image& image, juce::Rectangle<int> area)
    {
        const auto plate = paintPlate (false);
        double light = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                light += juce::jmax (0.0f, image.getPixelAt (x, y).getPerceivedBrightness() - plate.getPixelAt (x, y).getPerceivedBrightness());

        return light;
    }

    // A text drawn alone on the plate in the bright colour, as the surface draws its texts.
    juce::Image textAlone (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area, juce::Justification justification, bool glow)
    {
        auto image = paintPlate (false);
        juce::Graphics g (image);
        g.setFont (font);
        ql::ui::drawTextWithGlow (g, text, area, justification, bright, glow);
        return image;
    }

    juce::Image titleAlone (const juce::String& title, const juce::Font& font, float x)
    {
        return textAlone (title, font, { x, 716.0f, 400.0f, 54.0f }, juce::Justification::centredLeft, true);
    }

    struct StripCase
    {
        const char* what;
        juce::String text;
        float minimumShrink; // the case is meant to shrink the fonts to within these
        float maximumShrink;
    };

    juce::Font shrunk (juce::Font font, float shrink)
    {
        font.setHeight (font.getHeight() * shrink);
        return font;
    }

    // Where the title's ink ends and the description's begins when each is drawn alone on the plate
    // where the row's layout puts it, in the fonts shrunk as the row is.
    struct RowEdges
    {
        int headRight;
        int tailLeft;
    };

    RowEdges expectedRowEdges (const juce::String& text, const StripRow& row, const juce::Image& plate)
    {
        const auto title = text.upToFirstOccurrenceOf (dash, false, false).trim();
        const auto rest = dash + " " + text.fromFirstOccurrenceOf (dash, false, false).trim();
        const auto tailX = row.x + row.headWidth + row.gap;

        auto headImage = plate.createCopy();
        {
            juce::Graphics g (headImage);
            g.setFont (shrunk (stripHeadFont(), row.shrink));
            ql::ui::drawTextWithGlow (g, title, { row.x, 716.0f, row.headWidth, 54.0f }, juce::Justification::centredLeft, bright, true);
        }

        auto tailImage = plate.createCopy();
        {
            juce::Graphics g (tailImage);
            g.setFont (shrunk (stripTailFont(), row.shrink));
            ql::ui::drawTextWithGlow (g, rest, { tailX, 716.0f, juce::jmax (row.total - row.headWidth - row.gap, 0.0f), 54.0f }, juce::Justification::centredLeft, tailColour, true);
        }

        return { findInk (headImage, plate, stripArea).bounds.getRight(),
                 findInk (tailImage, plate, stripArea).bounds.getX() };
    }

    juce::Rectangle<int> rounded (juce::Rectangle<float> r)
    {
        return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()), juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
    }
} // namespace

// The strip splits a text at its first en dash: the title in the medium font, a 10-unit gap, then
// the dash and the rest in the regular font at 0.86 brightness, the row centred in the strip and
// shrunk as one (not below 0.82) when wider than the strip allows.
TEST_F (SurfacePainting, TheStripLaysOutTitleGapAndDescription)
{
    const std::vector<StripCase> cases {
        { "hint", "WOW & FLUTTER" + ql::ui::Surface::hintSeparator() + "tape speed instability", 1.0f, 1.0f },
        { "long title", "A TITLE AS LONG AS A WHOLE LINE OF WORDS" + ql::ui::Surface::hintSeparator() + "and a short description", 1.0f, 1.0f },
        { "no dash", "a hint without a dash, drawn whole", 1.0f, 1.0f },
        { "dash first", dash + " a hint that begins with its dash", 1.0f, 1.0f },
        { "a little too wide", aLittleTooWideHint(), 0.83f, 0.99f },
        { "far too wide", "WINDOW" + ql::ui::Surface::hintSeparator() + longDescription (40), 0.82f, 0.82f },
        { "far too wide, long title", "A TITLE AS LONG AS A WHOLE LINE OF WORDS" + ql::ui::Surface::hintSeparator() + longDescription (40), 0.82f, 0.82f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        surface().showHint (c.text);
        const auto row = expectedStripRow (c.text);
        ASSERT_GE (row.shrink, c.minimumShrink);
        ASSERT_LE (row.shrink, c.maximumShrink);

        const auto ink = stripInk (surface());
        ASSERT_FALSE (ink.bounds.isEmpty());

        const auto left = juce::roundToInt (row.x);
        const auto right = juce::roundToInt (row.x + row.total);
        EXPECT_NEAR (ink.bounds.getX(), left, slack);

        // A row wider than the strip is cut at its end, at a glyph's edge.
        if (row.shrink > 0.82f)
            EXPECT_NEAR (ink.bounds.getRight(), right, slack);
        else
            EXPECT_LE (ink.bounds.getRight(), right + slack);

        // Text rows centred in the strip's height.
        EXPECT_NEAR (ink.bounds.getCentreY(), 743, 4);

        if (row.hasHead)
        {
            // Ink up to the title's end, none in the gap, the dash right after it.
            const auto headEnd = juce::roundToInt (row.x + row.headWidth);
            EXPECT_TRUE (ink.inColumns (headEnd - 6, headEnd));
            EXPECT_FALSE (ink.inColumns (headEnd + 2, headEnd + 8));
            EXPECT_TRUE (ink.inColumns (headEnd + 9, headEnd + 16));

            // The gap and the shrink to the pixel: the title's ink ends, and the dash's begins, where
            // the same renderer puts them for the title and the rest drawn alone at the layout's
            // positions. The strip places the row from its own measure of the same widths, which
            // can differ by a fraction of a pixel and move an anti-aliased edge into the next
            // column: one pixel either way.
            const auto plate = paintPlate (false);
            const auto expected = expectedRowEdges (c.text, row, plate);
            const auto split = juce::roundToInt (row.x + row.headWidth + row.gap / 2.0f);
            const auto drawn = paintSurfaceLayer (surface());
            const auto headInk = findInk (drawn, plate, stripArea.withRight (split));
            const auto tailInk = findInk (drawn, plate, stripArea.withLeft (split));
            EXPECT_NEAR (headInk.bounds.getRight(), expected.headRight, 1);
            EXPECT_NEAR (tailInk.bounds.getX(), expected.tailLeft, 1);
        }

        // Full-size strokes show the colours themselves: the title bright, the rest at 0.86.
        if (row.shrink == 1.0f)
        {
            const auto tailFrom = juce::roundToInt (row.x + row.headWidth + row.gap);
            const auto tail = findInk (paintSurfaceLayer (surface()), paintPlate (false), { tailFrom, 716, right - tailFrom + slack, 54 });
            EXPECT_LE (channelDistance (tail.brightest, tailColour), 4) << tail.brightest.toString();

            if (row.hasHead)
            {
                const juce::Rectangle<int> headArea { left - slack, 716, tailFrom - left, 54 };
                const auto head = findInk (paintSurfaceLayer (surface()), paintPlate (false), headArea);
                EXPECT_LE (channelDistance (head.brightest, bright), 4) << head.brightest.toString();

                // The title's weight: the medium face puts more light on the plate than the regular.
                const auto title = c.text.upToFirstOccurrenceOf (dash, false, false).trim();
                const auto drawn = inkLight (paintSurfaceLayer (surface()), headArea);
                const auto medium = inkLight (titleAlone (title, stripHeadFont(), row.x), headArea);
                const auto regular = inkLight (titleAlone (title, ql::ui::withKerning (ql::ui::makeFont (ql::ui::getFonts().regular, 17.77f), 0.06f), row.x), headArea);
                ASSERT_GT (medium, regular * 1.03);
                EXPECT_LT (std::abs (drawn - medium), std::abs (drawn - regular));
            }
        }
    }
}

// Without a hint the strip shows the status line, split after its first word the same way.
TEST_F (SurfacePainting, TheStatusLineShowsWhileNoHintDoes)
{
    const auto statusInk = stripInk (surface());
    const auto statusRow = expectedStripRow (surface().getStatusText());
    EXPECT_NEAR (statusInk.bounds.getX(), juce::roundToInt (statusRow.x), slack);
    EXPECT_NEAR (statusInk.bounds.getRight(), juce::roundToInt (statusRow.x + statusRow.total), slack);

    const auto hint = "BYPASS" + ql::ui::Surface::hintSeparator() + "the dry signal";
    surface().showHint (hint);
    const auto hintInk = stripInk (surface());
    const auto hintRow = expectedStripRow (hint);
    EXPECT_NEAR (hintInk.bounds.getX(), juce::roundToInt (hintRow.x), slack);
    EXPECT_NEAR (hintInk.bounds.getRight(), juce::roundToInt (hintRow.x + hintRow.total), slack);

    surface().showHint ({});
    EXPECT_EQ (stripInk (surface()).bounds, statusInk.bounds);
}

TEST_F (SurfacePainting, TheVersionSitsAtTheRightOfItsBox)
{
    const auto versionBox = juce::Rectangle<int> (1080, 731, 84, 24);
    const auto ink = findInk (paintSurfaceLayer (surface()), paintPlate (false), { 1000, 716, 200, 84 });
    ASSERT_FALSE (ink.bounds.isEmpty());

    // Right-aligned, centred in the box's height, as wide as its text, without glow: the ink
    // stays inside the box but for the shadow one row below.
    const auto font = ql::ui::withKerning (ql::ui::makeFont (ql::ui::getFonts().medium, 16.41f), 0.039f);
    EXPECT_NEAR (ink.bounds.getRight(), versionBox.getRight(), slack);
    EXPECT_NEAR (ink.bounds.getX(), versionBox.getRight() - juce::roundToInt (font.getStringWidthFloat ("VER. 1.9.7")), slack);
    EXPECT_NEAR (ink.bounds.getCentreY(), versionBox.getCentreY(), 3);
    EXPECT_TRUE (versionBox.withHeight (versionBox.getHeight() + 1).contains (ink.bounds));
    EXPECT_LE (channelDistance (ink.brightest, bright), 4) << ink.brightest.toString();

    // Drawn without the glow the strip's texts have: about as much light as the plain text gives.
    const auto drawn = inkLight (paintSurfaceLayer (surface()), ink.bounds.expanded (3));
    const auto plain = inkLight (textAlone ("VER. 1.9.7", font, versionBox.toFloat(), juce::Justification::centredRight, false), ink.bounds.expanded (3));
    const auto glowing = inkLight (textAlone ("VER. 1.9.7", font, versionBox.toFloat(), juce::Justification::centredRight, true), ink.bounds.expanded (3));
    ASSERT_GT (glowing, plain * 1.05);
    EXPECT_LT (std::abs (drawn - plain), std::abs (drawn - glowing));
}

TEST_F (SurfacePainting, TheToastIsABoxWithItsShadowAndCentredText)
{
    const auto before = surface().createComponentSnapshot (surface().getLocalBounds(), true, 1.0f);
    surface().showToast ("Factory state restored");
    const auto shown = surface().createComponentSnapshot (surface().getLocalBounds(), true, 1.0f);

    const auto at = [] (const juce::Image& image, int x, int y)
    { return image.getPixelAt (x, y); };

    // The shadow, 4 units around the box: what lies beneath, darkened by black at alpha 140.
    const juce::Point<int> shadowRing[] { { 357, 400 }, { 842, 400 }, { 600, 370 }, { 600, 429 } };

    for (auto p : shadowRing)
    {
        const auto base = at (before, p.x, p.y);
        const auto expected = juce::Colour::fromRGB ((juce::uint8) (base.getRed() * 115 / 255), (juce::uint8) (base.getGreen() * 115 / 255), (juce::uint8) (base.getBlue() * 115 / 255));
        EXPECT_LE (channelDistance (at (shown, p.x, p.y), expected), 2) << p.toString();
    }

    // Over the dark plate an alpha a few levels off hides in that tolerance; over white each level
    // of alpha moves the result by one. Black at 140 leaves 115 of white's 255; JUCE blends in
    // 256ths (255 x 116 / 256, truncated), which can land one level off.
    juce::Image overWhite (juce::Image::ARGB, 1200, 800, true);
    overWhite.clear (overWhite.getBounds(), juce::Colours::white);
    {
        juce::Graphics g (overWhite);
        surface().paintOverChildren (g);
    }

    for (auto p : shadowRing)
    {
        const auto pixel = at (overWhite, p.x, p.y);

        for (const auto channel : { pixel.getRed(), pixel.getGreen(), pixel.getBlue() })
            EXPECT_NEAR (channel, 115, 1) << p.toString() << " " << pixel.toString();
    }

    // Beyond the shadow nothing changes.
    for (auto p : { juce::Point<int> (354, 400), { 846, 400 }, { 600, 367 }, { 600, 432 } })
        EXPECT_EQ (at (shown, p.x, p.y), at (before, p.x, p.y)) << p.toString();

    // The inset box: its fill, the dark top rule two rows high and the faint light bottom rule.
    const auto fill = ql::ui::palette::insetFill;
    EXPECT_LE (channelDistance (at (shown, 380, 400), fill), 1);
    EXPECT_LE (channelDistance (at (shown, 820, 390), fill), 1);
    for (int y : { 373, 374 })
        EXPECT_LE (channelDistance (at (shown, 380, y), fill.interpolatedWith (juce::Colours::black, 191.0f / 255.0f)), 2) << y;
    EXPECT_LE (channelDistance (at (shown, 380, 426), fill.interpolatedWith (ql::ui::palette::insetHighlight, 26.0f / 255.0f)), 2);

    // The text, centred in the box in the bright colour.
    juce::Image plainBox (juce::Image::ARGB, 1200, 800, true);
    plainBox.clear (plainBox.getBounds(), fill);
    const auto ink = findInk (shown, plainBox, { 362, 376, 476, 49 });
    const auto width = ql::ui::withKerning (ql::ui::makeFont (ql::ui::getFonts().medium, 17.77f), 0.01f).getStringWidthFloat ("Factory state restored");
    EXPECT_NEAR (ink.bounds.getCentreX(), 600, slack);
    EXPECT_NEAR (ink.bounds.getCentreY(), 400, slack);
    EXPECT_NEAR (ink.bounds.getWidth(), width, 2 * slack);
    EXPECT_LE (channelDistance (ink.brightest, bright), 4) << ink.brightest.toString();

    // Counted down, it is gone and the whole surface is repainted once.
    auto& repaints = widget_test::countRepaints (surface());
    for (int i = 0; i < 44; ++i)
        surface().tick();
    EXPECT_EQ (repaints.whole, 0);
    surface().tick();
    EXPECT_EQ (repaints.whole, 1);
    surface().setCachedComponentImage (nullptr);

    const auto after = surface().createComponentSnapshot (surface().getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (widget_test::sameImage (after, before));
}

namespace
{
    struct LedCase
    {
        const char* what;
        bool autoGain;
        bool bypass;
        bool vintage;
        double scale;
        bool holdAutoGain;
        int holdSize; // index of a held size key, or -1
        // Expected: the auto-gain LED (none, up image, held image) and the size LED's index.
        int autoGainLed; // 0 none, 1 up, 2 held
        int sizeLed; // -1 none
        bool sizeLedHeld;
    };

    const juce::Rectangle<float> autoGainLedUp { 288.0f, 91.0f, 145.0f, 128.0f };
    const juce::Rectangle<float> autoGainLedHeld { 288.0f, 91.0f, 148.0f, 116.0f };
    const std::array<juce::Rectangle<float>, 4> sizeLedsUp { { { 923, 28, 101, 90 }, { 967, 29, 116, 87 }, { 1026, 28, 116, 86 }, { 1082, 28, 118, 87 } } };
    const std::array<juce::Rectangle<float>, 4> sizeLedsHeld { { { 923, 28, 101, 90 }, { 967, 28, 116, 88 }, { 1026, 28, 116, 86 }, { 1082, 28, 118, 87 } } };

    juce::Image expectedLeds (const LedCase& c)
    {
        const auto& skin = ql::ui::getSkin (c.vintage);
        juce::Image image (juce::Image::ARGB, 1200, 800, true);
        juce::Graphics g (image);

        if (c.autoGainLed == 1)
            ql::ui::drawImageStretched (g, skin.ledAutoGain, autoGainLedUp, 1.0f);
        else if (c.autoGainLed == 2)
            ql::ui::drawImageStretched (g, skin.ledAutoGainDown, autoGainLedHeld, 1.0f);

        if (c.sizeLed >= 0)
        {
            const auto i = (size_t) c.sizeLed;
            ql::ui::drawImageStretched (g, c.sizeLedHeld ? skin.ledSizeDown[i] : skin.ledSize[i], c.sizeLedHeld ? sizeLedsHeld[i] : sizeLedsUp[i], 1.0f);
        }

        return image;
    }

    void press (ql::ui::Key& key) { key.mouseDown (widget_test::mouseAt (key, { 10.0f, 10.0f })); }

    void release (ql::ui::Key& key)
    {
        const juce::Point<float> outside { -50.0f, -50.0f };
        key.mouseUp (widget_test::mouseEvent (key, outside, { 10.0f, 10.0f }));
    }
} // namespace

// The LEDs are drawn over the keys: the auto-gain LED while Auto Gain runs unbypassed, the LED of
// the current window size, each in its held-down image while its key is held.
TEST_F (SurfacePainting, LedsShowTheirImagesInTheirRectangles)
{
    const std::vector<LedCase> cases {
        { "defaults", false, false, false, 1.0, false, -1, 0, 1, false },
        { "auto gain", true, false, false, 1.0, false, -1, 1, 1, false },
        { "auto gain bypassed", true, true, false, 1.0, false, -1, 0, 1, false },
        { "auto gain held", true, false, false, 1.0, true, -1, 2, 1, false },
        { "auto gain off, key held", false, false, false, 1.0, true, -1, 0, 1, false },
        { "100 held", false, false, false, 1.0, false, 1, 0, 1, true },
        { "75", false, false, false, 0.75, false, -1, 0, 0, false },
        { "125 held", false, false, false, 1.25, false, 2, 0, 2, true },
        { "150, another key held", false, false, false, 1.5, false, 0, 0, 3, false },
        { "between the sizes", true, false, false, 1.1, false, -1, 1, -1, false },
        { "vintage", true, false, true, 1.5, true, 3, 2, 3, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setFromHost ("autoGain", c.autoGain ? 1.0f : 0.0f);
        setFromHost ("bypass", c.bypass ? 1.0f : 0.0f);
        setFromHost ("character", c.vintage ? 1.0f : 0.0f);
        processor->parameters.state.setProperty ("uiScale", c.scale, nullptr);
        surface().tick();

        if (c.holdAutoGain)
            press (autoGainKey());
        if (c.holdSize >= 0)
            press (sizeKey (c.holdSize));

        const auto expected = expectedLeds (c);
        if (c.autoGainLed != 0 || c.sizeLed >= 0)
            ASSERT_FALSE (widget_test::sameImage (expected, juce::Image (juce::Image::ARGB, 1200, 800, true)));

        EXPECT_TRUE (widget_test::sameImage (paintOverChildrenLayer (surface()), expected)) << widget_test::differingArea (paintOverChildrenLayer (surface()), expected).toString();

        if (c.holdAutoGain)
            release (autoGainKey());
        if (c.holdSize >= 0)
            release (sizeKey (c.holdSize));
    }
}

// Only LED areas whose state changed are repainted, and a held key shows at once.
TEST_F (SurfacePainting, LedsRepaintOnlyWhatChanged)
{
    const auto autoGainArea = rounded (autoGainLedUp.getUnion (autoGainLedHeld));
    ASSERT_EQ (autoGainArea, juce::Rectangle<int> (288, 91, 148, 128));
    std::array<juce::Rectangle<int>, 4> sizeAreas;
    for (size_t i = 0; i < 4; ++i)
        sizeAreas[i] = rounded (sizeLedsUp[i].getUnion (sizeLedsHeld[i]));

    auto& repaints = widget_test::countRepaints (surface());
    const auto ledRepaints = [&]
    {
        std::array<int, 5> counts { repaints.count (autoGainArea) };
        for (size_t i = 0; i < 4; ++i)
            counts[i + 1] = repaints.count (sizeAreas[i]);
        return counts;
    };
    using Counts = std::array<int, 5>;

    surface().updateLeds();
    EXPECT_EQ (ledRepaints(), (Counts { 0, 0, 0, 0, 0 }));

    setFromHost ("autoGain", 1.0f);
    surface().updateLeds();
    surface().updateLeds();
    EXPECT_EQ (ledRepaints(), (Counts { 1, 0, 0, 0, 0 }));

    setFromHost ("bypass", 1.0f);
    surface().updateLeds();
    EXPECT_EQ (ledRepaints(), (Counts { 2, 0, 0, 0, 0 }));
    setFromHost ("bypass", 0.0f);
    surface().updateLeds();

    // Held down, without waiting for a tick.
    press (autoGainKey());
    EXPECT_EQ (ledRepaints(), (Counts { 4, 0, 0, 0, 0 }));
    release (autoGainKey());
    EXPECT_EQ (ledRepaints(), (Counts { 5, 0, 0, 0, 0 }));

    // From 100 to 125 per cent: the LED going out and the one coming on.
    surface().setUiScalePercent (125);
    EXPECT_EQ (ledRepaints(), (Counts { 5, 0, 1, 1, 0 }));

    press (sizeKey (2));
    EXPECT_EQ (ledRepaints(), (Counts { 5, 0, 1, 2, 0 }));
    release (sizeKey (2));
    EXPECT_EQ (ledRepaints(), (Counts { 5, 0, 1, 3, 0 }));

    // Another size key held: its own LED area and the current size's.
    press (sizeKey (0));
    EXPECT_EQ (ledRepaints(), (Counts { 5, 1, 1, 4, 0 }));
    release (sizeKey (0));

    surface().setCachedComponentImage (nullptr);
}
} // namespace quillon::test
