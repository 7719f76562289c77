// Xlib's declarations come through JUCE; this file holds no tests, so GoogleTest never meets
// Xlib's macros.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "helpers/WindowSystemErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::test
{
void ignoreWindowSystemErrors()
{
#if JUCE_LINUX || JUCE_BSD
    // Without a window manager JUCE's window set-up asks for properties that do not exist; a
    // test program, unlike a host, has no X error handler of its own to shrug that off.
    juce::X11Symbols::getInstance()->xSetErrorHandler ([] (::Display*, XErrorEvent*)
                                                       { return 0; });
#endif
}
} // namespace quillon::test
