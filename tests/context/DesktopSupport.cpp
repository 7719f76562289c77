#include "ContextTestSupport.h"

#include "helpers/WindowSystemErrors.h"
#include "helpers/WindowsApi.h"

#if ! JUCE_WINDOWS
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace orvanta::context::testing
{
void ignoreWindowSystemErrors()
{
    quillon::test::ignoreWindowSystemErrors();
}

#if JUCE_WINDOWS
// Under Wine every test program has a Wine prefix, and so a Wine server, of its own, while all of
// them share the X display: a named mutex would be one per server. A byte-range lock on a file of
// the build machine reaches the other servers as a Unix lock; they are not told when it is
// released, so the lock is asked for again until it is free.
DisplayLock::DisplayLock()
{
    auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", "none").retainCharacters ("0123456789");
    const auto path = "Z:\\tmp\\quillon-context-display-" + display + ".lock";
    auto file = ::CreateFileW (path.toWideCharPointer(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (file == INVALID_HANDLE_VALUE)
        return;

    for (int attempt = 0; attempt < 60000; ++attempt)
    {
        OVERLAPPED whole {};

        if (::LockFileEx (file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole))
        {
            handle = file;
            return;
        }

        ::Sleep (10);
    }

    ::CloseHandle (file);
}

DisplayLock::~DisplayLock()
{
    if (handle != nullptr)
    {
        OVERLAPPED whole {};
        ::UnlockFileEx (handle, 0, 1, 0, &whole);
        ::CloseHandle (handle);
    }
}
#else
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
#endif
} // namespace orvanta::context::testing
