/*
 * Checks nine-slice drawing at two levels: the cell list nineSliceCells works out from plain
 * numbers, and the pixels drawNineSlice leaves on an ARGB canvas. Cells come in row order, so
 * index 0 is the top left corner, 4 the middle and 8 the bottom right. Source rectangles count
 * image pixels and destinations count drawing units, with two pixels to a unit in the corners. The
 * drawing tests read single pixels back, and two of them also set an opacity or a clip first to
 * see how the caller's graphics state is treated.
 */
#include "context/NineSlice.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using orvanta::context::drawNineSlice;
using orvanta::context::nineSliceCells;

// Keeps the order of the cells, so one vector comparison checks the rectangles and their places in
// the list together.
std::vector<juce::Rectangle<int>> sourcesOf (const juce::Array<orvanta::context::NineSliceCell>& cells)
{
    std::vector<juce::Rectangle<int>> result;
    for (const auto& cell : cells)
        result.push_back (cell.source);
    return result;
}

std::vector<juce::Rectangle<int>> destinationsOf (const juce::Array<orvanta::context::NineSliceCell>& cells)
{
    std::vector<juce::Rectangle<int>> result;
    for (const auto& cell : cells)
        result.push_back (cell.destination);
    return result;
}

TEST (NineSlice, PanelCornersAreTwiceAsManyImagePixelsAsUnits)
{
    const auto cells = nineSliceCells (800, 640, { 272, 120, 656, 560 }, 12);
    ASSERT_EQ (cells.size(), 9);

    // A corner of 12 units takes 24 image pixels, which leaves 800 - 48 = 752 by 640 - 48 = 592
    // for the middle of the image. In the area the middle gets 656 - 24 = 632 by 560 - 24 = 536;
    // the right column starts at 272 + 656 - 12 = 916 and the bottom row at 120 + 560 - 12 = 668.
    const std::vector<juce::Rectangle<int>> sources { { 0, 0, 24, 24 }, { 24, 0, 752, 24 }, { 776, 0, 24, 24 }, { 0, 24, 24, 592 }, { 24, 24, 752, 592 }, { 776, 24, 24, 592 }, { 0, 616, 24, 24 }, { 24, 616, 752, 24 }, { 776, 616, 24, 24 } };
    const std::vector<juce::Rectangle<int>> destinations {
        { 272, 120, 12, 12 }, { 284, 120, 632, 12 }, { 916, 120, 12, 12 }, { 272, 132, 12, 536 }, { 284, 132, 632, 536 }, { 916, 132, 12, 536 }, { 272, 668, 12, 12 }, { 284, 668, 632, 12 }, { 916, 668, 12, 12 }
    };
    EXPECT_EQ (sourcesOf (cells), sources);
    EXPECT_EQ (destinationsOf (cells), destinations);
}

TEST (NineSlice, CornerIsLimitedByHalfTheRectangle)
{
    // A 20 unit wide button with corner 16 shows corners of 10: 20 image pixels, no middle column.
    const auto cells = nineSliceCells (480, 112, { 0, 0, 20, 120 }, 16);
    ASSERT_EQ (cells.size(), 9);
    EXPECT_EQ (cells[0].source, juce::Rectangle<int> (0, 0, 20, 20));
    EXPECT_EQ (cells[0].destination, juce::Rectangle<int> (0, 0, 10, 10));
    // The middle column is 20 - 2 * 10 = 0 wide but stays in the list, so the indices of the other
    // cells do not shift.
    EXPECT_EQ (cells[1].destination.getWidth(), 0);
    EXPECT_EQ (cells[2].destination, juce::Rectangle<int> (10, 0, 10, 10));
    // The narrow side limits the corner in both directions, so it stays square: the bottom row
    // starts at 120 - 10 = 110, not at 120 - 16.
    EXPECT_EQ (cells[8].destination, juce::Rectangle<int> (10, 110, 10, 10));
}

TEST (NineSlice, ZeroCornerStretchesTheWholeImage)
{
    struct Case
    {
        juce::Rectangle<int> area;
        int corner;
    };

    // The first two cases ask for 12, but half of a side of 1 is 0 in whole numbers; the third
    // asks for 0 itself.
    for (const auto& c : { Case { { 5, 5, 1, 50 }, 12 }, Case { { 0, 0, 50, 1 }, 12 }, Case { { 3, 4, 60, 70 }, 0 } })
    {
        const auto cells = nineSliceCells (800, 640, c.area, c.corner);
        ASSERT_EQ (cells.size(), 9);
        EXPECT_EQ (cells[4].source, juce::Rectangle<int> (0, 0, 800, 640));
        EXPECT_EQ (cells[4].destination, c.area);

        // The other eight cells must cover nothing, or they would paint over parts of the
        // stretched image.
        for (int i = 0; i < 9; ++i)
            if (i != 4)
                EXPECT_TRUE (cells[i].destination.isEmpty()) << i;
    }
}

