/*
 * Exercises InfoOverlay as a layer over an editor: its initial state, layout, closing, painting
 * and keyboard focus. The fixture fills in the texts, has coverComponent lay the overlay over the
 * editor's surface and brings it to the front before each of its tests. Closing hides the overlay
 * but leaves it a child of the editor with its title kept, so it can be shown again. The desktop
 * test uses a real window, because keyboard focus needs one, and is skipped where there is no
 * display.
 */
#include "ContextTestSupport.h"
#include "context/InfoOverlay.h"
#include "context/OverlayPlacement.h"

#include <gtest/gtest.h>

namespace
{
using orvanta::context::InfoOverlay;
using orvanta::context::testing::KitEditor;
using orvanta::context::testing::pumpMessages;

struct ShownInfoOverlay : public ::testing::Test
{
    void SetUp() override
    {
        overlay.title = "About";
        overlay.body = "Line one\nLine two";
        orvanta::context::coverComponent (overlay, editor.surface);
        overlay.toFront (true);
    }

    // Messages queued by a test run here, while the editor and the overlay still exist; the
    // fixture's members are destroyed only after TearDown.
    void TearDown() override { pumpMessages(); }

    // Declared before the overlay and therefore destroyed after it, so the overlay leaves a parent
    // that is still alive.
    KitEditor editor;
    InfoOverlay overlay;
};

TEST (InfoOverlayConstruction, StartsHiddenWithItsCloseButton)
{
    InfoOverlay overlay;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.title.isEmpty());
    EXPECT_TRUE (overlay.body.isEmpty());
    EXPECT_EQ (overlay.closeButton.getButtonText(), "CLOSE");
    EXPECT_EQ (overlay.closeButton.getName(), "CLOSE");
    EXPECT_EQ (overlay.closeButton.getParentComponent(), &overlay);
    EXPECT_TRUE (overlay.closeButton.isVisible());
}

TEST_F (ShownInfoOverlay, LaysItsPanelOutInTheDesignSpace)
{
    EXPECT_EQ (overlay.getParentComponent(), &editor);
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));
    // The panel is centred: (1200 - 656) / 2 = 272 and (800 - 560) / 2 = 120. Title and body are
    // inset by 40 at each side, giving x = 312 and a width of 576. The button ends at 744 + 144 =
    // 888, the same right edge as the text.
    EXPECT_EQ (overlay.getPanelArea(), juce::Rectangle<int> (272, 120, 656, 560));
    EXPECT_EQ (overlay.getTitleArea(), juce::Rectangle<int> (312, 158, 576, 40));
    EXPECT_EQ (overlay.getBodyArea(), juce::Rectangle<int> (312, 220, 576, 356));
    EXPECT_EQ (overlay.closeButton.getBounds(), juce::Rectangle<int> (744, 604, 144, 56));
}

TEST_F (ShownInfoOverlay, OnlyPlainEscapeCloses)
{
    using juce::KeyPress;
    using juce::ModifierKeys;

    for (auto modifier : { ModifierKeys::shiftModifier, ModifierKeys::ctrlModifier, ModifierKeys::altModifier })
    {
        // Returning false leaves the key unconsumed, so JUCE offers it to the parent component
        // next.
        EXPECT_FALSE (overlay.keyPressed (KeyPress (KeyPress::escapeKey, ModifierKeys (modifier), 0)));
        EXPECT_TRUE (overlay.isVisible());
    }

    EXPECT_FALSE (overlay.keyPressed (KeyPress (KeyPress::returnKey)));
    EXPECT_TRUE (overlay.isVisible());

    EXPECT_TRUE (overlay.keyPressed (KeyPress (KeyPress::escapeKey)));
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getParentComponent(), &editor);
    EXPECT_EQ (overlay.title, "About");
}

TEST_F (ShownInfoOverlay, CloseButtonHidesItButKeepsItInTheEditor)
{
    // Calling the handler directly acts at once, whereas triggerClick would need the message loop
    // to run.
    overlay.closeButton.onClick();
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getParentComponent(), &editor);
}

TEST_F (ShownInfoOverlay, DimsTheTargetAndDrawsThePanel)
{
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);

    // The backdrop is black at alpha 0x8C over nothing: a translucent black.
    EXPECT_EQ (image.getPixelAt (100, 100).getAlpha(), 0x8C);
    // Inside the panel: the opaque panel image.
    EXPECT_EQ (image.getPixelAt (600, 400).getAlpha(), 255);
}

TEST (InfoOverlayWithoutKit, PaintsHarmlesslyUnderAnotherLookAndFeel)
{
    KitEditor plainEditor (false);
    InfoOverlay overlay;
    overlay.title = "About";
    overlay.body = "Text";
    orvanta::context::coverComponent (overlay, plainEditor.surface);

    const auto image = plainEditor.createComponentSnapshot (plainEditor.getLocalBounds(), true, 1.0f);
    // The point lies left of and above the panel, which starts at (272, 120), so this checks the
    // backdrop, which must not depend on the kit's look-and-feel.
    EXPECT_EQ (image.getPixelAt (100, 100).getAlpha(), 0x8C);
}
} // namespace

namespace
{
TEST (InfoOverlayOnDesktop, EscapeFromTheFocusedCloseButtonClosesAndDropsTheFocus)
{
    if (! orvanta::context::testing::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    // Declared first so that the lock is released last, after the overlay and the editor have been
    // destroyed.
    const orvanta::context::testing::DisplayLock displayLock;
    KitEditor editor;
    InfoOverlay overlay;
    orvanta::context::testing::showOnDesktop (editor);

    orvanta::context::coverComponent (overlay, editor.surface);
    overlay.toFront (true);
    overlay.closeButton.grabKeyboardFocus();
    ASSERT_TRUE (overlay.closeButton.hasKeyboardFocus (false));

    // Keys sent through the peer start at the focused component and climb through its parents. The
    // close button does not take Escape, so it reaches the overlay's keyPressed.
    editor.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (overlay.isVisible());

    editor.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (overlay.isVisible());
    // Passing true includes child components: neither the editor nor anything inside it may keep
    // the focus after closing.
    EXPECT_FALSE (editor.hasKeyboardFocus (true));

    pumpMessages();
    editor.removeFromDesktop();
}
} // namespace
