/*
 * Drives a key by calling its mouse handlers directly and checks the order of its callbacks, its
 * press and latch states, and what it paints. The fixture records pressed, released and click in
 * one list, so a test can compare whole sequences. Painting is judged against a bare plate:
 * captions on a key whose id has no face image, faces on a key without a caption. Both finishes
 * are covered by placing the key in a parent that carries the finish property.
 */
#include "WidgetEvents.h"
#include "WidgetPixels.h"

#include "ui/Key.h"

#include <gtest/gtest.h>

#include <memory>

using namespace widget_test;

namespace
{
const juce::String enDash = juce::String::fromUTF8 ("\xe2\x80\x93");

// A key laid out like AUTO GAIN, at its place on the surface.
ql::ui::Key::Design autoGainDesign (juce::String id = "autogain")
{
    return { std::move (id), { 328.0f, 131.0f, 271.0f, 71.0f }, { 330.0f, 134.0f, 260.0f, 62.0f }, "AUTOGAIN", 19.14f, 0.049f, true };
}

struct KeyFixture : public ::testing::Test
{
    void makeKey (ql::ui::Key::Design design)
    {
        // Taken before the next statement moves the design away.
        const auto bounds = design.face.toNearestInt();
        // Replaces any earlier key but leaves the event list alone, so events from before a second
        // makeKey remain in it.
        key = std::make_unique<ql::ui::Key> (std::move (design), [this]
                                             { events.add ("click"); });
        key->setBounds (bounds);
        // The callback asks the key for its state, so the key must have updated isPressed before
        // it announces the change.
        key->onPressedChange = [this]
        { events.add (key->isPressed() ? "pressed" : "released"); };
    }

    // Every test starts with a latching key; those that need another design call makeKey again.
    void SetUp() override { makeKey (autoGainDesign()); }