TEST (NineSlice, EmptyRectangleOrImageGivesNoCells)
{
    // A side of zero or less gives an empty list, unlike a corner of zero, which still gives nine
    // cells.
    EXPECT_TRUE (nineSliceCells (800, 640, { 0, 0, 0, 10 }, 12).isEmpty());
    EXPECT_TRUE (nineSliceCells (800, 640, { 0, 0, 10, -1 }, 12).isEmpty());
    EXPECT_TRUE (nineSliceCells (0, 0, { 0, 0, 10, 10 }, 12).isEmpty());
}

// A source image whose corner squares are red and the rest blue, drawn into a larger rectangle:
// the corners must stay red at their shown size and the edges blue.
TEST (NineSlice, DrawsCornersAtHalfSizeAndStretchesTheRest)
{
    // The red squares are 8 pixels wide because the corner of 4 units used below reads 2 * 4
    // pixels.
    juce::Image source (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (source);
        g.fillAll (juce::Colours::blue);
        g.setColour (juce::Colours::red);
        for (auto corner : { juce::Point<int> (0, 0), { 32, 0 }, { 0, 32 }, { 32, 32 } })
            g.fillRect (corner.x, corner.y, 8, 8);
    }

    juce::Image canvas (juce::Image::ARGB, 100, 60, true);
    {
        juce::Graphics g (canvas);
        drawNineSlice (g, source, { 10, 10, 80, 40 }, 4);
    }

    EXPECT_EQ (canvas.getPixelAt (11, 11), juce::Colours::red);
    EXPECT_EQ (canvas.getPixelAt (88, 48), juce::Colours::red);
    // The corner covers x 10 to 13. Drawn at one unit per pixel it would reach x 17, and this
    // pixel would be red.
    EXPECT_EQ (canvas.getPixelAt (16, 11), juce::Colours::blue);
    EXPECT_EQ (canvas.getPixelAt (50, 30), juce::Colours::blue);
    // Pixels outside the target area keep the canvas's initial transparency.
    EXPECT_EQ (canvas.getPixelAt (5, 5).getAlpha(), 0);
    EXPECT_EQ (canvas.getPixelAt (95, 55).getAlpha(), 0);
}

TEST (NineSlice, NullImageOrEmptyRectangleDrawsNothingAndKeepsTheState)
{
    juce::Image solid (juce::Image::ARGB, 8, 8, true);
    solid.clear (solid.getBounds(), juce::Colours::white);

    // Each case has one fault only: a null image with a usable area, then a usable image with an
    // area of no width.
    for (const auto& [image, area] : { std::pair<juce::Image, juce::Rectangle<int>> { juce::Image(), { 0, 0, 10, 10 } },
                                       { solid, { 0, 0, 0, 10 } } })
    {
        juce::Image canvas (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (canvas);
        g.setOpacity (0.25f);
        g.reduceClipRegion (0, 0, 5, 5);

        drawNineSlice (g, image, area, 4);

        EXPECT_EQ (g.getClipBounds(), juce::Rectangle<int> (0, 0, 5, 5));
        // Filling through the same context shows the clip from the pixels as well: only the 5 by 5
        // square may turn white.
        g.setColour (juce::Colours::white);
        g.fillAll();
        EXPECT_EQ (canvas.getPixelAt (9, 9).getAlpha(), 0);
        EXPECT_EQ (canvas.getPixelAt (2, 2).getAlpha(), 255);
    }
}

TEST (NineSlice, DrawsOpaqueRegardlessOfTheCallersOpacity)
{
    juce::Image solid (juce::Image::ARGB, 16, 16, true);
    solid.clear (solid.getBounds(), juce::Colours::white);

    juce::Image canvas (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (canvas);
    g.setOpacity (0.25f);
    drawNineSlice (g, solid, { 0, 0, 10, 10 }, 2);

    // At the caller's opacity of 0.25 the white would arrive with an alpha of about 64.
    EXPECT_EQ (canvas.getPixelAt (5, 5).getAlpha(), 255);
}
} // namespace
