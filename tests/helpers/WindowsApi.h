#pragma once

// Windows' own API for the tests that ask it directly, without its min and max macros. Include it
// after a JUCE header, which defines JUCE_WINDOWS.
#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