    juce::Point<float> inside { 100.0f, 30.0f };
    std::unique_ptr<ql::ui::Key> key;
    juce::StringArray events;
};

TEST_F (KeyFixture, APressReleasedInsideClicksAfterBothPressedChanges)
{
    key->mouseDown (mouseAt (*key, inside));
    EXPECT_TRUE (key->isPressed());
    EXPECT_EQ (events, juce::StringArray ("pressed"));

    // The release is announced before the click, so a click handler already sees the key up.
    key->mouseUp (mouseAt (*key, inside));
    EXPECT_FALSE (key->isPressed());
    EXPECT_EQ (events, juce::StringArray ("pressed", "released", "click"));
}

TEST_F (KeyFixture, APressDraggedOutAndReleasedThereDoesNotClick)
{
    key->mouseDown (mouseAt (*key, inside));
    const juce::Point<float> outside { 400.0f, 30.0f };
    // The event carries both the current position and the place of the press, as a real drag does.
    key->mouseDrag (mouseEvent (*key, outside, inside));
    EXPECT_TRUE (key->isPressed()) << "a key keeps its press while the mouse is held";
    key->mouseUp (mouseEvent (*key, outside, inside));

    EXPECT_EQ (events, juce::StringArray ("pressed", "released"));
}

TEST_F (KeyFixture, OnlyAReleaseStrictlyInsideTheBoundsClicks)
{
    const auto w = (float) key->getWidth();
    const auto h = (float) key->getHeight();

    // Both edges are tested to the pixel: with a width of w, x = w - 1 still clicks and x = w does
    // not. The position is rounded to whole pixels before the test, which puts the limit between w
    // - 0.6 and w - 0.4.
    const struct
    {
        juce::Point<float> at;
        bool clicks;
    } cases[] = {
        { { 0.0f, 0.0f }, true },
        { { w - 1.0f, h - 1.0f }, true },
        { { w - 0.6f, 10.0f }, true }, // whole pixels: rounds to x = width - 1
        { { w - 0.4f, 10.0f }, false }, // rounds to x = width
        { { w, 10.0f }, false },
        { { 10.0f, h }, false },
        { { -1.0f, 10.0f }, false },
        { { 10.0f, -1.0f }, false },
    };

    for (const auto& c : cases)
    {
        // The list gathers over the whole test, so a click from an earlier case would otherwise
        // hide a missing one.
        events.clear();
        key->mouseDown (mouseAt (*key, inside));
        key->mouseUp (mouseEvent (*key, c.at, inside));
        EXPECT_EQ (events.contains ("click"), c.clicks) << c.at.toString();
    }
}

TEST_F (KeyFixture, LeavingReleasesThePressAndWithdrawsTheHint)
{
    key->hint = "AUTO GAIN " + enDash + " hold the loudness steady";
    juce::StringArray hints;
    key->onHint = [&hints] (const juce::String& text)
    { hints.add (text); };

    key->mouseEnter (mouseAt (*key, inside));
    key->mouseDown (mouseAt (*key, inside));
    // No mouseUp follows: leaving alone has to end the press, and it must not click.
    key->mouseExit (mouseAt (*key, { -5.0f, 30.0f }));

    EXPECT_FALSE (key->isPressed());
    EXPECT_EQ (events, juce::StringArray ("pressed", "released"));
    ASSERT_EQ (hints.size(), 2);
    EXPECT_EQ (hints[0], juce::String::fromUTF8 ("AUTO GAIN \xe2\x80\x93 hold the loudness steady"));
    // An empty string is the signal that withdraws the hint.
    EXPECT_EQ (hints[1], juce::String());
}

TEST_F (KeyFixture, ADoubleClickClicksTwiceAndTheKeyNeverLatchesItself)
{
    for (int i = 0; i < 2; ++i)
    {
        key->mouseDown (mouseAt (*key, inside));
        key->mouseUp (mouseAt (*key, inside));
    }

    // The double-click arrives on top of two complete press and release pairs, so it must add no
    // third click.
    key->mouseDoubleClick (mouseEvent (*key, inside, inside, {}, 2));
    EXPECT_EQ (events.joinIntoString (","), "pressed,released,click,pressed,released,click");
    // Clicking does not change the latch; it is set from outside through setOn.
    EXPECT_FALSE (key->isOn());
}

TEST_F (KeyFixture, EmptyCallbacksAreSkipped)
{
    // Calling an empty std::function throws, so the key has to test each callback before using it.
    ql::ui::Key bare (autoGainDesign(), {});
    bare.setBounds (0, 0, 50, 50);
    bare.mouseEnter (mouseAt (bare, { 5.0f, 5.0f }));
    bare.mouseDown (mouseAt (bare, { 5.0f, 5.0f }));
    bare.mouseUp (mouseAt (bare, { 5.0f, 5.0f }));
    bare.mouseExit (mouseAt (bare, { 60.0f, 5.0f }));
    EXPECT_FALSE (bare.isPressed());
}

TEST_F (KeyFixture, TheFaceFollowsPressAndLatch)
{
    EXPECT_EQ (key->getStateCode(), ql::ui::Key::up);
    key->setOn (true);
    EXPECT_EQ (key->getStateCode(), ql::ui::Key::latched);
    // The press takes precedence over the latch, and the latched face returns on release.
    key->mouseDown (mouseAt (*key, inside));
    EXPECT_EQ (key->getStateCode(), ql::ui::Key::down);
    key->mouseUp (mouseAt (*key, inside));
    EXPECT_EQ (key->getStateCode(), ql::ui::Key::latched);

    auto design = autoGainDesign ("save");
    design.latching = false;
    makeKey (design);
    key->setOn (true);
    EXPECT_EQ (key->getStateCode(), ql::ui::Key::up) << "a key that does not latch never shows latched";
}

TEST_F (KeyFixture, SettingsOfTheConstructor)
{
    // An opaque component tells JUCE that nothing behind it needs painting, so the key must fill
    // its whole bounds itself.
    EXPECT_TRUE (key->isOpaque());
    EXPECT_EQ (key->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (key->getDesign().caption, "AUTOGAIN");
    EXPECT_FALSE (key->isOn() || key->isPressed() || key->isDimmed());
}

// Captions, measured on a key without face images, so that only the caption differs from the plate.
struct CaptionLook
{
    // The first four fields set up the key; bright and glow are what the picture must then show.
    bool latching;
    bool on;
    bool pressed;
    bool dimmed;
    bool bright;
    bool glow;
};

class KeyCaptionTest : public KeyFixture,
                       public ::testing::WithParamInterface<CaptionLook>
{
};

// Glow reaches one pixel left, right and above the letters; a press moves them one pixel down.
juce::Rectangle<int> expectedCaptionArea (juce::Rectangle<int> plain, bool glow, bool pressed)
{
    // The shift comes first, then the glow grows the area on three sides. A plain area from (10,
    // 20) to (110, 35), pressed and glowing, becomes (9, 20) to (111, 36); the bottom moves only
    // with the press.
    auto area = pressed ? plain.translated (0, 1) : plain;
    return glow ? area.withLeft (area.getX() - 1).withRight (area.getRight() + 1).withTop (area.getY() - 1) : area;
}

TEST_P (KeyCaptionTest, CaptionColourGlowAndPlace)
{
    const auto& c = GetParam();

    // With no face image for this id, whatever differs from the plate is the caption.
    auto design = autoGainDesign ("noFaceForThisKey");
    design.latching = c.latching;

    // The reference: latching, off, not pressed: dim and without glow.
    makeKey (design);
    key->setDimmed (true);
    // The plate serves both keys of this test, because they share the same design and bounds.
    const auto plate = renderPlate (*key);
    const auto plainArea = differingArea (render (*key), plate);
    ASSERT_FALSE (plainArea.isEmpty());

    // A fresh key, so nothing set on the reference carries over.
    makeKey (design);
    key->setOn (c.on);
    key->setDimmed (c.dimmed);

    if (c.pressed)
        key->mouseDown (mouseAt (*key, inside));

    const auto image = render (*key);
#if JUCE_WINDOWS
    // JUCE draws text through GDI on Windows; its anti-aliasing leaves the glow's outermost column
    // as faint as the plate, so each edge may lie one pixel inside or outside.
    const auto area = differingArea (image, plate), expected = expectedCaptionArea (plainArea, c.glow, c.pressed);
    EXPECT_LE (std::abs (area.getX() - expected.getX()), 1);
    EXPECT_LE (std::abs (area.getY() - expected.getY()), 1);
    EXPECT_LE (std::abs (area.getRight() - expected.getRight()), 1);
    EXPECT_LE (std::abs (area.getBottom() - expected.getBottom()), 1);
#else
    EXPECT_EQ (differingArea (image, plate), expectedCaptionArea (plainArea, c.glow, c.pressed));
#endif
    // Counts pixels of exactly the caption colour, as found inside a letter stroke. Together with
    // the next line it demands one of the two colours and forbids the other.
    EXPECT_EQ (countPixels (image, ql::ui::palette::textBright) > 0, c.bright);
    EXPECT_EQ (countPixels (image, ql::ui::palette::textDim) > 0, ! c.bright);
}

// The rows follow two rules. A caption is bright when it is not dimmed and the key is pressed,
// latched on, or of the kind that does not latch. It glows when it is not dimmed and the key is
// pressed or latched on. So a resting key that does not latch is bright without glow.
const CaptionLook captionLooks[] = {
    // latching on  pressed dimmed  bright glow
    { false, false, false, false, true, false },
    { false, true, false, false, true, false }, // setOn on a key that does not latch changes nothing
    { true, false, false, false, false, false },
    { true, true, false, false, true, true },
    { false, false, true, false, true, true },
    { true, false, true, false, true, true },
    { true, true, true, false, true, true },
    { true, true, false, true, false, false },
    { false, false, false, true, false, false },
    { true, true, true, true, false, false }, // dimmed and pressed: still one pixel lower
};

INSTANTIATE_TEST_SUITE_P (Looks, KeyCaptionTest, ::testing::ValuesIn (captionLooks));

TEST_F (KeyFixture, AKeyWithoutCaptionDrawsOnlyItsFace)
{
    auto design = autoGainDesign ("noFaceForThisKey");
    design.caption = {};
    makeKey (design);
    key->setOn (true);
    key->mouseDown (mouseAt (*key, inside));
    EXPECT_TRUE (sameImage (render (*key), renderPlate (*key)));
}
} // namespace

namespace
{
// The faces, on a key without caption: the plate with the skin's face for the state stretched over it.
juce::Image expectedFace (const ql::ui::Key& key, bool vintage, int state)
{
    auto image = renderPlate (key);
    juce::Graphics g (image);
    // Subtracting the key's position turns the face from surface into key coordinates; for
    // whole-numbered faces it lands at (0, 0).
    ql::ui::drawImageStretched (g,
                                ql::ui::getSkin (vintage).getKeyImage (key.getDesign().id, state),
                                key.getDesign().face - key.getPosition().toFloat(),
                                1.0f);
    return image;
}

TEST_F (KeyFixture, EachStateShowsItsFaceInBothFinishes)
{
    for (const auto vintage : { false, true })
    {
        // Without a valid image the expected and the painted picture could both be a bare plate
        // and agree.
        ASSERT_TRUE (ql::ui::getSkin (vintage).getKeyImage ("autogain", ql::ui::Key::latched).isValid());

        juce::Component surface;
        surface.setBounds (0, 0, 1200, 800);
        // The key takes its finish from this property of its parent, so it is set before the first
        // rendering.
        surface.getProperties().set ("qlVintageFinish", vintage);

        auto design = autoGainDesign();
        design.caption = {};
        makeKey (design);
        surface.addChildComponent (*key);

        const auto upImage = render (*key);
        EXPECT_TRUE (sameImage (upImage, expectedFace (*key, vintage, ql::ui::Key::up))) << vintage;

        key->setOn (true);
        const auto latchedImage = render (*key);
        EXPECT_TRUE (sameImage (latchedImage, expectedFace (*key, vintage, ql::ui::Key::latched))) << vintage;
        EXPECT_FALSE (sameImage (latchedImage, upImage)) << "latched must look different from up";

        key->mouseDown (mouseAt (*key, inside));
        const auto downImage = render (*key);
        EXPECT_TRUE (sameImage (downImage, expectedFace (*key, vintage, ql::ui::Key::down))) << vintage;
        EXPECT_FALSE (sameImage (downImage, latchedImage));

        // The key belongs to the fixture and outlives this local surface, so it is detached before
        // the surface is destroyed.
        surface.removeChildComponent (key.get());
    }
}

TEST_F (KeyFixture, AProgramKeyHasNoLatchedFaceAndShowsItsUpFace)
{
    makeKey ({ "prev", { 290.0f, 16.0f, 62.0f, 82.0f }, { 306.0f, 32.0f, 44.0f, 50.0f }, {}, 17.77f, 0.029f, true });
    const auto upImage = render (*key);
    key->setOn (true);
    // The key is on and may latch, yet without a latched image it falls back to the up face.
    EXPECT_TRUE (sameImage (render (*key), upImage));
    // Guards the comparison above, which two blank pictures would also satisfy.
    EXPECT_FALSE (differingArea (upImage, renderPlate (*key)).isEmpty()) << "the prev face is drawn";
}
} // namespace
