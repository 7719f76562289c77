#include "context/NineSlice.h"

namespace orvanta::context
{
juce::Array<NineSliceCell> nineSliceCells (int imageWidth, int imageHeight, const juce::Rectangle<int>& area, int corner)
{
    juce::Array<NineSliceCell> cells;

    if (imageWidth <= 0 || imageHeight <= 0 || area.getWidth() <= 0 || area.getHeight() <= 0)
        return cells;

    const auto shown = juce::jmax (0, juce::jmin (corner, area.getWidth() / 2, area.getHeight() / 2));

    // The images are made at twice the design resolution, so a corner shown c units wide is 2c
    // pixels of the image; an image too small for that gives what it has rather than negative cells.
    const auto sourceX = juce::jmin (2 * shown, imageWidth / 2);
    const auto sourceY = juce::jmin (2 * shown, imageHeight / 2);

    const int sx[] = { 0, sourceX, imageWidth - sourceX, imageWidth };
    const int sy[] = { 0, sourceY, imageHeight - sourceY, imageHeight };
    const int dx[] = { area.getX(), area.getX() + shown, area.getRight() - shown, area.getRight() };
    const int dy[] = { area.getY(), area.getY() + shown, area.getBottom() - shown, area.getBottom() };

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            cells.add ({ juce::Rectangle<int>::leftTopRightBottom (sx[column], sy[row], sx[column + 1], sy[row + 1]),
                         juce::Rectangle<int>::leftTopRightBottom (dx[column], dy[row], dx[column + 1], dy[row + 1]) });

    return cells;
}

void drawNineSlice (juce::Graphics& g, const juce::Image& image, const juce::Rectangle<int>& area, int corner)
{
    if (! image.isValid() || area.getWidth() <= 0 || area.getHeight() <= 0)
        return;

    juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    for (const auto& cell : nineSliceCells (image.getWidth(), image.getHeight(), area, corner))
    {
        // A cell without width or height (the middle of a button squeezed to twice its corner) has
        // nothing to show, and scaling it would divide by zero.
        if (cell.source.isEmpty() || cell.destination.isEmpty())
            continue;

        g.drawImage (image, cell.destination.getX(), cell.destination.getY(), cell.destination.getWidth(), cell.destination.getHeight(), cell.source.getX(), cell.source.getY(), cell.source.getWidth(), cell.source.getHeight());
    }
}
} // namespace orvanta::context
