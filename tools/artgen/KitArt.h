#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface kit's panel and button images. They are drawn by the nine-slice rule, so
// everything that is not a flat colour lies within the corner squares (24 pixels for the panel,
// 32 for the buttons), and the edge bands are the same all along their length.
namespace ql::artgen
{
void paintKitPanel (juce::Image& image);
void paintKitButton (juce::Image& image, bool down);
} // namespace ql::artgen
