#pragma once

#include "context/WindowSystem.h"

namespace orvanta::context
{
/** What the deferred part of the focus hand-back found, in the order the questions are asked. */
enum class FocusHandBackOutcome
{
    editorGone, // the top-level component was deleted meanwhile
    focusBackInEditor, // a component of the editor took JUCE's keyboard focus again
    noWindow, // the editor has no window peer
    notAWindow, // the native handle no longer names a window
    notEmbedded, // the editor's window is a top-level window: nothing to hand back
    focusElsewhere, // the window system's focus is already outside the editor's window
    noRootWindow, // there is no host window above the editor's window
    handedBack // the focus was moved to the host's window
};

/** What the deferred part knows of the editor when it runs. */
struct EditorFocusState
{
    bool editorExists = false;
    bool editorHasKeyboardFocus = false;
    NativeWindow window = 0; // the editor's native window; 0 when it has no peer
};

/** Decides, and when all tests pass moves, the window system's keyboard focus. */
FocusHandBackOutcome handFocusBackToHost (const EditorFocusState& editor, WindowSystem& windows);
} // namespace orvanta::context
