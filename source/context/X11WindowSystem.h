#pragma once

#include "context/WindowSystem.h"

#include <juce_core/juce_core.h>

namespace orvanta::context
{
/** The focus questions answered by the X server that JUCE's windows live on. An editor embedded in
    a host has its window reparented into one of the host's windows; the host's window to give the
    focus back to is the nearest window above it that the window manager manages (it carries
    WM_STATE), or the topmost window below the screen's root when there is no window manager.
*/
class X11WindowSystem : public WindowSystem
{
public:
    X11WindowSystem() = default;

    bool isWindow (NativeWindow window) override;
    bool isEmbedded (NativeWindow window) override;
    NativeWindow getFocusedWindow() override;
    bool isInside (NativeWindow window, NativeWindow ancestor) override;
    NativeWindow getRootWindow (NativeWindow window) override;
    void focusWindow (NativeWindow window) override;

private:
    JUCE_DECLARE_NON_COPYABLE (X11WindowSystem)
};
} // namespace orvanta::context
