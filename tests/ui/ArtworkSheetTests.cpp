/*
 * Draws the artwork of both finishes and the kit's images onto one large sheet and saves it as a
 * PNG in the build folder for viewing. Images are first loaded into labelled tiles. The same
 * layout routine then runs twice over them, once without a graphics context to measure the sheet
 * and once to draw it. An image that fails to load keeps its tile and shows as a red box, and the
 * test reports it after the file has been written.
 */
#include "context/KitResources.h"
#include "ui/ArtworkTable.h"
#include "ui/Painting.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

namespace
{
using namespace ql::ui::testing;

// Pixels reserved for one finish: the 1200 wide plate plus 40 of space before the next column.
constexpr int columnWidth = 1240;
constexpr int margin = 20;
constexpr int labelHeight = 16;

// An invalid image is allowed here and stands for one that could not be loaded.
struct Tile
{
    juce::String label;
    juce::Image image;
};

// Paints a backdrop of two greys, so that transparent parts of an image can be told from opaque
// ones.
void fillChecker (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (juce::Colour (0xFF5A5A5A));
    g.fillRect (area);
    g.setColour (juce::Colour (0xFF6E6E6E));
    // Odd rows start 8 pixels further right and squares are 16 apart, which gives the checker
    // pattern. The intersection trims squares that would stick out when the area is not a multiple
    // of 8.
    for (int y = area.getY(); y < area.getBottom(); y += 8)
        for (int x = area.getX() + ((y - area.getY()) / 8 % 2) * 8; x < area.getRight(); x += 16)
            g.fillRect (juce::Rectangle<int> (x, y, 8, 8).getIntersection (area));
}

// Lays the tiles out in rows at design size (half their pixels) and draws them when g is given;
// returns the height used.
int layOut (juce::Graphics* g, const std::vector<Tile>& tiles, juce::Point<int> origin)
{
    int x = origin.x, y = origin.y, rowHeight = 0;

    for (const auto& tile : tiles)
    {
        // The 60 by 30 fallback gives a missing image room for its red box.
        const auto w = tile.image.isValid() ? tile.image.getWidth() / 2 : 60;
        const auto h = tile.image.isValid() ? tile.image.getHeight() / 2 : 30;
        // Narrow images still get 110 pixels, so that their label has space.
        const auto tileWidth = std::max (w, 110);

        // Starts a new row when the tile would pass the column's right margin. The second
        // condition keeps a tile wider than the column on the row it begins, instead of leaving an
        // empty row above it.
        if (x + tileWidth > origin.x + columnWidth - margin && x > origin.x)
        {
            x = origin.x;
            y += rowHeight + labelHeight + 12;
            rowHeight = 0;
        }

        if (g != nullptr)
        {
            const juce::Rectangle<int> box (x, y + labelHeight, w, h);
            fillChecker (*g, box);
            if (tile.image.isValid())
                ql::ui::drawImageStretched (*g, tile.image, box.toFloat(), 1.0f);
            else
            {
                g->setColour (juce::Colours::red);
                g->drawRect (box, 2);
            }
            g->setColour (juce::Colours::white);
            g->setFont (ql::ui::regularFont (11.0f));
            g->drawText (tile.label, x, y, tileWidth, labelHeight - 2, juce::Justification::bottomLeft, true);
        }

        x += tileWidth + 12;
        rowHeight = std::max (rowHeight, h);
    }

    // The last row has not been added to y yet, so its height and label are added here. A single
    // row 80 high gives 80 + 16 = 96. Subtracting the origin makes the result the same wherever
    // the tiles are placed.
    return y + rowHeight + labelHeight - origin.y;
}

std::vector<Tile> tilesOf (const juce::String& prefix)
{
    std::vector<Tile> tiles;
    for (const auto& entry : artworkTable)
    {
        // The plate would fill a whole column by itself; the test draws it separately above the
        // tiles.
        if (juce::String (entry.name) == "plate_png")
            continue;
        const juce::String name (entry.name);
        // The loader gets the name without its ending, so "knobcap_png" becomes "knobcap", and the
        // finish prefix is passed apart from it.
        tiles.push_back ({ name.upToLastOccurrenceOf ("_png", false, false),
                           ql::ui::loadSkinImage (prefix, name.upToLastOccurrenceOf ("_png", false, false)) });
    }
    return tiles;
}

std::vector<Tile> kitTiles()
{
    const std::pair<const char*, orvanta::context::KitResource (*)()> kit[] = {
        { "kit panel", orvanta::context::kitResources::panelImage },
        { "kit button up", orvanta::context::kitResources::buttonUpImage },
        { "kit button down", orvanta::context::kitResources::buttonDownImage },
    };

    std::vector<Tile> tiles;
    // Each entry is a function, called here to get the data. Null data becomes an invalid image,
    // which the layout and the final checks can handle.
    for (const auto& [label, resource] : kit)
    {
        const auto block = resource();
        tiles.push_back ({ label,
                           block.data != nullptr ? juce::ImageFileFormat::loadFrom (block.data, size_t (block.size))
                                                 : juce::Image() });
    }
    return tiles;
}

// Every image of both finishes, and the kit's own, at design size, for a look at a glance.
TEST (ArtworkSheet, RendersEveryImageOfBothFinishesIntoOnePng)
{
    const std::vector<Tile> finishes[] = { tilesOf (""), tilesOf ("vintage_") };
    const auto kit = kitTiles();
    // Space above the tiles: margin, 24 for the heading, 800 for the plate and another margin, 864
    // in all.
    const auto top = margin + 24 + 800 + margin;
    // The taller of the two columns decides where the kit's row starts, so that it overlaps
    // neither.
    const auto restHeight = std::max (layOut (nullptr, finishes[0], { 0, 0 }), layOut (nullptr, finishes[1], { 0, 0 }));
    const auto kitTop = top + restHeight + margin;
    const auto height = kitTop + layOut (nullptr, kit, { 0, 0 }) + margin;

    juce::Image sheet (juce::Image::RGB, margin + 2 * columnWidth, height, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xFF202020));

