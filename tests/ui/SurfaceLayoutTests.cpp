/*
 * Checks the Surface's child tree through a real processor and editor, first against a table of
 * rectangles and then against a table of key texts. expectLayout walks the children by index, so
 * it ties each table row to a z-order position, while findKey looks keys up by identifier and
 * ignores order. The fixture builds a new processor and editor for each test, so scale, parameters
 * and hints set in one do not reach the next. The hover test alone puts the editor on the desktop,
 * because it needs a window peer to feed mouse events through.
 */
#include "SurfaceFixture.h"
#include "WidgetPixels.h"
#include "helpers/WindowSystemErrors.h"

namespace quillon::test
{
namespace
{
    using SurfaceLayout = EditorFixture;

    // Selects the cast and the identity check that expectLayout makes for a child.
    enum class Kind
    {
        slot,
        key,
        knob,
        legend,
        readOut
    };

    // One row per child, and the row's index is the child's index. The fixture's accessors count
    // on the same order: knob (3) is child 12 + 3 * 3 = 21, the outputDb row. A child inserted in
    // the Surface therefore needs a row here and new offsets there.
    struct Placement
    {
        // For slot and readOut the name stays empty and only type and bounds are checked.
        Kind kind;
        const char* name; // key identifier, legend text or knob parameter
        juce::Rectangle<int> bounds;
    };

    // Bottom to top, as the Surface stacks its 27 children.
    const std::vector<Placement> placements {
        { Kind::slot, "", { 354, 32, 260, 50 } },
        { Kind::key, "prev", { 290, 16, 62, 82 } },
        { Kind::key, "next", { 616, 16, 62, 82 } },
        { Kind::key, "save", { 682, 23, 82, 70 } },
        { Kind::key, "load", { 766, 23, 82, 71 } },
        { Kind::key, "menu", { 850, 22, 86, 72 } },
        { Kind::key, "size75", { 940, 28, 58, 51 } },
        { Kind::key, "size100", { 998, 26, 56, 53 } },
        { Kind::key, "size125", { 1054, 26, 56, 53 } },
        { Kind::key, "size150", { 1110, 26, 64, 53 } },
        { Kind::key, "autogain", { 328, 131, 271, 71 } },
        { Kind::key, "bypass", { 608, 132, 278, 70 } },
        { Kind::knob, "drive", { 63, 260, 228, 226 } },
        { Kind::legend, "DRIVE", { 47, 227, 260, 22 } },
        { Kind::readOut, "", { 87, 502, 180, 46 } },
        { Kind::knob, "warmth", { 345, 260, 228, 226 } },
        { Kind::legend, "WARMTH", { 329, 227, 260, 22 } },
        { Kind::readOut, "", { 369, 502, 180, 46 } },
        { Kind::knob, "wowFlutter", { 627, 260, 228, 226 } },
        { Kind::legend, "WOW & FLUTTER", { 611, 227, 260, 22 } },
        { Kind::readOut, "", { 651, 502, 180, 46 } },
        { Kind::knob, "outputDb", { 909, 260, 228, 226 } },
        { Kind::legend, "OUTPUT", { 893, 227, 260, 22 } },
        { Kind::readOut, "", { 933, 502, 180, 46 } },
        { Kind::legend, "CHARACTER", { 510, 576, 180, 22 } },
        { Kind::key, "modern", { 286, 604, 314, 70 } },
        { Kind::key, "vintage", { 600, 604, 328, 70 } },
    };

    // What a key must carry, found by id, so the order of these rows is free. Hints are written
    // with a plain hyphen and pass through withDash before they are compared.
    struct KeyText
    {
        const char* id;
        const char* caption;
        bool latching;
        const char* hint;
    };

    // The en dash, built from its code point so that the source stays plain ASCII.
    const juce::String dash = juce::String::charToString ((juce::juce_wchar) 0x2013);

    const std::vector<KeyText> keyTexts {
        { "prev", "", false, "PROGRAM - one program back" },
        { "next", "", false, "PROGRAM - one program on" },
        { "save", "SAVE", false, "SAVE - writes these settings to your program folder" },
        { "load", "LOAD", false, "LOAD - opens a program file from anywhere on disk" },
        { "menu", "MENU", false, "MENU - program folder, factory state, version" },
        { "size75", "75", true, "WINDOW - the size of this window, 75 per cent" },
        { "size100", "100", true, "WINDOW - the size of this window, 100 per cent" },
        { "size125", "125", true, "WINDOW - the size of this window, 125 per cent" },
        { "size150", "150", true, "WINDOW - the size of this window, 150 per cent" },
        { "autogain", "AUTOGAIN", true, "AUTO GAIN - holds the loudness steady while you drive" },
        { "bypass", "BYPASS", true, "BYPASS - the dry signal, delayed to match the latency" },
        { "modern", "MODERN", true, "MODERN - a tight head bump, open highs, the least drift" },
        { "vintage", "VINTAGE", true, "VINTAGE - saturates earlier, deeper bump, darker at zero" },
    };

