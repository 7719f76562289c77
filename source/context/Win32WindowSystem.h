#pragma once

#include "context/WindowSystem.h"

#include <juce_core/juce_core.h>

namespace orvanta::context
{
/** The focus questions answered by Win32. A plug-in editor inside a host is a WS_CHILD window of one
    of the host's windows; the host's window to give the focus back to is the root window above it
    (GetAncestor with GA_ROOT). The keyboard focus asked about is that of the calling thread, which
    is the message thread that owns the editor's window. Built on Windows only.
*/
class Win32WindowSystem : public WindowSystem
{
public:
    Win32WindowSystem() = default;

    bool isWindow (NativeWindow window) override;
    bool isEmbedded (NativeWindow window) override;
    NativeWindow getFocusedWindow() override;
    bool isInside (NativeWindow window, NativeWindow ancestor) override;
    NativeWindow getRootWindow (NativeWindow window) override;
    void focusWindow (NativeWindow window) override;

private:
    JUCE_DECLARE_NON_COPYABLE (Win32WindowSystem)
};
} // namespace orvanta::context
