/*
 * Checks what the surface shows: the status line, latched and dimmed widgets, read-outs, toasts,
 * hints and painted pixels. Parameter changes from the host reach the widgets when tick() runs, so
 * most tests set a value, tick and then compare. The program name does not follow that path after
 * a restored state and waits for refresh(). The painting tests draw into images and compare text
 * extents or average colours with the skin's own images.
 */
#include "SurfaceFixture.h"
#include "SurfacePixels.h"
#include "WidgetPixels.h"

#include <functional>

namespace quillon::test
{
namespace
{
    using SurfaceDisplay = EditorFixture;

    // The en dash and the middle dot are built from their code points, so the expected texts do
    // not depend on how the source file is encoded.
    const juce::String dash = juce::String::charToString ((juce::juce_wchar) 0x2013);
    const juce::String dot = juce::String::charToString ((juce::juce_wchar) 0x00B7);

    // Builds the expected line in the surface's exact spacing: one space around the dash, a space
    // before each percent sign and two spaces on both sides of each dot. The auto gain part is
    // added at the end only when it is on.
    juce::String statusLine (const juce::String& finish, int drive, int warmth, int wow, bool autoGain)
    {
        auto text = finish + " " + dash + " drive " + juce::String (drive) + " %  " + dot + "  warmth "
                    + juce::String (warmth) + " %  " + dot + "  wow " + juce::String (wow) + " %";

        if (autoGain)
            text << "  " << dot << "  auto gain";

        return text;
    }

    // A property that was never set reads as false, so a surface without it counts as MODERN.
    bool isVintageFinish (juce::Component& surface)
    {
        return (bool) surface.getProperties()["qlVintageFinish"];
    }
} // namespace

// No tick is called, so the editor must show the parameters correctly as soon as it opens. The
// second size key, for 100 percent, is the latched one.
TEST_F (SurfaceDisplay, DefaultParametersGiveTheDefaultStatusLine)
{
    EXPECT_EQ (surface().getStatusText(), statusLine ("MODERN", 35, 50, 20, false));
    EXPECT_TRUE (modernKey().isOn());
    EXPECT_FALSE (vintageKey().isOn());
    EXPECT_FALSE (isVintageFinish (surface()));
    EXPECT_TRUE (sizeKey (1).isOn());
    EXPECT_EQ (programSlot().getProgramName(), "Init");
}

TEST_F (SurfaceDisplay, AHostChangeShowsOnTheNextTick)
{
    setFromHost ("drive", 70.0f);
    setFromHost ("character", 1.0f);
    setFromHost ("bypass", 1.0f);

    // Read between the host's change and the tick, this shows that the widgets do not move until
    // the tick.
    const auto driveTextBefore = valueText (0).getText();
    EXPECT_FALSE (bypassKey().isOn());

    surface().tick();

    EXPECT_NE (valueText (0).getText(), driveTextBefore);
    EXPECT_TRUE (valueText (0).getText().contains ("70"));
    EXPECT_TRUE (bypassKey().isOn());
    // Bypass dims the other controls but not its own key, which has to stand out as the active
    // one.
    EXPECT_FALSE (bypassKey().isDimmed());
    EXPECT_TRUE (vintageKey().isOn());
    EXPECT_FALSE (modernKey().isOn());
    EXPECT_TRUE (isVintageFinish (surface()));
    EXPECT_EQ (surface().getStatusText(), "BYPASS " + dash + " the dry signal, matched for latency");

    // Dimmed is not disabled: the knobs look inactive under bypass but can still be turned.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (knob (i).isDimmed()) << i;
        EXPECT_FALSE (knob (i).isDisabled()) << i;
        EXPECT_TRUE (legend (i).isDimmed()) << i;
    }

    EXPECT_TRUE (characterLegend().isDimmed());
    EXPECT_TRUE (modernKey().isDimmed());
    EXPECT_TRUE (vintageKey().isDimmed());
    EXPECT_TRUE (autoGainKey().isDimmed());

    setFromHost ("bypass", 0.0f);
    surface().tick();

    // The drive and character set under bypass were kept, so the normal line returns with VINTAGE
    // and 70, not with the defaults.
    EXPECT_EQ (surface().getStatusText(), statusLine ("VINTAGE", 70, 50, 20, false));
    EXPECT_FALSE (bypassKey().isOn());
    EXPECT_FALSE (knob (0).isDimmed());
    EXPECT_FALSE (legend (3).isDimmed());
    EXPECT_FALSE (autoGainKey().isDimmed());
}

