// Xlib's declarations come through JUCE; this file holds no tests, so GoogleTest never meets
// Xlib's macros.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ContextTestSupport.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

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

namespace
{
    // Per display, not per home folder: every test program has a home of its own.
    juce::String lockFileName()
    {
        auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", "none").retainCharacters ("0123456789");
        return "quillon-context-display-" + display + ".lock";
    }
} // namespace

#if JUCE_WINDOWS
DisplayLock::DisplayLock()
{
    // Under Wine every test program may run in a prefix (and wineserver) of its own, all on one X
    // display; the lock file lies in the Unix /tmp that Wine shows as Z:, where the byte-range lock
    // reaches every prefix. A Windows machine without that drive simply goes without the lock.
    const auto path = "Z:\\tmp\\" + lockFileName();
    auto file = CreateFileW (path.toWideCharPointer(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (file == INVALID_HANDLE_VALUE)
        return;

    handle = file;

    // Wine refuses a lock held by another wineserver's process at once instead of waiting for it.
    for (;;)
    {
        OVERLAPPED whole {};

        if (LockFileEx (file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole) != 0)
            return;

        if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING)
            return;

        Sleep (20);
    }
}

DisplayLock::~DisplayLock()
{
    if (handle != nullptr)
    {
        OVERLAPPED whole {};
        UnlockFileEx (static_cast<HANDLE> (handle), 0, 1, 0, &whole);
        CloseHandle (static_cast<HANDLE> (handle));
    }
}
#else
DisplayLock::DisplayLock()
{
    const auto path = "/tmp/" + lockFileName();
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
#endif
} // namespace orvanta::context::testing
