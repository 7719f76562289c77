/*
 * Drives the small widgets directly, through their setters and made-up mouse events, and checks
 * what they announce, how often they repaint and which pixels they change. Drawing is judged
 * against a rendering of the bare plate under the same widget: pixels that differ are what the
 * widget itself drew. The repaint counters are held by reference and keep counting, so each
 * expected number is the total since the counter was attached.
 */
#include "WidgetEvents.h"
#include "WidgetPixels.h"

#include "ui/HintSource.h"
#include "ui/Key.h"
#include "ui/Legend.h"
#include "ui/PresetSlot.h"
#include "ui/ValueText.h"

#include <gtest/gtest.h>

using namespace widget_test;

namespace
{
// The three escaped bytes are the UTF-8 form of one en dash, so the text has to pass through
// fromUTF8 to become a single character. It sits at index 8, after the seven letters and the
// space.
const juce::String programHint = juce::String::fromUTF8 ("PROGRAM \xe2\x80\x93 the loaded program, click for the list");

TEST (HintSource, AnnouncesOnEnterAndWithdrawsOnExit)
{
    ql::ui::HintSource source;
    source.hint = programHint;
    source.showHint (true); // no receiver yet: nothing happens

    juce::StringArray received;
    source.onHint = [&received] (const juce::String& text)
    { received.add (text); };
    source.showHint (true);
    source.showHint (false);

    ASSERT_EQ (received.size(), 2);
    EXPECT_EQ (received[0], programHint);
    EXPECT_EQ (received[0].indexOfChar (0x2013), 8) << "title, space, en dash";
    EXPECT_TRUE (received[1].isEmpty());
}

// GoogleTest builds a new fixture for each test, so clicks starts at 0 every time. It is declared
// before slot because the slot's callback writes to it, and so it also outlives the slot.
struct PresetSlotFixture : public ::testing::Test
{
    PresetSlotFixture() { slot.setBounds (354, 32, 260, 50); }