TEST_F (SurfaceDisplay, AutoGainShowsTheAutomaticGainInTheOutputReadOut)
{
    // The gain is shown with one decimal, and a value that rounds to zero loses its sign: -0.04
    // gives "0.0", not "-0.0".
    const std::vector<std::pair<float, juce::String>> cases {
        { -3.2f, "AUTO -3.2 dB" },
        { -0.04f, "AUTO 0.0 dB" },
        { 0.04f, "AUTO 0.0 dB" },
        { 4.5f, "AUTO 4.5 dB" },
        { -100.0f, "AUTO -100.0 dB" },
    };

    // The knob is set to 6 dB, a value found in none of the cases, so the read-out cannot pass by
    // showing the knob's own setting.
    setFromHost ("outputDb", 6.0f);
    setFromHost ("autoGain", 1.0f);

    for (const auto& [gain, text] : cases)
    {
        // The gain is written straight into the processor's atomic, so no audio has to be
        // processed; the tick reads it from there.
        processor->outputGainDb.store (gain);
        surface().tick();

        EXPECT_EQ (valueText (3).getText(), text) << gain;
        EXPECT_FALSE (valueText (3).isDimmed());
    }

    // Auto gain takes over the output knob alone, which is why the legend beside it, number 2,
    // must stay undimmed.
    EXPECT_TRUE (knob (3).isDisabled());
    EXPECT_TRUE (legend (3).isDimmed());
    EXPECT_FALSE (legend (2).isDimmed());
    EXPECT_TRUE (autoGainKey().isOn());
    EXPECT_EQ (surface().getStatusText(), statusLine ("MODERN", 35, 50, 20, true));

    // Bypassed, the read-out is dimmed but keeps the automatic gain.
    processor->outputGainDb.store (4.5f);
    setFromHost ("bypass", 1.0f);
    surface().tick();
    EXPECT_EQ (valueText (3).getText(), "AUTO 4.5 dB");
    EXPECT_TRUE (valueText (3).isDimmed());

    // Off again, the knob's own read-out returns.
    setFromHost ("bypass", 0.0f);
    setFromHost ("autoGain", 0.0f);
    surface().tick();
    EXPECT_FALSE (valueText (3).getText().startsWith ("AUTO"));
    EXPECT_TRUE (valueText (3).getText().contains ("6.0"));
    EXPECT_FALSE (knob (3).isDisabled());
}

TEST_F (SurfaceDisplay, StatusPercentagesRoundHalfToEven)
{
    // Exact halves go to the even neighbour: 20.5 shows 20 and 21.5 shows 22, where rounding
    // halves up would show 21 for the first.
    const std::vector<std::pair<float, int>> cases { { 20.5f, 20 }, { 21.5f, 22 }, { 35.4f, 35 }, { 0.0f, 0 }, { 100.0f, 100 } };

    for (const auto& [drive, shown] : cases)
    {
        setFromHost ("drive", drive);
        surface().tick();
        EXPECT_EQ (surface().getStatusText(), statusLine ("MODERN", shown, 50, 20, false)) << drive;
    }
}

// Each tick takes one from the count, so 45 becomes 35 after ten. A second toast sets the count
// back to 45 instead of adding to the 35 left.
TEST_F (SurfaceDisplay, TheToastCountsDownAndASecondOneRestarts)
{
    surface().showToast ("first");
    EXPECT_EQ (surface().getToastTicks(), 45);

    for (int i = 0; i < 10; ++i)
        surface().tick();

    EXPECT_EQ (surface().getToastTicks(), 35);
    surface().showToast ("second");
    EXPECT_EQ (surface().getToastTicks(), 45);
    EXPECT_EQ (surface().getToastText(), "second");

    // Fifty ticks are five more than the toast has, which shows that the count stops at 0. The
    // text remains after the countdown ends.
    for (int i = 0; i < 50; ++i)
        surface().tick();

    EXPECT_EQ (surface().getToastTicks(), 0);
    EXPECT_EQ (surface().getToastText(), "second");
}

TEST_F (SurfaceDisplay, AScaleBetweenTheSizesLatchesNoSizeKey)
{
    // The scale is kept as a factor in the state, so 1.1 reads as 110 percent. No size key stands
    // for that, and the nearest one must not light up.
    processor->parameters.state.setProperty ("uiScale", 1.1, nullptr);
    surface().tick();

    EXPECT_EQ (surface().getUiScalePercent(), 110);

    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE (sizeKey (i).isOn()) << i;

    sizeKey (2).onClick();

    EXPECT_TRUE (sizeKey (2).isOn());
    EXPECT_DOUBLE_EQ ((double) processor->parameters.state["uiScale"], 1.25);
}

