// Xlib's declarations come through JUCE's own X11 support, which loads libX11 at run time; the
// definition must come before the first include of the module header in this file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "context/WindowSystem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD

// The focus questions answered by the X server that JUCE's windows live on. An editor embedded in a
// host has its window reparented into one of the host's windows; the host's window to give the
// focus back to is the nearest window above it that the window manager manages (it carries
// WM_STATE), or the topmost window below the screen's root when there is no window manager.

namespace orvanta::context
{
namespace
{
    // Deeper than any real window tree; it only keeps a broken server reply from looping forever.
    constexpr int maximumDepth = 64;

    ::Display* display()
    {
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
            return windowSystem->getDisplay();

        return nullptr;
    }

    ::Window toX (NativeWindow window) { return static_cast<::Window> (window); }

    int ignoreXError (::Display*, XErrorEvent*) { return 0; }

    // A window may vanish between two questions. Inside a plug-in JUCE installs no X error handler,
    // and Xlib's default one ends the process, so the host's handler is set aside while we ask.
    struct ScopedXLockAndErrorTrap
    {
        explicit ScopedXLockAndErrorTrap (::Display* d)
            : display (d)
        {
            auto* x = juce::X11Symbols::getInstance();
            x->xSync (display, False);
            previous = x->xSetErrorHandler (ignoreXError);
        }

        ~ScopedXLockAndErrorTrap()
        {
            auto* x = juce::X11Symbols::getInstance();
            x->xSync (display, False);
            x->xSetErrorHandler (previous);
        }

        juce::XWindowSystemUtilities::ScopedXLock lock;
        ::Display* display;
        XErrorHandler previous = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedXLockAndErrorTrap)
    };

    struct TreePosition
    {
        ::Window root = 0;
        ::Window parent = 0;
    };

    bool queryTree (::Display* d, ::Window window, TreePosition& position)
    {
        ::Window* children = nullptr;
        unsigned int numChildren = 0;
        auto* x = juce::X11Symbols::getInstance();

        if (x->xQueryTree (d, window, &position.root, &position.parent, &children, &numChildren) == 0)
            return false;

        if (children != nullptr)
            x->xFree (children);

        return true;
    }

    bool isManagedByWindowManager (::Display* d, ::Window window)
    {
        auto* x = juce::X11Symbols::getInstance();
        const auto wmState = x->xInternAtom (d, "WM_STATE", True);

        if (wmState == None)
            return false;

        Atom actualType = None;
        int actualFormat = 0;
        unsigned long numItems = 0, bytesLeft = 0;
        unsigned char* data = nullptr;

        const auto status = x->xGetWindowProperty (d, window, wmState, 0, 0, False, AnyPropertyType, &actualType, &actualFormat, &numItems, &bytesLeft, &data);
        if (data != nullptr)
            x->xFree (data);

        return status == Success && actualType != None;
    }
} // namespace

bool NativeWindowSystem::isWindow (NativeWindow window)
{
    auto* d = display();

    if (d == nullptr || window == 0)
        return false;

    ScopedXLockAndErrorTrap trap (d);
    XWindowAttributes attributes {};
    return juce::X11Symbols::getInstance()->xGetWindowAttributes (d, toX (window), &attributes) != 0;
}

bool NativeWindowSystem::isEmbedded (NativeWindow window)
{
    auto* d = display();

    if (d == nullptr || window == 0)
        return false;

    ScopedXLockAndErrorTrap trap (d);
    TreePosition position;

    if (! queryTree (d, toX (window), position))
        return false;

    // A window manager reparents top-level windows into its frames too; those windows carry
    // WM_STATE, an editor's window inside a host does not.
    return position.parent != 0 && position.parent != position.root && ! isManagedByWindowManager (d, toX (window));
}

NativeWindow NativeWindowSystem::getFocusedWindow()
{
    auto* d = display();

    if (d == nullptr)
        return 0;

    ScopedXLockAndErrorTrap trap (d);
    ::Window focused = None;
    int revertTo = 0;
    juce::X11Symbols::getInstance()->xGetInputFocus (d, &focused, &revertTo);

    // None and PointerRoot name no window.
    if (focused == None || focused == PointerRoot)
        return 0;

    return static_cast<NativeWindow> (focused);
}

bool NativeWindowSystem::isInside (NativeWindow window, NativeWindow ancestor)
{
    auto* d = display();

    if (d == nullptr || window == 0 || ancestor == 0)
        return false;

    ScopedXLockAndErrorTrap trap (d);
    auto current = toX (window);

    for (int depth = 0; depth < maximumDepth; ++depth)
    {
        TreePosition position;

        if (! queryTree (d, current, position) || position.parent == 0)
            return false;

        if (position.parent == toX (ancestor))
            return true;

        if (position.parent == position.root)
            return false;

        current = position.parent;
    }

    return false;
}

NativeWindow NativeWindowSystem::getRootWindow (NativeWindow window)
{
    auto* d = display();

    if (d == nullptr || window == 0)
        return 0;

    ScopedXLockAndErrorTrap trap (d);
    auto current = toX (window);

    for (int depth = 0; depth < maximumDepth; ++depth)
    {
        if (current != toX (window) && isManagedByWindowManager (d, current))
            return static_cast<NativeWindow> (current);

        TreePosition position;

        if (! queryTree (d, current, position) || position.parent == 0)
            return 0;

        if (position.parent == position.root)
            return static_cast<NativeWindow> (current);

        current = position.parent;
    }

    return 0;
}

void NativeWindowSystem::focusWindow (NativeWindow window)
{
    auto* d = display();

    if (d == nullptr || window == 0)
        return;

    ScopedXLockAndErrorTrap trap (d);
    auto* x = juce::X11Symbols::getInstance();
    XWindowAttributes attributes {};

    // Focusing a window that is not shown is an X error; there is nothing to hand back to then.
    if (x->xGetWindowAttributes (d, toX (window), &attributes) == 0 || attributes.map_state != IsViewable)
        return;

    x->xSetInputFocus (d, toX (window), RevertToParent, CurrentTime);
    x->xFlush (d);
}
} // namespace orvanta::context

#elif ! JUCE_WINDOWS // Win32WindowSystem.cpp answers on Windows

namespace orvanta::context
{
// A desktop without a window system of our own: every question finds no window, so the hand-back
// stops after dropping JUCE's focus.
bool NativeWindowSystem::isWindow (NativeWindow) { return false; }
bool NativeWindowSystem::isEmbedded (NativeWindow) { return false; }
NativeWindow NativeWindowSystem::getFocusedWindow() { return 0; }
bool NativeWindowSystem::isInside (NativeWindow, NativeWindow) { return false; }
NativeWindow NativeWindowSystem::getRootWindow (NativeWindow) { return 0; }
void NativeWindowSystem::focusWindow (NativeWindow) {}
} // namespace orvanta::context

#endif
