#pragma once

#include "ImageProbe.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Skin.h"
#include "ui/Surface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Measurements on what the Surface draws, made against the plate it draws on rather than against
// fixed glyph pixels, so that they hold for any text renderer: where text ink lies and how bright
// its strongest pixels are.
namespace quillon::test
{
// The Surface's own layer at design size: the plate, the hint and status strip, the version.
inline juce::Image paintSurfaceLayer (ql::ui::Surface& surface)
{
    juce::Image image (juce::Image::ARGB, 1200, 800, true);
    juce::Graphics g (image);
    surface.paint (g);
    return image;
}

// Only what the Surface draws over its children: the LEDs and the toast.
inline juce::Image paintOverChildrenLayer (ql::ui::Surface& surface)
{
    juce::Image image (juce::Image::ARGB, 1200, 800, true);
    juce::Graphics g (image);
    surface.paintOverChildren (g);
    return image;
}

// The finish's plate alone, from its image.
inline juce::Image paintPlate (bool vintage)
{
    juce::Image image (juce::Image::ARGB, 1200, 800, true);
    juce::Graphics g (image);
    ql::ui::getSkin (vintage).paintPlateRegion (g, { 0, 0, 1200, 800 });
    return image;
}

// Where the image differs from the reference within the area: drawn text, with its glow and shadow.
struct Ink
{
    // Any ink in the columns [from, to).
    bool inColumns (int from, int to) const
    {
        for (int x = juce::jmax (from, originX); x < juce::jmin (to, originX + (int) columns.size()); ++x)
            if (columns[(size_t) (x - originX)])
                return true;

        return false;
    }

    juce::Rectangle<int> bounds; // empty when nothing differs
    juce::Colour brightest; // the brightest differing pixel
    std::vector<bool> columns; // whether each column of the area holds ink
    int originX = 0; // the area's first column
};

inline Ink findInk (const juce::Image& image, const juce::Image& reference, juce::Rectangle<int> area, int threshold = 12)
{
    Ink ink;
    ink.originX = area.getX();
    ink.columns.assign ((size_t) area.getWidth(), false);
    bool any = false;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            if (ql::ui::testing::channelDistance (pixel, reference.getPixelAt (x, y)) <= threshold)
                continue;

            const juce::Rectangle<int> one (x, y, 1, 1);
            ink.bounds = any ? ink.bounds.getUnion (one) : one;
            ink.columns[(size_t) (x - area.getX())] = true;

            if (! any || pixel.getPerceivedBrightness() > ink.brightest.getPerceivedBrightness())
                ink.brightest = pixel;

            any = true;
        }
    }

    return ink;
}

// The strip's fonts and the width of one line in them, as the text is laid out.
inline juce::Font stripHeadFont() { return ql::ui::withKerning (ql::ui::makeFont (ql::ui::getFonts().medium, 17.77f), 0.06f); }
inline juce::Font stripTailFont() { return ql::ui::withKerning (ql::ui::makeFont (ql::ui::getFonts().regular, 17.77f), 0.01f); }

inline float lineWidth (const juce::Font& font, const juce::String& text) { return font.getStringWidthFloat (text); }

// Where a strip text should go: the title in the medium font, a 10-unit gap, then an en dash, a
// space and the description in the regular font, both shrunk together (to no less than 0.82) when
// wider than the strip's 692 usable units, the row centred in the strip.
struct StripRow
{
    bool hasHead = false;
    float x = 0.0f;
    float headWidth = 0.0f;
    float gap = 0.0f;
    float total = 0.0f;
    float shrink = 1.0f;
};

inline StripRow expectedStripRow (const juce::String& text)
{
    const auto dash = text.indexOfChar ((juce::juce_wchar) 0x2013);
    StripRow row;
    juce::String tail = text;

    if (dash >= 1)
    {
        row.hasHead = true;
        tail = juce::String::charToString ((juce::juce_wchar) 0x2013) + " " + text.substring (dash + 1).trim();
    }

    row.headWidth = row.hasHead ? lineWidth (stripHeadFont(), text.substring (0, dash).trim()) : 0.0f;
    row.gap = row.hasHead ? 10.0f : 0.0f;
    auto tailWidth = lineWidth (stripTailFont(), tail);
    const auto available = 692.0f;
    const auto natural = row.headWidth + row.gap + tailWidth;

    if (natural > available)
    {
        row.shrink = juce::jmax (available / natural, 0.82f);
        row.headWidth *= row.shrink;
        tailWidth *= row.shrink;
    }

    row.total = juce::jmin (row.headWidth + row.gap + tailWidth, available);
    row.x = 280.0f + (720.0f - row.total) / 2.0f;
    return row;
}

const juce::Rectangle<int> stripArea { 280, 716, 720, 54 };
} // namespace quillon::test