// A second processor supplies a state that differs from the open editor's in warmth, character and
// preset name, and the state is restored while the editor is open.
TEST_F (SurfaceDisplay, ARestoredStateShowsAtTheNextTickAndTheNameAtTheNextRefresh)
{
    QuillonAudioProcessor other;
    // setValueNotifyingHost expects a value from 0 to 1, so the warmth of 80 is converted first.
    // The character's 1 is already in that range.
    other.parameters.getParameter ("warmth")->setValueNotifyingHost (other.parameters.getParameter ("warmth")->convertTo0to1 (80.0f));
    other.parameters.getParameter ("character")->setValueNotifyingHost (1.0f);
    other.parameters.state.setProperty ("presetName", "Elsewhere", nullptr);

    juce::MemoryBlock state;
    other.getStateInformation (state);
    processor->setStateInformation (state.getData(), (int) state.getSize());

    surface().tick();

    EXPECT_TRUE (isVintageFinish (surface()));
    EXPECT_TRUE (valueText (1).getText().contains ("80"));
    EXPECT_EQ (surface().getStatusText(), statusLine ("VINTAGE", 35, 80, 20, false));
    EXPECT_EQ (programSlot().getProgramName(), "Init");

    surface().refresh();
    EXPECT_EQ (programSlot().getProgramName(), "Elsewhere");
}

TEST_F (SurfaceDisplay, HintAndStatusShareTheStrip)
{
    // What the strip draws, told apart by where its text row ends.
    const auto stripDrawn = [this]
    { return findInk (paintSurfaceLayer (surface()), paintPlate (false), stripArea).bounds; };
    // Gives the horizontal span that the text should fill in the strip, from its computed start
    // and total width, in whole pixels.
    const auto rowOf = [] (const juce::String& text)
    {
        const auto row = expectedStripRow (text);
        return juce::Range<int> (juce::roundToInt (row.x), juce::roundToInt (row.x + row.total));
    };
    // Compares both ends of the drawn text with the expected row and allows 3 pixels for rounding
    // and soft glyph edges.
    const auto expectRow = [&] (const juce::String& text)
    {
        const auto drawn = stripDrawn();
        EXPECT_NEAR (drawn.getX(), rowOf (text).getStart(), 3) << text;
        EXPECT_NEAR (drawn.getRight(), rowOf (text).getEnd(), 3) << text;
    };

    const auto hint = "DRIVE" + ql::ui::Surface::hintSeparator() + "how hard";
    // The hint and the status line must start more than 20 pixels apart; otherwise the 3-pixel
    // tolerance could not tell which of them was drawn.
    ASSERT_GT (std::abs (rowOf (hint).getStart() - rowOf (surface().getStatusText()).getStart()), 20);
    expectRow (surface().getStatusText());

    auto& repaints = widget_test::countRepaints (surface());
    const juce::Rectangle<int> strip { 280, 716, 720, 54 };

    surface().showHint (hint);
    EXPECT_EQ (surface().getHintText(), hint);
    EXPECT_EQ (repaints.count (strip), 1);

    // The status keeps following while a hint shows, but the strip goes on showing the hint.
    setFromHost ("drive", 50.0f);
    surface().tick();
    EXPECT_EQ (surface().getStatusText(), statusLine ("MODERN", 50, 50, 20, false));
    EXPECT_EQ (surface().getHintText(), hint);
    // The count stays at 1 because the changed status line is hidden behind the hint and needs no
    // repaint.
    EXPECT_EQ (repaints.count (strip), 1);
    // The counting image is removed before the strip is painted for checking, and the counter is
    // not read again.
    surface().setCachedComponentImage (nullptr);
    expectRow (hint);

    // Without the hint the new status line shows.
    surface().showHint ({});
    EXPECT_TRUE (surface().getHintText().isEmpty());
    expectRow (statusLine ("MODERN", 50, 50, 20, false));
}

