#pragma once

#include <cstdint>
#include <memory>

namespace orvanta::context
{
/** A native window handle as the window system knows it; 0 is no window. */
using NativeWindow = std::uintptr_t;

/** The few window-system questions the focus hand-back asks. The desktop's own implementation is
    NativeWindowSystem; tests use a fake.
*/
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    /** True while the handle still names a window. */
    virtual bool isWindow (NativeWindow window) = 0;

    /** True when the window is embedded in another application window rather than being a
        top-level window of its own. */
    virtual bool isEmbedded (NativeWindow window) = 0;

    /** The window that holds the keyboard focus, or 0. */
    virtual NativeWindow getFocusedWindow() = 0;

    /** True when `window` lies somewhere inside `ancestor` (not the ancestor itself). */
    virtual bool isInside (NativeWindow window, NativeWindow ancestor) = 0;

    /** The top-level application window that contains the window, or 0. */
    virtual NativeWindow getRootWindow (NativeWindow window) = 0;

    /** Moves the keyboard focus to the window; failures are not reported. */
    virtual void focusWindow (NativeWindow window) = 0;
};

/** The window system of the desktop the program runs on: X11 on Linux (X11WindowSystem.cpp), Win32
    on Windows (Win32WindowSystem.cpp). Elsewhere it answers as if there were no windows, so the
    hand-back does nothing.
*/
class NativeWindowSystem : public WindowSystem
{
public:
    NativeWindowSystem() = default;
    NativeWindowSystem (const NativeWindowSystem&) = delete;
    NativeWindowSystem& operator= (const NativeWindowSystem&) = delete;

    bool isWindow (NativeWindow window) override;
    bool isEmbedded (NativeWindow window) override;
    NativeWindow getFocusedWindow() override;
    bool isInside (NativeWindow window, NativeWindow ancestor) override;
    NativeWindow getRootWindow (NativeWindow window) override;
    void focusWindow (NativeWindow window) override;
};

inline std::shared_ptr<WindowSystem> createNativeWindowSystem() { return std::make_shared<NativeWindowSystem>(); }
} // namespace orvanta::context
