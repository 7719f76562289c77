#include "context/Win32WindowSystem.h"

#if JUCE_WINDOWS

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace orvanta::context
{
namespace
{
    HWND toHwnd (NativeWindow window) { return reinterpret_cast<HWND> (window); }

    NativeWindow fromHwnd (HWND window) { return reinterpret_cast<NativeWindow> (window); }
} // namespace

bool Win32WindowSystem::isWindow (NativeWindow window)
{
    return window != 0 && IsWindow (toHwnd (window)) != FALSE;
}

bool Win32WindowSystem::isEmbedded (NativeWindow window)
{
    if (window == 0)
        return false;

    const auto style = GetWindowLongPtrW (toHwnd (window), GWL_STYLE);
    return (style & WS_CHILD) != 0;
}

NativeWindow Win32WindowSystem::getFocusedWindow() { return fromHwnd (GetFocus()); }

bool Win32WindowSystem::isInside (NativeWindow window, NativeWindow ancestor)
{
    if (window == 0 || ancestor == 0)
        return false;

    return IsChild (toHwnd (ancestor), toHwnd (window)) != FALSE;
}

NativeWindow Win32WindowSystem::getRootWindow (NativeWindow window)
{
    if (window == 0)
        return 0;

    return fromHwnd (GetAncestor (toHwnd (window), GA_ROOT));
}

void Win32WindowSystem::focusWindow (NativeWindow window)
{
    // The previous focus that SetFocus returns is of no use here, and a failure leaves the focus
    // where it was.
    if (window != 0)
        SetFocus (toHwnd (window));
}

std::shared_ptr<WindowSystem> createNativeWindowSystem() { return std::make_shared<Win32WindowSystem>(); }
} // namespace orvanta::context

#endif
