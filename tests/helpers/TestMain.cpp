#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
#include <cstdlib>

#include <dlfcn.h>
#endif

// Every test program that uses JUCE's message thread starts here. On Linux HOME points at a fresh
// temporary folder before JUCE starts, so that nothing a test does (the processor creates its
// preset folder under ~/.config) can touch the real user's files. JUCE ignores HOME on Windows,
// where the preset folder is in the user's application-data folder: the Windows build's tests run
// under Wine, each program in a Wine prefix of its own (tests/CMakeLists.txt).
namespace
{
#if JUCE_LINUX || JUCE_BSD
// JUCE opens the X libraries when it first needs a display and closes them at shutdown, before
// the leak checker runs; what Xlib keeps for the life of a process (locale and resource caches)
// is then reported from an unknown module that no suppression can name. Holding one more
// reference keeps them loaded to the end, so that every report names its library.
void keepXLibrariesLoaded()
{
    for (const char* name : { "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1", "libXrender.so.1", "libXrandr.so.2", "libXss.so.1" })
        ::dlopen (name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}
#endif
} // namespace

int main (int argc, char** argv)
{
#if JUCE_LINUX || JUCE_BSD
    keepXLibrariesLoaded();

    char homeTemplate[] = "/tmp/quillon-test-home-XXXXXX";
    if (const char* home = ::mkdtemp (homeTemplate))
        ::setenv ("HOME", home, 1);
#endif

    ::testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

#if JUCE_LINUX || JUCE_BSD
    juce::File (homeTemplate).deleteRecursively();
#endif
    return result;
}