    int clicks = 0;
    ql::ui::PresetSlot slot { [this]
                              { ++clicks; } };
};

TEST_F (PresetSlotFixture, ThePressNotTheReleaseOpensTheMenu)
{
    slot.mouseDown (mouseAt (slot, { 20.0f, 20.0f }));
    // Already 1 before the release; the second check then shows that the release adds nothing.
    EXPECT_EQ (clicks, 1);
    slot.mouseUp (mouseAt (slot, { 20.0f, 20.0f }));
    EXPECT_EQ (clicks, 1);
}

TEST_F (PresetSlotFixture, HintOnEnterAndNoneOnExit)
{
    slot.hint = programHint;
    juce::StringArray hints;
    slot.onHint = [&hints] (const juce::String& text)
    { hints.add (text); };

    slot.mouseEnter (mouseAt (slot, { 20.0f, 20.0f }));
    slot.mouseExit (mouseAt (slot, { -1.0f, 20.0f }));
    // Leaving is announced as an empty text, not by silence, so the receiver gets two calls.
    EXPECT_EQ (hints, juce::StringArray (programHint, juce::String()));
}

TEST_F (PresetSlotFixture, TheNameRepaintsOnlyWhenItChanges)
{
    auto& repaints = countRepaints (slot);
    slot.setProgramName ("Warm Tape");
    slot.setProgramName ("Warm Tape");
    EXPECT_EQ (slot.getProgramName(), "Warm Tape");
    EXPECT_EQ (repaints.whole, 1);
    // A change of case alone is a change of name.
    slot.setProgramName ("warm tape");
    EXPECT_EQ (repaints.whole, 2);
    EXPECT_EQ (repaints.partial, 0);
}

TEST_F (PresetSlotFixture, TheTextAreaKeeps14PixelsFreeAndNeverGoesNegative)
{
    // 260 less 14 on either side leaves 232. At a width of 20 the same sum gives -8, which is held
    // at 0 while the left edge stays at 14.
    EXPECT_EQ (slot.getTextArea(), juce::Rectangle<float> (14.0f, 0.0f, 232.0f, 50.0f));
    slot.setSize (20, 50);
    EXPECT_EQ (slot.getTextArea(), juce::Rectangle<float> (14.0f, 0.0f, 0.0f, 50.0f));
}

TEST_F (PresetSlotFixture, TheNameIsDrawnBrightAndGlowingInsideTheTextArea)
{
    EXPECT_TRUE (slot.isOpaque());
    EXPECT_EQ (slot.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    const auto plate = renderPlate (slot);
    EXPECT_TRUE (sameImage (render (slot), plate)) << "no name, nothing but the plate";

    slot.setProgramName ("Init");
    const auto image = render (slot);
    const auto drawn = differingArea (image, plate);
    EXPECT_GT (countPixels (image, ql::ui::palette::textBright), 0);
    // One pixel is taken off each side first, because the glow may reach slightly past the text
    // area.
    EXPECT_TRUE (slot.getTextArea().toNearestInt().contains (drawn.reduced (1)));
    // Centred: the same free space on either side, give or take the glow and rounding.
    EXPECT_NEAR (drawn.getX(), slot.getWidth() - drawn.getRight(), 2);
}

TEST (Legend, ClicksGoToTheComponentBehind)
{
    juce::Component surface;
    surface.setBounds (0, 0, 1200, 800);
    // Hit testing passes over invisible components, so the surface must be shown even though it is
    // never on a desktop.
    surface.setVisible (true);
    ql::ui::Legend legend ("DRIVE", 20.51f, 0.049f);
    legend.setBounds (107, 486, 140, 28);
    surface.addAndMakeVisible (legend);
    ql::ui::ValueText readOut;
    readOut.setBounds (107, 520, 140, 28);
    surface.addAndMakeVisible (readOut);

    // The point lies inside the legend's bounds, yet the surface is found.
    EXPECT_EQ (surface.getComponentAt (juce::Point<int> (150, 500)), &surface);
    EXPECT_EQ (surface.getComponentAt (juce::Point<int> (150, 530)), &readOut) << "a read-out takes the click";
    EXPECT_TRUE (legend.isOpaque());
    EXPECT_FALSE (readOut.isOpaque());
}

TEST (Legend, DimmedTextKeepsItsPlaceAndChangesColour)
{
    ql::ui::Legend legend ("WARMTH", 20.51f, 0.049f);
    legend.setBounds (389, 486, 140, 28);
    EXPECT_EQ (legend.getText(), "WARMTH");

    const auto plate = renderPlate (legend);
    const auto bright = render (legend);
    auto& repaints = countRepaints (legend);
    // Called twice to show that only the real change asks for a repaint.
    legend.setDimmed (true);
    legend.setDimmed (true);
    EXPECT_EQ (repaints.whole, 1);
    const auto dim = render (legend);

    // No glow in either state, so both cover exactly the same pixels.
    EXPECT_FALSE (differingArea (bright, plate).isEmpty());
    EXPECT_EQ (differingArea (bright, plate), differingArea (dim, plate));
    EXPECT_GT (countPixels (bright, ql::ui::palette::textBright), 0);
    EXPECT_EQ (countPixels (bright, ql::ui::palette::textDim), 0);
    EXPECT_GT (countPixels (dim, ql::ui::palette::textDim), 0);
    EXPECT_EQ (countPixels (dim, ql::ui::palette::textBright), 0);
}

TEST (ValueText, AnEmptyReadOutShowsOnlyThePlate)
{
    ql::ui::ValueText readOut;
    readOut.setBounds (107, 520, 140, 28);
    EXPECT_TRUE (sameImage (render (readOut), renderPlate (readOut)));
    // The dimmed flag without a text must not leave any mark either.
    readOut.setText ({}, true);
    EXPECT_TRUE (sameImage (render (readOut), renderPlate (readOut)));
}

TEST (ValueText, ABrightReadOutGlowsAndADimmedOneDoesNot)
{
    ql::ui::ValueText readOut;
    readOut.setBounds (107, 520, 140, 28);
    const auto plate = renderPlate (readOut);

    readOut.setText ("35 %", true);
    const auto dim = render (readOut);
    readOut.setText ("35 %", false);
    const auto bright = render (readOut);

    const auto dimArea = differingArea (dim, plate);
    ASSERT_FALSE (dimArea.isEmpty());
    // The glow widens the changed box by one pixel to the left, the right and the top, but not
    // below. A dim box from x 20 to 60 would become 19 to 61.
    EXPECT_EQ (differingArea (bright, plate),
               dimArea.withLeft (dimArea.getX() - 1).withRight (dimArea.getRight() + 1).withTop (dimArea.getY() - 1));
    EXPECT_GT (countPixels (bright, ql::ui::palette::textBright), 0);
    EXPECT_GT (countPixels (dim, ql::ui::palette::textDim), 0);
}

TEST (ValueText, RepaintsOnlyWhenTextOrFlagChange)
{
    ql::ui::ValueText readOut;
    auto& repaints = countRepaints (readOut);

    // The three changes are text and flag, flag alone, then text alone; each costs exactly one
    // repaint.
    readOut.setText ("0.0 dB", false);
    readOut.setText ("0.0 dB", false);
    EXPECT_EQ (repaints.whole, 1);
    readOut.setText ("0.0 dB", true);
    EXPECT_EQ (repaints.whole, 2);
    readOut.setText ("0.2 dB", true);
    EXPECT_EQ (repaints.whole, 3);
    EXPECT_EQ (readOut.getText(), "0.2 dB");
    EXPECT_TRUE (readOut.isDimmed());
}

TEST (KeySetters, RepaintOnlyOnChange)
{
    ql::ui::Key key ({ "bypass", { 608.0f, 132.0f, 278.0f, 70.0f }, { 610.0f, 134.0f, 260.0f, 62.0f }, "BYPASS", 19.14f, 0.049f, true }, {});
    key.setBounds (608, 132, 278, 70);
    auto& repaints = countRepaints (key);

    // A new key is neither on nor dimmed, so these two calls change nothing and must not repaint.
    key.setOn (false);
    key.setDimmed (false);
    EXPECT_EQ (repaints.whole, 0);
    key.setOn (true);
    key.setOn (true);
    key.setDimmed (true);
    key.setDimmed (true);
    // One repaint for on and one for dimmed; the repeated calls add none.
    EXPECT_EQ (repaints.whole, 2);
    EXPECT_EQ (repaints.partial, 0);
}
} // namespace
