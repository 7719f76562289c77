#include "ContextTestSupport.h"
#include "helpers/WindowSystemErrors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvanta::context::testing
{
void ignoreWindowSystemErrors() { quillon::test::ignoreWindowSystemErrors(); }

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
