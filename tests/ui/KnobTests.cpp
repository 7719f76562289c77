/*
 * Exercises the knob against a real processor, from mouse input through parameter changes to the
 * read-out text and the painted picture. Tests set a parameter, build a knob on it, attach a
 * gesture recorder and then call the mouse handlers directly. The recorder shows whether each edit
 * lies inside a balanced begin and end, which a host relies on when it records automation. The
 * painting tests compare renderings with pictures composed from the skin's own ring images.
 */
#include "WidgetEvents.h"
#include "WidgetPixels.h"

#include "processor/ParamIDs.h"
#include "processor/QuillonAudioProcessor.h"
#include "ui/Knob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace widget_test;

namespace
{
// Used for normalised values and, in the double-click tests, for values in the parameter's own
// units.
constexpr float tolerance = 1.0e-4f;

struct KnobFixture : public ::testing::Test
{
    // Knob kinds follow the surface's knob order; only OUTPUT (3) reads out in decibels.
    static int kindFor (const juce::String& id) { return id == ParamIDs::outputDb ? 3 : 0; }

    ql::ui::Knob& makeKnob (const juce::String& id)
    {
        knob = std::make_unique<ql::ui::Knob> (access, kindFor (id), id);
        knob->setBounds (ql::ui::knobBounds (0).toNearestInt());
        // Each call adds to both lists, so texts and dimFlags share their indices.
        knob->onValueText = [this] (const juce::String& text, bool dimmed)
        {
            texts.add (text);
            dimFlags.push_back (dimmed);
        };
        return *knob;
    }

    // Dereferences the lookup, so the id must name an existing parameter.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.parameters.getParameter (id); }

    // A knob on the parameter, which starts at the normalised value.
    juce::RangedAudioParameter& knobAt (const juce::String& id, float start)
    {
        auto& p = parameter (id);
        // Set before the tests attach their recorder, so this change is not counted as an edit of
        // the knob.
        p.setValueNotifyingHost (start);
        makeKnob (id);
        return p;
    }

    void press (juce::Point<float> at = { 114.0f, 114.0f })
    {
        pressPoint = at;
        knob->mouseDown (mouseAt (*knob, at));
    }

    void dragBy (float dy, juce::ModifierKeys modifiers = {})
    {
        // The distance is the total from the press, not a step from the last drag, and every event
        // carries the press point with it.
        knob->mouseDrag (mouseEvent (*knob, pressPoint.translated (0.0f, dy), pressPoint, modifiers));
    }

    void release (float dy = 0.0f) { knob->mouseUp (mouseEvent (*knob, pressPoint.translated (0.0f, dy), pressPoint)); }