namespace
{
    // Averages red, green and blue over an area given in image pixels and ignores alpha. The area
    // must not be empty, since the sums are divided by its pixel count, and it should lie inside
    // the image.
    juce::Colour averageColour (const juce::Image& image, juce::Rectangle<int> area)
    {
        double r = 0.0, g = 0.0, b = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                r += c.getRed();
                g += c.getGreen();
                b += c.getBlue();
            }
        }

        const auto n = (double) area.getWidth() * area.getHeight();
        return juce::Colour::fromRGB ((juce::uint8) juce::roundToInt (r / n), (juce::uint8) juce::roundToInt (g / n), (juce::uint8) juce::roundToInt (b / n));
    }

    // A place on the surface and the image, stored at twice the design size, that it shows there.
    struct KnownPlace
    {
        const char* what;
        juce::Rectangle<int> area; // design coordinates
        std::function<juce::Image (bool vintage)> image;
        juce::Point<int> imageOrigin; // design position of the image's top left
    };
} // namespace

TEST_F (SurfaceDisplay, PaintsInBothFinishesAtEveryScale)
{
    // Picks image 1 when the finish matches the one the key is latched in, and image 0 otherwise.
    // For "modern" that is image 1 in MODERN and image 0 in VINTAGE.
    const auto keyFace = [] (const char* id, bool latchedInVintage)
    {
        return [id, latchedInVintage] (bool vintage)
        { return ql::ui::getSkin (vintage).getKeyImage (id, vintage == latchedInVintage ? 1 : 0); };
    };

    // Parts of the plate and of the MODERN and VINTAGE key faces that no caption covers.
    const std::vector<KnownPlace> places {
        { "plate", { 10, 560, 40, 40 }, [] (bool vintage)
          { return ql::ui::getSkin (vintage).plate; },
          { 0, 0 } },
        { "MODERN face", { 296, 616, 30, 40 }, keyFace ("modern", false), { 286, 604 } },
        { "VINTAGE face", { 612, 616, 30, 40 }, keyFace ("vintage", true), { 600, 604 } },
    };

    // What each place shows, averaged over the image's pixels at twice the size.
    const auto expectedAt = [] (const KnownPlace& place, bool vintage)
    {
        const auto image = place.image (vintage);
        // Moves the place into the image's own coordinates and doubles it. The MODERN face at 296,
        // 616 less its origin 286, 604 gives 10, 12, so the area read is 60 by 80 pixels at 20,
        // 24.
        const auto source = (place.area - place.imageOrigin) * 2;
        return averageColour (image, source);
    };

    // Each place must differ by more than 8 between the finishes. The comparison further down
    // allows 6, so a surface painted in the wrong finish cannot pass.
    for (const auto& place : places)
    {
        SCOPED_TRACE (place.what);
        ASSERT_TRUE (place.image (false).isValid());
        ASSERT_GT (ql::ui::testing::channelDistance (expectedAt (place, false), expectedAt (place, true)), 8);
    }

    for (const bool vintage : { false, true })
    {
        setFromHost ("character", vintage ? 1.0f : 0.0f);
        surface().showHint ("a hint without a dash, long enough to be measured across the strip");
        surface().tick();

        for (int percent : { 75, 100, 125, 150 })
        {
            SCOPED_TRACE (juce::String (vintage ? "vintage " : "modern ") + juce::String (percent));
            surface().setUiScalePercent (percent);
            // The design is 1200 wide, so one percent is 12 pixels: 75 gives 900 and 150 gives
            // 1800.
            ASSERT_EQ (editor->getWidth(), 12 * percent);

            juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            {
                juce::Graphics g (image);
                editor->paintEntireComponent (g, false);
            }

            const auto scale = (float) percent / 100.0f;

            // At 75 percent the MODERN area becomes 222, 462 with a size of 22.5 by 30. That is
            // widened to 23 by 30 and then cut by one pixel on each side, which keeps pixels
            // blended with their neighbours out of the average.
            for (const auto& place : places)
            {
                // The window's pixels of the place, one pixel in from its edges.
                const auto shown = place.area.toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer().reduced (1);
                EXPECT_LE (ql::ui::testing::channelDistance (averageColour (image, shown), expectedAt (place, vintage)), 6) << place.what;
            }

            // The strip's text is drawn in the bright colour somewhere along its middle row.
            const int y = juce::roundToInt (743.0f * scale);
            bool bright = false;

            // The search covers the strip's width and stops at the first bright pixel. It also
            // looks 3 pixels higher, since a single row could fall between the strokes of the
            // letters.
            for (int x = juce::roundToInt (280.0f * scale); x < juce::roundToInt (1000.0f * scale) && ! bright; ++x)
                bright = image.getPixelAt (x, y).getBrightness() > 0.6f || image.getPixelAt (x, y - 3).getBrightness() > 0.6f;

            EXPECT_TRUE (bright);
        }
    }
}
} // namespace quillon::test
