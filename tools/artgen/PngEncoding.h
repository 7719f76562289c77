#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ql::artgen
{
// PNG bytes of `image` holding only the IHDR, IDAT and IEND chunks. JUCE's writer also emits an
// sBIT chunk (and libpng may add others); the resource table wants bare files, so every chunk
// but those three is dropped.
juce::MemoryBlock encodePng (const juce::Image& image);

// The same PNG without its ancillary chunks. Returns an empty block for bytes that are not a
// well-formed PNG stream.
juce::MemoryBlock keepCoreChunks (const juce::MemoryBlock& png);

// The chunk types of a PNG stream in file order ("IHDR", "IDAT", ..., "IEND"); empty when the
// signature or a chunk length is wrong.
juce::StringArray listPngChunks (const juce::MemoryBlock& png);
} // namespace ql::artgen