    // Order matters: members are destroyed in reverse, so the knob goes first and can still end an
    // open gesture on the living processor.
    QuillonAudioProcessor processor;
    ql::ui::ParameterAccess access { processor };
    std::unique_ptr<ql::ui::Knob> knob;
    juce::StringArray texts;
    std::vector<bool> dimFlags;
    juce::Point<float> pressPoint;
};

template <typename Case>
struct KnobTableTest : public KnobFixture,
                       public ::testing::WithParamInterface<Case>
{
};

// The counts run over the recorder's whole life, so a second call in one test passes the total so
// far.
void expectGestures (const GestureRecorder& recorder, int count)
{
    EXPECT_EQ (recorder.begun, count);
    EXPECT_EQ (recorder.ended, count);
    EXPECT_FALSE (recorder.unbalanced);
    EXPECT_EQ (recorder.valuesOutsideGesture, 0);
}

struct DragCase
{
    const char* id;
    float start; // normalised
    float movement; // pixels, downwards positive
    bool fine; // Shift held
    float expected; // normalised
};

// The value is the start minus movement / 260, or / 1040 with Shift, kept within 0 to 1. For
// outputDb, 26 pixels down give 0.5 - 0.1 = 0.4, which on its range of -12 to 12 dB is 0.4 x 24 -
// 12 = -2.4 dB.
const DragCase dragCases[] = {
    { "drive", 0.0f, -130.0f, false, 0.5f }, // half of the 260 pixel range
    { "drive", 0.0f, -130.0f, true, 0.125f }, // Shift: a quarter as far
    { "drive", 0.0f, 50.0f, false, 0.0f }, // down from the bottom stays there
    { "drive", 0.5f, -1000.0f, false, 1.0f }, // far past the top stops at 1
    { "drive", 1.0f, -10.0f, false, 1.0f }, // already at the top
    { "drive", 0.35f, -0.4f, false, 0.35f }, // under half a pixel rounds to no movement
    { "drive", 0.2f, -520.0f, true, 0.7f }, // 1040 pixels cover the range with Shift
    { "outputDb", 0.5f, 26.0f, false, 0.4f }, // -2.4 dB
    { "outputDb", 0.5f, -260.0f, false, 1.0f }, // exactly the whole range from the middle
    { "warmth", 0.8f, 208.0f, false, 0.0f }, // exactly down to the bottom
    { "wowFlutter", 0.2f, -13.0f, false, 0.25f },
};

using KnobDragTest = KnobTableTest<DragCase>;

TEST_P (KnobDragTest, ADragIsOneGestureEndingOnTheComputedValue)
{
    const auto& c = GetParam();
    auto& p = knobAt (c.id, c.start);

    GestureRecorder recorder (p);
    press();
    EXPECT_TRUE (knob->isDragging());
    // The gesture opens on the press itself, before any movement.
    EXPECT_EQ (recorder.begun, 1);

    // Intermediate positions do not accumulate: each event is measured from the press.
    dragBy (c.movement * 0.5f, c.fine ? shift : juce::ModifierKeys());
    // In the first row the drags stand at -65 and then -130 pixels, giving 0.5; adding them up
    // would give 0.75.
    dragBy (c.movement, c.fine ? shift : juce::ModifierKeys());
    release (c.movement);

    EXPECT_FALSE (knob->isDragging());
    expectGestures (recorder, 1);
    EXPECT_NEAR (p.getValue(), c.expected, tolerance);
}

INSTANTIATE_TEST_SUITE_P (Table, KnobDragTest, ::testing::ValuesIn (dragCases));

TEST_F (KnobFixture, ShiftPressedMidDragRescalesTheWholeDistance)
{
    auto& p = knobAt (ParamIDs::drive, 0.0f);

    press();
    dragBy (-130.0f);
    EXPECT_NEAR (p.getValue(), 0.5f, tolerance);
    // The distance is still 130 pixels, but now counts as 130 / 1040. Shift applies to the whole
    // drag rather than to the part after it was pressed, so the value falls back.
    dragBy (-130.0f, shift);
    EXPECT_NEAR (p.getValue(), 0.125f, tolerance);
    release (-130.0f);
}

struct WheelCase
{
    const char* id;
    float start;
    float deltaY;
    bool fine;
    float expected;
    bool edits; // false: no gesture at all
};

// A step is 0.01 of the range, or 0.0025 with Shift, and takes only its sign from the wheel.
// Movement of 0.00005 is ignored while 0.0001 is a full step. At an end of the range the step
// still makes a gesture, with the value held at the limit.
const WheelCase wheelCases[] = {
    { "outputDb", 0.5f, 1.0f, false, 0.51f, true }, // +0.24 dB
    { "outputDb", 0.5f, 0.0001f, false, 0.51f, true }, // any size counts as one step
    { "outputDb", 0.5f, -0.3f, false, 0.49f, true },
    { "outputDb", 0.5f, 0.2f, true, 0.5025f, true }, // +0.06 dB with Shift
    { "outputDb", 0.5f, -5.0f, true, 0.4975f, true },
    { "drive", 1.0f, 1.0f, false, 1.0f, true }, // held at the top
    { "drive", 0.0f, -1.0f, false, 0.0f, true }, // held at the bottom
    { "drive", 0.995f, 1.0f, false, 1.0f, true }, // limited to the top
    { "drive", 0.5f, 0.00005f, false, 0.5f, false }, // below the dead zone
    { "drive", 0.5f, -0.00005f, false, 0.5f, false },
};

using KnobWheelTest = KnobTableTest<WheelCase>;

TEST_P (KnobWheelTest, AWheelEventIsOneStepInOneGesture)
{
    const auto& c = GetParam();
    auto& p = knobAt (c.id, c.start);

    GestureRecorder recorder (p);
    knob->mouseWheelMove (mouseAt (*knob, { 114.0f, 114.0f }, c.fine ? shift : juce::ModifierKeys()), wheel (c.deltaY));

    expectGestures (recorder, c.edits ? 1 : 0);
    // One value is sent even when the knob already stands at its limit.
    EXPECT_EQ (recorder.values.size(), c.edits ? 1u : 0u);
    EXPECT_NEAR (p.getValue(), c.expected, tolerance);
}

INSTANTIATE_TEST_SUITE_P (Table, KnobWheelTest, ::testing::ValuesIn (wheelCases));

struct DoubleClickCase
{
    const char* id;
    float start;
    float expectedDisplay; // in the parameter's own units
};

// Different starts for the same parameter show that the result is its default and does not depend
// on where the knob stood.
const DoubleClickCase doubleClickCases[] = {
    { "outputDb", 0.2f, 0.0f },
    { "outputDb", 1.0f, 0.0f },
    { "drive", 0.9f, 35.0f },
    { "drive", 0.0f, 35.0f },
    { "warmth", 0.0f, 50.0f },
    { "wowFlutter", 1.0f, 20.0f },
};

using KnobDoubleClickTest = KnobTableTest<DoubleClickCase>;

TEST_P (KnobDoubleClickTest, ADoubleClickSetsTheDefaultInOneGesture)
{
    const auto& c = GetParam();
    auto& p = knobAt (c.id, c.start);

    GestureRecorder recorder (p);
    knob->mouseDoubleClick (mouseEvent (*knob, { 114.0f, 114.0f }, { 114.0f, 114.0f }, {}, 2));

    expectGestures (recorder, 1);
    EXPECT_NEAR (ql::ui::getDisplayValue (&p), c.expectedDisplay, tolerance);
}

INSTANTIATE_TEST_SUITE_P (Table, KnobDoubleClickTest, ::testing::ValuesIn (doubleClickCases));

TEST_F (KnobFixture, AWholeDoubleClickMakesThreeBalancedGestures)
{
    auto& p = knobAt (ParamIDs::outputDb, 0.9f);

    GestureRecorder recorder (p);
    // JUCE delivers the double-click after the second release.
    press();
    // A press released without movement is a gesture of its own, so two clicks and the
    // double-click make three.
    release();
    press();
    release();
    knob->mouseDoubleClick (mouseEvent (*knob, pressPoint, pressPoint, {}, 2));

    expectGestures (recorder, 3);
    EXPECT_NEAR (p.getValue(), 0.5f, tolerance);
}

TEST_F (KnobFixture, AGestureBegunBeforeTheKnobIsDisabledStillEndsOnRelease)
{
    // Auto Gain switched on by automation while OUTPUT is held: the surface disables the knob mid-drag.
    auto& p = knobAt (ParamIDs::outputDb, 0.5f);

    GestureRecorder recorder (p);
    press();
    dragBy (-26.0f);
    EXPECT_NEAR (p.getValue(), 0.6f, tolerance);

    knob->setDisabled (true);
    // Were this drag still obeyed, 130 pixels up from 0.5 would give 1.0.
    dragBy (-130.0f);
    EXPECT_NEAR (p.getValue(), 0.6f, tolerance) << "a disabled knob must not edit";
    // The release has to close the gesture although the knob is now disabled; otherwise the host
    // would see the parameter held for good.
    release (-130.0f);

    expectGestures (recorder, 1);
    EXPECT_FALSE (recorder.isOpen());
    EXPECT_FALSE (knob->isDragging());

    // The next gesture, once enabled again, opens and closes cleanly.
    knob->setDisabled (false);
    press();
    dragBy (26.0f);
    release (26.0f);
    // The total is now two. This drag started from 0.6, and 26 pixels down take off 0.1.
    expectGestures (recorder, 2);
    EXPECT_NEAR (p.getValue(), 0.5f, tolerance);
}

TEST_F (KnobFixture, AKnobDestroyedMidDragEndsItsGesture)
{
    auto& p = parameter (ParamIDs::drive);
    makeKnob (ParamIDs::drive);

    GestureRecorder recorder (p);
    press();
    dragBy (-10.0f);
    // No mouseUp can follow, so the destructor has to end the gesture.
    knob.reset();

    expectGestures (recorder, 1);
}

TEST_F (KnobFixture, AWheelStepWhileHeldBelongsToTheOpenGesture)
{
    auto& p = knobAt (ParamIDs::outputDb, 0.5f);

    GestureRecorder recorder (p);
    press();
    // The step must not open a second gesture inside the one begun by the press.
    knob->mouseWheelMove (mouseAt (*knob, pressPoint), wheel (1.0f));
    EXPECT_NEAR (p.getValue(), 0.51f, tolerance);
    release();

    expectGestures (recorder, 1);
}

TEST_F (KnobFixture, ADisabledKnobRefusesEveryEditButADimmedOneDoesNot)
{
    auto& p = knobAt (ParamIDs::outputDb, 0.5f);

    GestureRecorder recorder (p);
    knob->setDisabled (true);
    // Even the press must leave the recorder untouched, since an empty gesture would still be
    // reported to the host.
    press();
    dragBy (-50.0f);
    release (-50.0f);
    knob->mouseWheelMove (mouseAt (*knob, pressPoint), wheel (1.0f));
    knob->mouseDoubleClick (mouseEvent (*knob, pressPoint, pressPoint, {}, 2));

    expectGestures (recorder, 0);
    EXPECT_TRUE (recorder.values.empty());

    knob->setDisabled (false);
    knob->setDimmed (true);
    // Dimming changes the look and the read-out flag but leaves editing possible.
    knob->mouseWheelMove (mouseAt (*knob, pressPoint), wheel (1.0f));
    EXPECT_EQ (recorder.begun, 1);
    EXPECT_NEAR (p.getValue(), 0.51f, tolerance);
}

TEST_F (KnobFixture, AKnobWithoutParameterReadsZeroAndIgnoresEditing)
{
    makeKnob ("noSuchParameter");
    EXPECT_EQ (knob->getParameter(), nullptr);
    // The factor is pi / 180: without a parameter the pointer rests at its lowest position.
    EXPECT_FLOAT_EQ (knob->getPointerAngle(), -135.0f * 0.017453292f);

    press();
    EXPECT_FALSE (knob->isDragging());
    dragBy (-100.0f);
    release (-100.0f);
    knob->mouseWheelMove (mouseAt (*knob, pressPoint), wheel (1.0f));
    knob->mouseDoubleClick (mouseEvent (*knob, pressPoint, pressPoint, {}, 2));

    knob->refreshValue();
    // The single entry comes from the refresh; none of the refused edits sent a text.
    EXPECT_EQ (texts, juce::StringArray ("0 %"));

    // Built directly, because kindFor gives decibels only to the real output id.
    knob = std::make_unique<ql::ui::Knob> (access, 3, "noSuchParameter");
    juce::String shown;
    knob->onValueText = [&shown] (const juce::String& text, bool)
    { shown = text; };
    knob->refreshValue();
    EXPECT_EQ (shown, "0.0 dB");
}

TEST_F (KnobFixture, TheFirstRefreshAlwaysSendsAndLaterOnesOnlyWhenTheValueMoved)
{
    auto& p = knobAt (ParamIDs::drive, 0.35f);

    knob->refreshValue();
    // The second refresh finds the same value and stays silent, so the list below holds one text.
    knob->refreshValue();
    ASSERT_EQ (texts, juce::StringArray ("35 %"));
    EXPECT_FALSE (dimFlags.back());

    p.setValueNotifyingHost (0.501f);
    knob->refreshValue();
    EXPECT_EQ (texts[1], "50 %");
    EXPECT_EQ (texts.size(), 2);
}

TEST_F (KnobFixture, AnUnmovedValueSendsNothingAndDoesNotRepaint)
{
    auto& p = knobAt (ParamIDs::outputDb, 0.5f);
    auto& repaints = countRepaints (*knob);

    knob->refreshValue();
    EXPECT_EQ (repaints.whole, 1);

    // A nudge finer than the 0.01 dB grid leaves the shown value where it was.
    p.setValueNotifyingHost (0.5f + 0.00001f);
    // The nudge is 0.00001 x 24 = 0.00024 dB, far below the 0.01 dB step.
    knob->refreshValue();
    EXPECT_EQ (texts.size(), 1);
    EXPECT_EQ (repaints.whole, 1);

    knob->setDimmed (true);
    knob->setDimmed (true);
    // One repaint more than before: the repeated setDimmed changes nothing and must not paint.
    EXPECT_EQ (repaints.whole, 2);
    EXPECT_EQ (repaints.partial, 0);
}

TEST_F (KnobFixture, AnEditSendsTheNewReadOut)
{
    auto& p = knobAt (ParamIDs::outputDb, 0.5f);
    knob->refreshValue();

    press();
    dragBy (26.0f);
    release (26.0f);

    // The edit sends its text without a refresh in between, and neither the press nor the release
    // adds one.
    EXPECT_EQ (texts, juce::StringArray ("0.0 dB", "-2.4 dB"));
}

TEST_F (KnobFixture, DimmingAndDisablingResendTheReadOutOncePerChange)
{
    auto& p = knobAt (ParamIDs::outputDb, 0.5f);
    knob->refreshValue();

    knob->setDimmed (true);
    knob->setDimmed (true);
    ASSERT_EQ (texts.size(), 2);
    EXPECT_EQ (texts[1], "0.0 dB");
    EXPECT_TRUE (dimFlags[1]);

    // The flag is true while the knob is dimmed or disabled, and each real change sends the text
    // again. After the refresh and the first dimming these three calls bring the count to five,
    // with flags true, true and false.
    knob->setDisabled (true); // still dim: the flag stays true
    knob->setDimmed (false); // still disabled
    knob->setDisabled (false);
    ASSERT_EQ (texts.size(), 5);
    EXPECT_TRUE (dimFlags[2]);
    EXPECT_TRUE (dimFlags[3]);
    EXPECT_FALSE (dimFlags[4]);

    // Re-sending does not count as showing a new value: an unchanged value still sends nothing.
    knob->refreshValue();
    EXPECT_EQ (texts.size(), 5);
}

TEST_F (KnobFixture, ThePointerTurnsFromMinus135To135Degrees)
{
    auto& p = parameter (ParamIDs::drive);
    makeKnob (ParamIDs::drive);

    // The angle is -135 + 270 x value, so 0.25 gives -67.5 degrees.
    const std::pair<float, float> cases[] = { { 0.0f, -135.0f }, { 0.5f, 0.0f }, { 1.0f, 135.0f }, { 0.25f, -67.5f } };

    for (auto [value, degrees] : cases)
    {
        p.setValueNotifyingHost (value);
        EXPECT_NEAR (knob->getPointerAngle(), juce::degreesToRadians (degrees), 1.0e-5f) << value;
    }
}

TEST_F (KnobFixture, TheHintIsAnnouncedOnEnterAndWithdrawnOnExit)
{
    makeKnob (ParamIDs::drive);
    knob->hint = juce::String ("DRIVE") + juce::String::fromUTF8 (" \xe2\x80\x93 ") + "tape saturation";

    juce::StringArray hints;
    knob->onHint = [&hints] (const juce::String& text)
    { hints.add (text); };

    knob->mouseEnter (mouseAt (*knob, { 10.0f, 10.0f }));
    knob->mouseExit (mouseAt (*knob, { -1.0f, 10.0f }));

    ASSERT_EQ (hints.size(), 2);
    EXPECT_EQ (hints[0], juce::String::fromUTF8 ("DRIVE \xe2\x80\x93 tape saturation"));
    EXPECT_TRUE (hints[1].isEmpty());
}

TEST_F (KnobFixture, TheKnobIsOpaqueWithTheNormalCursor)
{
    makeKnob (ParamIDs::drive);
    EXPECT_TRUE (knob->isOpaque());
    EXPECT_EQ (knob->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    // The drag table above is worked out from this range.
    EXPECT_FLOAT_EQ (knob->getDragRangePixels(), 260.0f);
}

TEST (KnobReadOut, FormatsDecibelsAndPerCent)
{
    // Kind 3 shows decibels with one decimal; the others, even 7, show whole per cent. Small
    // negative values lose their sign, so -0.04 does not read "-0.0 dB". Halves go to the even
    // number: 34.5 gives 34 and 35.5 gives 36.
    const struct
    {
        int kind;
        float value;
        const char* text;
    } cases[] = {
        { 3, -0.04f, "0.0 dB" },
        { 3, 0.04f, "0.0 dB" },
        { 3, 0.0f, "0.0 dB" },
        { 3, -3.5f, "-3.5 dB" },
        { 3, 12.0f, "12.0 dB" },
        { 3, -12.0f, "-12.0 dB" },
        { 3, 0.24f, "0.2 dB" },
        { 0, 35.0f, "35 %" },
        { 1, 34.5f, "34 %" },
        { 2, 35.5f, "36 %" },
        { 0, 0.0f, "0 %" },
        { 0, 100.0f, "100 %" },
        { 7, 20.4f, "20 %" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ql::ui::formatValueText (c.kind, c.value), c.text) << c.kind << " " << c.value;
}

TEST_F (KnobFixture, DisplayValuesAreInTheParametersOwnUnits)
{
    auto& output = parameter (ParamIDs::outputDb);
    output.setValueNotifyingHost (0.0f);
    EXPECT_FLOAT_EQ (ql::ui::getDisplayValue (&output), -12.0f);
    output.setValueNotifyingHost (0.75f);
    // 0.75 of the 24 dB range above -12 dB is 6 dB.
    EXPECT_FLOAT_EQ (ql::ui::getDisplayValue (&output), 6.0f);
    EXPECT_FLOAT_EQ (ql::ui::getDisplayValue (nullptr), 0.0f);

    EXPECT_FLOAT_EQ (ql::ui::readRawValue (access, ParamIDs::outputDb), 6.0f);
    // This test leaves drive alone, so it reads its default.
    EXPECT_FLOAT_EQ (ql::ui::readRawValue (access, ParamIDs::drive), 35.0f);
    EXPECT_FLOAT_EQ (ql::ui::readRawValue (access, "noSuchParameter"), 0.0f);
}

TEST (KnobGeometry, FourKnobsShareOneArtMovedRight)
{
    EXPECT_EQ (ql::ui::knobArtBounds(), juce::Rectangle<float> (63.0f, 260.0f, 228.0f, 226.0f));
    // Subtracts the art's origin: (105 - 63, 302 - 260) is (42, 42). The 144 pixel square is
    // therefore centred on (114, 114), and so is the 8 by 136 rectangle below, which makes that
    // point the centre for the painting tests.
    EXPECT_EQ (ql::ui::toKnobLocal ({ 105.0f, 302.0f, 144.0f, 144.0f }), juce::Rectangle<float> (42.0f, 42.0f, 144.0f, 144.0f));
    EXPECT_EQ (ql::ui::toKnobLocal ({ 173.0f, 306.0f, 8.0f, 136.0f }), juce::Rectangle<float> (110.0f, 46.0f, 8.0f, 136.0f));

    // Neighbouring knobs stand 282 pixels apart.
    const float lefts[] = { 63.0f, 345.0f, 627.0f, 909.0f };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (ql::ui::knobBounds (i), juce::Rectangle<float> (lefts[i], 260.0f, 228.0f, 226.0f)) << i;
}
} // namespace

namespace
{
// Painting, measured on the real skin images. Points are knob-local, angles clockwise from 12 o'clock.
juce::Point<int> onCircle (float radius, float degrees)
{
    // Image y grows downwards, so the cosine is subtracted: 0 degrees points up, and radius 40 at
    // 90 degrees is (154, 114).
    const auto a = juce::degreesToRadians (degrees);
    return juce::Point<float> (114.0f + radius * std::sin (a), 114.0f - radius * std::cos (a)).roundToInt();
}

struct KnobPaintFixture : public KnobFixture
{
    void SetUp() override
    {
        const auto& skin = ql::ui::getSkin (false);
        ASSERT_TRUE (skin.ringOn.isValid() && skin.ringOff.isValid() && skin.knobcap.isValid() && skin.knobPointer.isValid());

        makeKnob (ParamIDs::drive);
        // Both pictures need the knob's plate and skin, so they are made after it. They are the
        // two references against which ring pixels are judged.
        unlit = layers (false);
        lit = layers (true);
        // With equal pictures no pixel would count as a ring pixel, and the ring tests would have
        // nothing to measure.
        ASSERT_FALSE (sameImage (lit, unlit));
    }

    // The plate and the ring images alone, which is all there is outside the cap.
    juce::Image layers (bool withLitRing)
    {
        // Drawn in order from the plate upwards: the unlit ring over the plate, then the whole lit
        // ring on top without any wedge.
        auto image = renderPlate (*knob);
        juce::Graphics g (image);
        const auto& skin = ql::ui::getSkinFor (knob.get());
        ql::ui::drawImageStretched (g, skin.ringOff, { 0.0f, 0.0f, 228.0f, 196.0f }, 1.0f);

        if (withLitRing)
            ql::ui::drawImageStretched (g, skin.ringOn, { 0.0f, 0.0f, 228.0f, 196.0f }, 1.0f);

        return image;
    }

    // The radius, straight up from the centre, at which two images differ most; 0 when nowhere.
    static float strongestRadius (const juce::Image& a, const juce::Image& b, float from, float to)
    {
        float best = 0.0f;
        int bestDifference = 0;

        for (auto r = from; r <= to; r += 1.0f)
        {
            const auto p = onCircle (r, 0.0f);
            const auto difference = distance (a.getPixelAt (p.x, p.y), b.getPixelAt (p.x, p.y));

            // Strictly greater, so among equal differences the smallest radius is kept.
            if (difference > bestDifference)
            {
                bestDifference = difference;
                best = r;
            }
        }

        // A difference of 24 or less, summed over the three channels, counts as nothing found.
        return bestDifference > 24 ? best : 0.0f;
    }

    static int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }

    juce::Image paintAt (float value)
    {
        parameter (ParamIDs::drive).setValueNotifyingHost (value);
        return render (*knob);
    }

    // Every pixel outside the cap where the lit ring differs clearly from the unlit one, sorted by
    // whether it lies inside the lit wedge (from the wedge's start to `endDegrees`) or outside it.
    // Pixels within 1.5 degrees of either edge are left out: the clip's edge is anti-aliased there.
    struct RingPixels
    {
        std::vector<juce::Point<int>> inside, outside;
    };

    RingPixels ringPixels (float endDegrees) const
    {
        // This is 5.625 degrees before the pointer's lowest position of -135, matching the lead
        // the lit ring has at its other end.
        constexpr float wedgeStart = -140.625f;
        constexpr float margin = 1.5f;
        RingPixels pixels;

        for (int y = 0; y < lit.getHeight(); ++y)
        {
            for (int x = 0; x < lit.getWidth(); ++x)
            {
                // The half pixel measures from the pixel's centre.
                const juce::Point<float> offset ((float) x + 0.5f - 114.0f, (float) y + 0.5f - 114.0f);

                // The cap's square reaches 72 pixels from the centre, so 76 clears it. Pixels
                // whose lit and unlit colours are too close are dropped, because they could not be
                // told apart later.
                if (offset.getDistanceFromOrigin() < 76.0f || distance (lit.getPixelAt (x, y), unlit.getPixelAt (x, y)) < 60)
                    continue;

                const auto degrees = juce::radiansToDegrees (std::atan2 (offset.x, -offset.y));

                // With the value at 0.5 the wedge ends at 5.625: pixels from -139.125 to 4.125
                // degrees count as inside, those below -142.125 or above 7.125 as outside.
                if (degrees > wedgeStart + margin && degrees < endDegrees - margin)
                    pixels.inside.push_back ({ x, y });
                else if (degrees < wedgeStart - margin || degrees > endDegrees + margin)
                    pixels.outside.push_back ({ x, y });
            }
        }

        return pixels;
    }

    // Whether the image shows the lit rather than the unlit ring at the pixel.
    bool isLitAt (const juce::Image& image, juce::Point<int> p) const
    {
        const auto c = image.getPixelAt (p.x, p.y);
        // Chooses the nearer of the two references, so slight blending does not upset the answer;
        // a tie counts as unlit.
        return distance (c, lit.getPixelAt (p.x, p.y)) < distance (c, unlit.getPixelAt (p.x, p.y));
    }

    int countLit (const juce::Image& image, const std::vector<juce::Point<int>>& points) const
    {
        return (int) std::count_if (points.begin(), points.end(), [&] (auto p)
                                    { return isLitAt (image, p); });
    }

    juce::Image unlit, lit;
};

TEST_F (KnobPaintFixture, TheLitRingEndsJustPastThePointer)
{
    const struct
    {
        float value;
        float pointerDegrees;
    } cases[] = { { 0.0f, -135.0f }, { 0.5f, 0.0f }, { 0.25f, -67.5f }, { 1.0f, 135.0f } };

    for (const auto& c : cases)
    {
        const auto image = paintAt (c.value);
        // The lit ring runs 5.625 degrees beyond the pointer.
        const auto pixels = ringPixels (c.pointerDegrees + 5.625f);

        EXPECT_EQ (countLit (image, pixels.inside), (int) pixels.inside.size()) << c.value;
        EXPECT_EQ (countLit (image, pixels.outside), 0) << c.value;

        // At 0 the wedge is just 11.25 degrees wide and may hold no usable pixel; at 1 the same
        // can happen outside it, hence the two conditions.
        if (c.value > 0.0f)
            EXPECT_FALSE (pixels.inside.empty()) << c.value;

        if (c.value < 1.0f)
            EXPECT_FALSE (pixels.outside.empty()) << c.value;
    }
}

TEST_F (KnobPaintFixture, ThePointerTurnsWithTheValue)
{
    const auto zero = paintAt (0.0f);
    const auto middle = paintAt (0.5f);
    const auto full = paintAt (1.0f);
    // Finds a radius where the pointer shows, by comparing a picture where it points straight up
    // with one where it does not. The search stays within the cap, clear of the ring.
    const auto tipRadius = strongestRadius (middle, zero, 30.0f, 68.0f);
    ASSERT_GT (tipRadius, 0.0f) << "the pointer must show straight up at 0.5";

    const auto differs = [tipRadius] (const juce::Image& a, const juce::Image& b, float degrees)
    {
        const auto p = onCircle (tipRadius, degrees);
        return a.getPixelAt (p.x, p.y) != b.getPixelAt (p.x, p.y);
    };

    // At 0 the pointer stands at -135 degrees and at 0.5 it does not, so the pixel there must
    // change.
    EXPECT_TRUE (differs (zero, middle, -135.0f));
    EXPECT_TRUE (differs (full, middle, 135.0f));
    EXPECT_TRUE (differs (middle, zero, 0.0f));
    EXPECT_FALSE (differs (zero, full, 0.0f)) << "neither points straight up";
}

TEST_F (KnobPaintFixture, DimmedAndDisabledShadeTheLitRingThePointerAndTheCapOnly)
{
    const auto normal = paintAt (0.5f);
    knob->setDimmed (true);
    const auto dimmed = render (*knob);
    // Undimmed before disabling, so the second picture shows the effect of disabling alone.
    knob->setDimmed (false);
    knob->setDisabled (true);
    const auto disabled = render (*knob);

    EXPECT_TRUE (sameImage (dimmed, disabled));

    // The unlit ring stays at full strength; the lit ring shows at 0.34, nearer unlit than lit.
    const auto pixels = ringPixels (5.625f);
    // Without this an empty list would let the loops below pass unchecked.
    ASSERT_FALSE (pixels.inside.empty());

    for (auto p : pixels.outside)
        ASSERT_EQ (dimmed.getPixelAt (p.x, p.y), normal.getPixelAt (p.x, p.y)) << p.toString();

    for (auto p : pixels.inside)
    {
        const auto shaded = dimmed.getPixelAt (p.x, p.y);
        // At a strength of 0.34 the colour has moved about a third of the way from unlit to lit.
        // The next check makes sure that it has moved at all.
        ASSERT_LT (distance (shaded, unlit.getPixelAt (p.x, p.y)), distance (shaded, lit.getPixelAt (p.x, p.y))) << p.toString();
        ASSERT_NE (shaded, unlit.getPixelAt (p.x, p.y)) << p.toString();
    }

    // The cap lies under black at alpha 87, away from the pointer.
    const auto capPoint = onCircle (40.0f, 90.0f);
    EXPECT_LT (dimmed.getPixelAt (capPoint.x, capPoint.y).getBrightness(), normal.getPixelAt (capPoint.x, capPoint.y).getBrightness());
}

TEST_F (KnobPaintFixture, TheFinishFollowsTheParentsProperty)
{
    juce::Component surface;
    surface.setBounds (0, 0, 1200, 800);
    surface.addChildComponent (*knob);

    // Painted inside the surface before the property exists, so the two pictures differ in the
    // finish alone.
    const auto modern = paintAt (0.5f);
    surface.getProperties().set ("qlVintageFinish", true);
    const auto vintage = render (*knob);
    // Detached before the local surface is destroyed, and also so that the check below sees a knob
    // without a parent, which gets the skin for false.
    surface.removeChildComponent (knob.get());

    EXPECT_EQ (&ql::ui::getSkinFor (knob.get()), &ql::ui::getSkin (false));
    EXPECT_FALSE (sameImage (modern, vintage));
}
} // namespace
