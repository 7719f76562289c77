// Xlib's declarations come through JUCE; this file holds no tests, so GoogleTest never meets
// Xlib's macros.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ContextTestSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvanta::context::testing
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

DisplayLock::DisplayLock()
{
    // Per display, not per home folder: every test program has a home of its own.
    auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", "none").retainCharacters ("0123456789");
    const auto path = "/tmp/quillon-context-display-" + display + ".lock";
    descriptor = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);

    if (descriptor >= 0)
        ::flock (descriptor, LOCK_EX);
}

DisplayLock::~DisplayLock()
{
    if (descriptor >= 0)
    {
        ::flock (descriptor, LOCK_UN);
        ::close (descriptor);
    }
}
} // namespace orvanta::context::testing
