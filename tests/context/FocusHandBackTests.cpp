/*
 * Runs handFocusBackToHost against a fake window system, so that no real window or display is
 * needed. The table test builds a fresh desktop for each row, makes one call, then compares the
 * returned outcome and the window left with the focus. The other tests cover a window with no root
 * above it and the order of the checks. The fake carries the evidence from call to assertion: the
 * focused window, the focus changes made and the number of questions asked.
 */
#include "FakeWindowSystem.h"
#include "context/FocusHandBack.h"

#include <gtest/gtest.h>

namespace
{
using orvanta::context::EditorFocusState;
using orvanta::context::FocusHandBackOutcome;
using orvanta::context::handFocusBackToHost;
using orvanta::context::NativeWindow;
using orvanta::context::testing::FakeWindowSystem;

// A host window (1) holding a container (2) in which the editor's window (3) is embedded; the
// editor's window has a child of its own (4). A second application's window is 9. A stand-alone
// editor window (5) is top-level.
constexpr NativeWindow host = 1, container = 2, editorWindow = 3, editorChild = 4, standalone = 5, otherApp = 9,
                       gone = 77;

// Each window is added after its parent; parent 0 means none, and the last argument is true for an
// embedded window. The handle `gone` is not added, which is what makes it a handle without a
// window.
FakeWindowSystem makeDesktop (NativeWindow focused)
{
    FakeWindowSystem windows;
    windows.addWindow (host, 0, false);
    windows.addWindow (container, host, true);
    windows.addWindow (editorWindow, container, true);
    windows.addWindow (editorChild, editorWindow, true);
    windows.addWindow (standalone, 0, false);
    windows.addWindow (otherApp, 0, false);
    windows.focused = focused;
    return windows;
}

struct Case
{
    const char* name;
    // In order: whether the editor still exists, whether a control of it holds the focus, and its
    // window handle, with 0 for none.
    EditorFocusState editor;
    NativeWindow focused;
    FocusHandBackOutcome outcome;
    NativeWindow focusAfterwards;
};

TEST (FocusHandBack, Decisions)
{
    // Only the handedBack rows move the focus. With the focus on 4, the window lies below 3, and
    // the walk up from 3 by way of 2 ends at root 1, which receives it. In the other rows
    // focusAfterwards equals focused.
    const Case cases[] = {
        { "focus on the embedded window goes to the host", { true, false, editorWindow }, editorWindow, FocusHandBackOutcome::handedBack, host },
        { "focus inside the embedded window goes to the host", { true, false, editorWindow }, editorChild, FocusHandBackOutcome::handedBack, host },
        { "editor deleted before the call ran", { false, false, editorWindow }, editorWindow, FocusHandBackOutcome::editorGone, editorWindow },
        { "a control of the editor took the focus again", { true, true, editorWindow }, editorWindow, FocusHandBackOutcome::focusBackInEditor, editorWindow },
        { "editor without a window", { true, false, 0 }, editorWindow, FocusHandBackOutcome::noWindow, editorWindow },
        { "handle no longer a window", { true, false, gone }, editorWindow, FocusHandBackOutcome::notAWindow, editorWindow },
        { "top-level editor window keeps the focus", { true, false, standalone }, standalone, FocusHandBackOutcome::notEmbedded, standalone },
        { "focus already in another application", { true, false, editorWindow }, otherApp, FocusHandBackOutcome::focusElsewhere, otherApp },
        { "focus on the host already", { true, false, editorWindow }, host, FocusHandBackOutcome::focusElsewhere, host },
        { "nobody has the focus", { true, false, editorWindow }, 0, FocusHandBackOutcome::focusElsewhere, 0 },
    };

    for (const auto& c : cases)
    {
        auto windows = makeDesktop (c.focused);
        EXPECT_EQ (handFocusBackToHost (c.editor, windows), c.outcome) << c.name;
        EXPECT_EQ (windows.focused, c.focusAfterwards) << c.name;
        // Setting the focus on the container first and then on the host would end on the right
        // window, but count as two changes.
        EXPECT_LE (windows.focusChanges.size(), 1u) << c.name;
    }
}

TEST (FocusHandBack, NoRootAboveTheWindowMovesNothing)
{
    // Embedded, focused, but the window system finds no window above it.
    FakeWindowSystem windows;
    // Parent 0 together with the embedded flag gets past the notEmbedded check, so the call
    // reaches the search for a root.
    windows.addWindow (editorWindow, 0, true);
    windows.focused = editorWindow;

    EXPECT_EQ (handFocusBackToHost ({ true, false, editorWindow }, windows), FocusHandBackOutcome::noRootWindow);
    EXPECT_TRUE (windows.focusChanges.empty());
}

TEST (FocusHandBack, AsksTheWindowSystemNothingOnceTheEditorIsGone)
{
    auto windows = makeDesktop (editorWindow);
    handFocusBackToHost ({ false, false, editorWindow }, windows);
    // Zero questions means the editor flag is checked before the handle is used for anything.
    EXPECT_EQ (windows.questionsAsked, 0);
}
} // namespace
