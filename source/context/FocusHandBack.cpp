#include "context/FocusHandBack.h"

namespace orvanta::context
{
FocusHandBackOutcome handFocusBackToHost (const EditorFocusState& editor, WindowSystem& windows)
{
    if (! editor.editorExists)
        return FocusHandBackOutcome::editorGone;

    // The user may have clicked a control of the editor since the overlay closed; the focus is
    // wanted there then.
    if (editor.editorHasKeyboardFocus)
        return FocusHandBackOutcome::focusBackInEditor;

    if (editor.window == 0)
        return FocusHandBackOutcome::noWindow;

    if (! windows.isWindow (editor.window))
        return FocusHandBackOutcome::notAWindow;

    if (! windows.isEmbedded (editor.window))
        return FocusHandBackOutcome::notEmbedded;

    const auto focused = windows.getFocusedWindow();

    if (focused == 0 || (focused != editor.window && ! windows.isInside (focused, editor.window)))
        return FocusHandBackOutcome::focusElsewhere;

    const auto root = windows.getRootWindow (editor.window);

    if (root == 0 || root == editor.window)
        return FocusHandBackOutcome::noRootWindow;

    windows.focusWindow (root);
    return FocusHandBackOutcome::handedBack;
}
} // namespace orvanta::context
