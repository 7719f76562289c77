#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// Every test program that uses JUCE's message thread starts here. HOME points at a fresh temporary
// folder before JUCE starts, so that nothing a test does (the processor creates its preset folder
// under ~/.config) can touch the real user's files.
int main (int argc, char** argv)
{
    char homeTemplate[] = "/tmp/quillon-test-home-XXXXXX";
    if (const char* home = ::mkdtemp (homeTemplate))
        ::setenv ("HOME", home, 1);

    ::testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    juce::File (homeTemplate).deleteRecursively();
    return result;
}