        // The order has to match the finishes array: 0 is modern with no prefix, 1 is vintage.
        for (int f = 0; f < 2; ++f)
        {
            const auto x = margin + f * columnWidth;
            const auto& skin = ql::ui::getSkin (f == 1);
            g.setColour (juce::Colours::white);
            g.setFont (ql::ui::mediumFont (20.0f));
            g.drawText (f == 0 ? "MODERN" : "VINTAGE", x, margin, 400, 24, juce::Justification::centredLeft, false);

            const juce::Rectangle<int> plateBox (x, margin + 24, 1200, 800);
            // Without a plate image the skin paints the region itself, so the column still shows a
            // background.
            if (skin.plate.isValid())
                ql::ui::drawImageStretched (g, skin.plate, plateBox.toFloat(), 1.0f);
            else
                skin.paintPlateRegion (g, plateBox);

            layOut (&g, finishes[f], { x, top });
        }

        layOut (&g, kit, { margin, kitTop });
    }

    const auto file = buildFolder().getChildFile ("artwork-sheet.png");
    // A JUCE file stream continues at the end of an existing file, so an old sheet has to go first
    // or the new PNG would land behind it.
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }

    const auto reread = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (reread.isValid());
    EXPECT_EQ (reread.getBounds(), sheet.getBounds());
    std::cout << "artwork sheet: " << file.getFullPathName() << std::endl;

    // These checks come last and do not stop the test, so the sheet exists for inspection and
    // every missing image is named in one run.
    for (const auto& tiles : finishes)
        for (const auto& tile : tiles)
            EXPECT_TRUE (tile.image.isValid()) << tile.label;
    for (const auto& tile : kit)
        EXPECT_TRUE (tile.image.isValid()) << tile.label;
}
} // namespace
