#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ql::artgen
{
// The surface as the editor shows it, put together from freshly drawn images: the plate, the
// knobs at a spread of values, every key (some latched, one held), the lit LEDs and sample texts
// in the surface's colours. For looking at the artwork; nothing in the product uses it.
juce::Image renderSurfacePreview (bool vintage, float scale);
} // namespace ql::artgen