    // Replaces hyphens that have a space on both sides and leaves those inside a word alone.
    juce::String withDash (const char* text)
    {
        return juce::String (text).replace (" - ", " " + dash + " ");
    }

    // Works on direct children only. A failed ASSERT returns from this function, not from the
    // test, so the rows after it go unchecked while the caller carries on.
    void expectLayout (juce::Component& surface)
    {
        // Has to come first: getChildComponent returns null past the last child, and the loop
        // dereferences its result unchecked.
        ASSERT_EQ (surface.getNumChildComponents(), (int) placements.size());

        for (size_t i = 0; i < placements.size(); ++i)
        {
            const auto& expected = placements[i];
            auto* child = surface.getChildComponent ((int) i);
            SCOPED_TRACE (juce::String ((int) i) + " " + expected.name);

            // isVisible reads the component's own flag, so it can be true with no window open.
            EXPECT_TRUE (child->isVisible());
            EXPECT_EQ (child->getBounds(), expected.bounds);

            switch (expected.kind)
            {
                case Kind::slot:
                    EXPECT_NE (dynamic_cast<ql::ui::PresetSlot*> (child), nullptr);
                    break;
                case Kind::key:
                    ASSERT_NE (dynamic_cast<ql::ui::Key*> (child), nullptr);
                    EXPECT_EQ (dynamic_cast<ql::ui::Key*> (child)->getDesign().id, expected.name);
                    break;
                case Kind::knob:
                    ASSERT_NE (dynamic_cast<ql::ui::Knob*> (child), nullptr);
                    ASSERT_NE (dynamic_cast<ql::ui::Knob*> (child)->getParameter(), nullptr);
                    EXPECT_EQ (dynamic_cast<ql::ui::Knob*> (child)->getParameter()->getParameterID(), expected.name);
                    break;
                case Kind::legend:
                    ASSERT_NE (dynamic_cast<ql::ui::Legend*> (child), nullptr);
                    EXPECT_EQ (dynamic_cast<ql::ui::Legend*> (child)->getText(), expected.name);
                    break;
                case Kind::readOut:
                    EXPECT_NE (dynamic_cast<ql::ui::ValueText*> (child), nullptr);
                    break;
            }
        }
    }

    // Searches direct children and returns null when no key has the identifier, so callers test
    // the result before they use it.
    ql::ui::Key* findKey (juce::Component& surface, const juce::String& id)
    {
        for (auto* child : surface.getChildren())
            if (auto* key = dynamic_cast<ql::ui::Key*> (child))
                if (key->getDesign().id == id)
                    return key;

        return nullptr;
    }
} // namespace

TEST_F (SurfaceLayout, EveryChildSitsAtItsRectangleInZOrder)
{
    EXPECT_EQ (surface().getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));
    EXPECT_TRUE (surface().isOpaque());
    expectLayout (surface());
}

// The scale must not leak into the children's own rectangles: at 150 per cent the drive knob still
// has to report 228 by 226 at (63, 260). 100 comes last, so the way back from a larger size is
// covered too.
TEST_F (SurfaceLayout, ChildrenKeepTheirBoundsWhenTheWindowIsScaled)
{
    for (int percent : { 75, 125, 150, 100 })
    {
        surface().setUiScalePercent (percent);
        SCOPED_TRACE (percent);
        expectLayout (surface());
    }
}

// The overlays exist from the start but have no parent. One attached early would also upset the
// child count that expectLayout asserts.
TEST_F (SurfaceLayout, OverlaysStayOutsideTheTreeUntilOpened)
{
    EXPECT_EQ (surface().getFileOverlay().getParentComponent(), nullptr);
    EXPECT_EQ (surface().getInfoOverlay().getParentComponent(), nullptr);
    EXPECT_FALSE (surface().getFileOverlay().isVisible());
    EXPECT_FALSE (surface().getInfoOverlay().isVisible());
}

TEST_F (SurfaceLayout, KeysCarryTheirCaptionsLatchingAndHints)
{
    for (const auto& expected : keyTexts)
    {
        SCOPED_TRACE (expected.id);
        auto* key = findKey (surface(), expected.id);
        ASSERT_NE (key, nullptr);
        EXPECT_EQ (key->getDesign().caption, expected.caption);
        EXPECT_EQ (key->getDesign().latching, expected.latching);
        EXPECT_EQ (key->hint, withDash (expected.hint));
        // Tests only that the callbacks are set; the hover test below exercises the hint path
        // itself.
        EXPECT_TRUE ((bool) key->onHint);
        EXPECT_TRUE ((bool) key->onPressedChange);
    }

    EXPECT_EQ (programSlot().hint, withDash ("PROGRAM - the loaded program, click for the list"));
    EXPECT_EQ (knob (0).hint, withDash ("DRIVE - how hard the signal hits the tape, until the peaks flatten"));
    EXPECT_EQ (knob (3).hint, withDash ("OUTPUT - level trim after the tape stage, unless Auto Gain runs it"));
    EXPECT_EQ (ql::ui::Surface::hintSeparator(), " " + dash + " ");
}

