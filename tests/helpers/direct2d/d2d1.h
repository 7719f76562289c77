#pragma once

// Only the renderer test's build of the JUCE modules sees this folder. JUCE's graphics module turns
// DirectWrite off when it is built with mingw, yet its Direct2D renderer is written on top of
// DirectWrite's factories and typefaces. The module includes d2d1.h right after that decision, so
// this is the one place where DirectWrite can be turned back on (the module's headers have it on,
// so nothing that other code sees changes).
#include_next <d2d1.h>

#ifndef JUCE_USE_DIRECTWRITE
#define JUCE_USE_DIRECTWRITE 1
#endif
