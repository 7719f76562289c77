/*
 * Exercises laying an overlay over a component and giving the keyboard back to the host when the
 * overlay is done. coverComponent is checked on plain component trees without a window.
 * releaseKeyboardFocusToHost works in two steps: JUCE's own focus is dropped inside the call,
 * while the native focus is moved by a posted call that runs when messages are pumped. The tests
 * therefore change things between the call and pumpMessages to see what the posted part does. Most
 * focus tests use a fake window system that records requests; the last two ask the real one.
 */
#include "ContextTestSupport.h"
#include "FakeWindowSystem.h"
#include "context/OverlayPlacement.h"
#include "context/WindowSystem.h"

#include <gtest/gtest.h>

namespace
{
using namespace orvanta::context;
using orvanta::context::testing::FakeWindowSystem;
using orvanta::context::testing::pumpMessages;

TEST (CoverComponent, TakesTheTargetsSizeAndTransformAtTheParentsOrigin)
{
    juce::Component parent, target, overlay;
    parent.setSize (900, 600);
    parent.addAndMakeVisible (target);
    target.setBounds (30, 40, 1200, 800);
    target.setTransform (juce::AffineTransform::scale (0.75f));

    coverComponent (overlay, target);

    EXPECT_EQ (overlay.getParentComponent(), &parent);
    EXPECT_TRUE (overlay.isVisible());
    // The target's position (30, 40) is not copied, only its size and transform. At a scale of
    // 0.75 the 1200 by 800 overlay shows as 900 by 600, which is the whole parent.
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));
    EXPECT_EQ (overlay.getTransform(), juce::AffineTransform::scale (0.75f));
    // JUCE paints children in index order, so the last index is the front.
    EXPECT_EQ (parent.getIndexOfChildComponent (&overlay), parent.getNumChildComponents() - 1);
}

TEST (CoverComponent, TargetWithoutParentHostsTheOverlayItself)
{
    juce::Component target, overlay;
    target.setSize (200, 100);

    coverComponent (overlay, target);

    EXPECT_EQ (overlay.getParentComponent(), &target);
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
    // As a child of the target the overlay already follows the target's transform; a copy of it
    // would apply twice.
    EXPECT_TRUE (overlay.getTransform().isIdentity());
}

TEST (CoverComponent, AnOverlayAlreadyShownKeepsItsPlaceInTheChildOrder)
{
    juce::Component parent, target, overlay, later;
    parent.addAndMakeVisible (target);
    target.setSize (100, 100);
    coverComponent (overlay, target);
    parent.addAndMakeVisible (later);

    // Covering again, as after a resize, must not raise the overlay above a component added since.
    coverComponent (overlay, target);
    EXPECT_LT (parent.getIndexOfChildComponent (&overlay), parent.getIndexOfChildComponent (&later));

    // An explicit toFront still raises it; false leaves the keyboard focus where it is.
    overlay.toFront (false);
    EXPECT_GT (parent.getIndexOfChildComponent (&overlay), parent.getIndexOfChildComponent (&later));
}

TEST (ReleaseKeyboardFocus, WithoutAnEditorWindowAsksTheWindowSystemNothing)
{
    // The editor deleted before the posted call runs, or still there but without a window.
    for (const auto deleteEditorFirst : { true, false })
    {
        auto windows = std::make_shared<FakeWindowSystem>();
        auto editor = std::make_unique<juce::Component>();
        juce::Component overlay;
        editor->addAndMakeVisible (overlay);

        releaseKeyboardFocusToHost (overlay, windows);
        // The posted call is already in the queue here, so it has to notice that the editor has
        // gone.
        if (deleteEditorFirst)
            editor.reset();
        pumpMessages();

        EXPECT_EQ (windows->questionsAsked, 0) << deleteEditorFirst;
        EXPECT_TRUE (windows->focusChanges.empty()) << deleteEditorFirst;
    }
}

//==============================================================================
// On a real desktop (Xvfb in CI): an editor window on the desktop, with the overlay holding
// JUCE's keyboard focus.
struct DesktopEditor : public ::testing::Test
{
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is not run, so the tests can rely on a
        // display.
        if (! orvanta::context::testing::hasDisplay())
            GTEST_SKIP() << "needs a display (run under xvfb-run)";