TEST_F (SurfaceLayout, TheSizeKeyIncludesItsLedBar)
{
    // Both points lie in the lowest rows of their keys: size75 spans y 28 to 78, size150 y 26 to
    // 78. A key that ended above its LED bar would give the Surface here instead.
    EXPECT_EQ (surface().getComponentAt (960, 77), findKey (surface(), "size75"));
    EXPECT_EQ (surface().getComponentAt (1140, 78), findKey (surface(), "size150"));
}

// The mouse as the window reports it: JUCE finds the component under it and tells it of entries
// and exits. Positions are in the window's pixels.
TEST_F (SurfaceLayout, HoveringAKeyShowsItsHintOnce)
{
#if ! JUCE_WINDOWS
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
#endif

    const auto hint100 = withDash ("WINDOW - the size of this window, 100 per cent");
    const auto hint125 = withDash ("WINDOW - the size of this window, 125 per cent");
    const juce::Rectangle<int> strip { 280, 716, 720, 54 };

    // The second pass shows that hovering still finds the same keys in a scaled window.
    for (int percent : { 100, 150 })
    {
        SCOPED_TRACE (percent);
        surface().setUiScalePercent (percent);
        ignoreWindowSystemErrors();
        editor->addToDesktop (0);
        editor->setVisible (true);
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);

        // Counts run on through the whole pass: each entry or exit adds one repaint of the strip,
        // and moves within a key add none.
        auto& repaints = widget_test::countRepaints (surface());
        const auto scale = (float) percent / 100.0f;
        auto time = juce::Time::currentTimeMillis();
        const auto moveTo = [&] (float x, float y)
        {
            // Takes Surface units and scales them to window pixels: at 150 per cent (1020, 150) is
            // sent as (1530, 225). The empty modifiers mean no button is down, so this is a move
            // and not a drag.
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, juce::Point<float> (x, y) * scale, {}, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++time);
        };

        moveTo (1020.0f, 150.0f); // the plate
        EXPECT_TRUE (surface().getHintText().isEmpty());
        EXPECT_EQ (repaints.count (strip), 0);

        moveTo (1026.0f, 40.0f); // onto the 100 key
        EXPECT_EQ (surface().getHintText(), hint100);
        moveTo (1030.0f, 60.0f); // about on it
        moveTo (1012.0f, 77.0f); // its LED bar is part of it
        EXPECT_EQ (surface().getHintText(), hint100);
        EXPECT_EQ (repaints.count (strip), 1);

        moveTo (1020.0f, 150.0f); // off: the status line returns
        EXPECT_TRUE (surface().getHintText().isEmpty());
        EXPECT_EQ (repaints.count (strip), 2);

        moveTo (1026.0f, 40.0f); // the second hover
        EXPECT_EQ (surface().getHintText(), hint100);
        EXPECT_EQ (repaints.count (strip), 3);

        moveTo (1080.0f, 40.0f); // straight onto the 125 key: out of one, into the next
        EXPECT_EQ (surface().getHintText(), hint125);
        // Two more than before: one for clearing the 100 hint, one for showing the 125 hint.
        EXPECT_EQ (repaints.count (strip), 5);

        // Leaves the 125 key, so that the next pass starts with nothing hovered and its first
        // count can be 0.
        moveTo (1020.0f, 150.0f);
        // The component owns its cached image and deletes it here, so repaints is not read after
        // this line.
        surface().setCachedComponentImage (nullptr);
        editor->removeFromDesktop();
    }
}

TEST_F (SurfaceLayout, TheOutputKnobReadOutGoesOnlyToTheLastReadOut)
{
    std::array<juce::String, 4> before;

    for (int i = 0; i < 4; ++i)
        before[(size_t) i] = valueText (i).getText();

    setFromHost ("outputDb", -6.0f);
    surface().tick();

    // Needed beside the next check, which a read-out that already contained 6.0 would pass without
    // any update.
    EXPECT_NE (valueText (3).getText(), before[3]);
    EXPECT_TRUE (valueText (3).getText().contains ("6.0"));

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (valueText (i).getText(), before[(size_t) i]);
}

TEST_F (SurfaceLayout, ASecondEditorBuildsTheSameSurface)
{
    // The old editor goes first because openEditor calls createEditor before its own reset drops
    // the previous pointer; without this line two editors would exist at once.
    editor.reset();
    openEditor();
    expectLayout (surface());
}
} // namespace quillon::test
