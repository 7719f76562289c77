#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace ql::artgen
{
// One image of the product or of the interface kit, and how to draw it.
struct ArtImage
{
    juce::String folder; // "images" or "context", below the resources folder
    juce::String fileName; // "knob_pointer.png", "vintage_key_size75_latched.png", ...
    int width = 0; // pixels: twice the design rectangle the image is drawn into
    int height = 0;
    bool hasAlpha = false; // RGBA, else RGB
    std::function<void (juce::Image&)> paint;
};

// Every image: the kit's three, then the 49 images of each finish.
std::vector<ArtImage> makeCatalogue();

// A fresh image of the entry's size and format, drawn by its painter.
juce::Image renderArtImage (const ArtImage& entry);

// Draws every image of the catalogue and writes it below outputFolder (as <folder>/<fileName>).
juce::Result writeArtwork (const juce::File& outputFolder, const std::function<void (const juce::String&)>& progress = {});
} // namespace ql::artgen
