#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Small measurements on rendered images, for the drawing tests.
namespace ql::ui::testing
{
struct Centroid
{
    double x = 0.0;
    double y = 0.0;
    double weight = 0.0;
};

// The alpha-weighted centre of everything painted into an ARGB image.
inline Centroid alphaCentroid (const juce::Image& image)
{
    Centroid c;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto a = double (pixels.getPixelColour (x, y).getAlpha());
            c.x += a * (x + 0.5);
            c.y += a * (y + 0.5);
            c.weight += a;
        }
    }

    if (c.weight > 0.0)
    {
        c.x /= c.weight;
        c.y /= c.weight;
    }

    return c;
}

// The clockwise angle from 12 o'clock, in degrees, of the point seen from the pivot.
inline double clockwiseDegreesFromUp (double x, double y, double pivotX, double pivotY)
{
    return std::atan2 (x - pivotX, pivotY - y) * 180.0 / juce::MathConstants<double>::pi;
}

inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (int (a.getRed()) - int (b.getRed())),
                       std::abs (int (a.getGreen()) - int (b.getGreen())),
                       std::abs (int (a.getBlue()) - int (b.getBlue())) });
}

// The average colour of the 2 by 2 block of source pixels at (x, y).
inline juce::Colour blockAverage (const juce::Image::BitmapData& source, int x, int y)
{
    int r = 0, g = 0, b = 0;

    for (int dy = 0; dy < 2; ++dy)
    {
        for (int dx = 0; dx < 2; ++dx)
        {
            const auto c = source.getPixelColour (x + dx, y + dy);
            r += c.getRed();
            g += c.getGreen();
            b += c.getBlue();
        }
    }

    return juce::Colour (juce::uint8 ((r + 2) / 4), juce::uint8 ((g + 2) / 4), juce::uint8 ((b + 2) / 4));
}

struct Difference
{
    double mean = 0.0;
    int largest = 0;
};

// How far a half-size rendering is from the 2 by 2 averages of the source region it shows.
inline Difference compareWithHalfSizeRegion (const juce::Image& rendered, const juce::Image& source, juce::Point<int> sourceOrigin)
{
    const juce::Image::BitmapData out (rendered, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    Difference d;
    double total = 0.0;

    for (int y = 0; y < rendered.getHeight(); ++y)
    {
        for (int x = 0; x < rendered.getWidth(); ++x)
        {
            const auto distance = channelDistance (out.getPixelColour (x, y),
                                                   blockAverage (in, sourceOrigin.x + 2 * x, sourceOrigin.y + 2 * y));
            total += distance;
            d.largest = std::max (d.largest, distance);
        }
    }

    d.mean = total / double (rendered.getWidth() * rendered.getHeight());
    return d;
}
} // namespace ql::ui::testing
