#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvanta::context
{
/** Stretches an image made at twice the design resolution into a rectangle: the corners keep their
    shape (2c image pixels shown at c units), the edges stretch along their length only and the
    centre both ways. Draws nothing for a null image or an empty rectangle, and leaves the graphics
    state as it found it.
*/
void drawNineSlice (juce::Graphics& g, const juce::Image& image, const juce::Rectangle<int>& area, int corner);

/** One source cell and the destination cell it is drawn into. */
struct NineSliceCell
{
    juce::Rectangle<int> source;
    juce::Rectangle<int> destination;
};

/** The nine cells drawNineSlice draws, row by row from the top and left to right within a row;
    empty when nothing would be drawn. Cells of zero size are kept so that the geometry stays whole.
*/
juce::Array<NineSliceCell> nineSliceCells (int imageWidth, int imageHeight, const juce::Rectangle<int>& area, int corner);
} // namespace orvanta::context
