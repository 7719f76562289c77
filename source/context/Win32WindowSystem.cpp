#include "context/WindowSystem.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS

#include <windows.h>

// The focus questions answered by Win32. A plug-in editor inside a host is a WS_CHILD window of one
// of the host's windows; the host's window to give the focus back to is the root window above it
// (GetAncestor with GA_ROOT). The keyboard focus asked about is that of the calling thread, which is
// the message thread that owns the editor's window.

namespace orvanta::context
{
namespace
{
    HWND toHwnd (NativeWindow window) { return reinterpret_cast<HWND> (window); }

    NativeWindow fromHwnd (HWND window) { return reinterpret_cast<NativeWindow> (window); }
} // namespace

bool NativeWindowSystem::isWindow (NativeWindow window)
{
    return window != 0 && IsWindow (toHwnd (window)) != FALSE;
}

bool NativeWindowSystem::isEmbedded (NativeWindow window)
{
    if (window == 0)
        return false;

    const auto style = GetWindowLongPtrW (toHwnd (window), GWL_STYLE);
    return (style & WS_CHILD) != 0;
}

NativeWindow NativeWindowSystem::getFocusedWindow() { return fromHwnd (GetFocus()); }

bool NativeWindowSystem::isInside (NativeWindow window, NativeWindow ancestor)
{
    if (window == 0 || ancestor == 0)
        return false;

    return IsChild (toHwnd (ancestor), toHwnd (window)) != FALSE;
}

NativeWindow NativeWindowSystem::getRootWindow (NativeWindow window)
{
    if (window == 0)
        return 0;

    return fromHwnd (GetAncestor (toHwnd (window), GA_ROOT));
}

void NativeWindowSystem::focusWindow (NativeWindow window)
{
    // The previous focus that SetFocus returns is of no use here, and a failure leaves the focus
    // where it was.
    if (window != 0)
        SetFocus (toHwnd (window));
}
} // namespace orvanta::context

#endif