        displayLock = std::make_unique<orvanta::context::testing::DisplayLock>();
        editor.setSize (400, 300);
        overlay.setWantsKeyboardFocus (true);
        other.setWantsKeyboardFocus (true);
        editor.addAndMakeVisible (other);
        // Added after the other component, so the overlay lies in front of it.
        editor.addAndMakeVisible (overlay);
        overlay.setBounds (0, 0, 400, 300);
    }

    // A null parent gives a top-level window, a native handle an embedded one. The focus is
    // grabbed after the window is shown, because a component that is not showing cannot take it,
    // and the pump gives the native focus time to arrive.
    void show (void* parentWindow = nullptr)
    {
        orvanta::context::testing::showOnDesktop (editor, parentWindow);
        overlay.grabKeyboardFocus();
        pumpMessages (50);
    }

    // The editor has a peer only while it is on the desktop, so show() must come first.
    NativeWindow editorWindow() const
    {
        return reinterpret_cast<NativeWindow> (editor.getPeer()->getNativeHandle());
    }

    // Declared before the components, so it is destroyed after them.
    std::unique_ptr<orvanta::context::testing::DisplayLock> displayLock;
    juce::Component editor, overlay, other;
};

TEST_F (DesktopEditor, DropsJuceFocusAtOnceAndHandsTheWindowFocusBack)
{
    show();
    ASSERT_TRUE (overlay.hasKeyboardFocus (true));

    auto windows = std::make_shared<FakeWindowSystem>();
    windows->addWindow (1, 0, false);
    windows->addWindow (editorWindow(), 1, true);
    windows->focused = editorWindow();

    // The checks on either side of the pump separate the two steps: no native change yet after the
    // call, and one change, to window 1, once messages have run.
    releaseKeyboardFocusToHost (overlay, windows);
    EXPECT_FALSE (editor.hasKeyboardFocus (true));
    EXPECT_TRUE (windows->focusChanges.empty());

    pumpMessages();
    EXPECT_EQ (windows->focusChanges, std::vector<NativeWindow> { 1 });
}

TEST_F (DesktopEditor, FocusTakenBackBeforeTheCallRunsStaysPut)
{
    show();

    auto windows = std::make_shared<FakeWindowSystem>();
    windows->addWindow (1, 0, false);
    windows->addWindow (editorWindow(), 1, true);
    windows->focused = editorWindow();

    releaseKeyboardFocusToHost (overlay, windows);
    // The posted call finds JUCE's focus inside the editor again and must leave the native focus
    // alone.
    other.grabKeyboardFocus();
    pumpMessages();

    EXPECT_TRUE (other.hasKeyboardFocus (false));
    EXPECT_TRUE (windows->focusChanges.empty());
}

TEST_F (DesktopEditor, FocusElsewhereInTheEditorIsLeftAlone)
{
    show();
    other.grabKeyboardFocus();

    // The overlay does not hold the focus here, so releasing it must not take the focus from
    // another component.
    releaseKeyboardFocusToHost (overlay, std::make_shared<FakeWindowSystem>());
    EXPECT_TRUE (other.hasKeyboardFocus (false));
}

// The native window system's own questions, asked of real windows (X11, or Win32 on Windows).
TEST_F (DesktopEditor, TopLevelEditorWindowIsNotEmbedded)
{
    show();
    NativeWindowSystem native;

    EXPECT_TRUE (native.isWindow (editorWindow()));
    EXPECT_FALSE (native.isEmbedded (editorWindow()));
    EXPECT_FALSE (native.isWindow (0));
}

TEST_F (DesktopEditor, EmbeddedEditorHandsTheFocusToTheHostWindow)
{
    juce::Component hostWindow;
    hostWindow.setSize (600, 400);
    orvanta::context::testing::showOnDesktop (hostWindow);

    const auto hostHandle = reinterpret_cast<NativeWindow> (hostWindow.getPeer()->getNativeHandle());
    show (hostWindow.getPeer()->getNativeHandle());

    NativeWindowSystem native;
    ASSERT_TRUE (native.isEmbedded (editorWindow()));
    EXPECT_FALSE (native.isEmbedded (hostHandle));
    EXPECT_EQ (native.getRootWindow (editorWindow()), hostHandle);
    EXPECT_TRUE (native.isInside (editorWindow(), hostHandle));
    EXPECT_FALSE (native.isInside (hostHandle, editorWindow()));

    // JUCE gives an embedded window the keyboard through a window of its own inside it.
    const auto focused = native.getFocusedWindow();
    ASSERT_TRUE (focused == editorWindow() || native.isInside (focused, editorWindow()));

    // Without a window system argument the call works on the real windows.
    releaseKeyboardFocusToHost (overlay);
    pumpMessages (100);

    EXPECT_EQ (native.getFocusedWindow(), hostHandle);
    EXPECT_FALSE (editor.hasKeyboardFocus (true));

    // The host window is a local and goes before the fixture's editor. Taking the editor off the
    // desktop first keeps its native window from being destroyed along with its parent while JUCE
    // still uses it.
    editor.removeFromDesktop();
    pumpMessages();
}
} // namespace
