#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ql::artgen
{
// Every image is stored at twice its design size: painters draw in design units on a context
// scaled by this factor, and per-pixel shaders divide pixel centres by it.
constexpr float pixelsPerUnit = 2.0f;

// A context on `image` that draws in design units.
struct DesignContext
{
    explicit DesignContext (juce::Image& image);

    juce::Graphics g;
};

// Deterministic noise: the same coordinates and seed give the same value on every machine.
float hashNoise (int x, int y, juce::uint32 seed); // -1..1, white
float valueNoise (float x, float y, juce::uint32 seed); // -1..1, smooth, features about 1 unit apart

// Signed distance from (x, y) to the edge of a rounded rectangle, positive inside.
float roundedRectDistance (float x, float y, juce::Rectangle<float> r, float corner);

// Smooth 0..1 coverage of an edge at signed distance d (pixels), for anti-aliased per-pixel shapes.
float coverage (float d);

float smoothStep (float edge0, float edge1, float x);

juce::Colour mix (juce::Colour a, juce::Colour b, float t);

// Calls shade for every pixel of `pixels` (image coordinates) with the pixel centre in design
// units and the current colour, and stores what it returns.
void shadePixels (juce::Image& image,
                  juce::Rectangle<int> pixels,
                  const std::function<juce::Colour (float x, float y, juce::Colour current)>& shade);

// Multiplies the brightness of the pixels inside `area` (design units, clipped to the path) by
// 1 + amount * noise, with noise a blend of fine grain and a slow mottle; alpha is kept.
void addGrain (juce::Image& image, const juce::Path& area, float grain, float mottle, float streak, juce::uint32 seed);

// A soft shadow of `path`, blurred by about radius design units. As a glow, the blurred shape is
// rescaled so that its brightest point has the colour's full alpha.
void drawSoftShape (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radius, juce::Point<float> offset = {}, bool glow = false);

inline void drawGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radius)
{
    drawSoftShape (g, path, colour, radius, {}, true);
}

// A shadow inside `path`: dark at the edges, falling off inward, strongest on the side facing
// away from the light (light from above).
void drawInnerShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radius, juce::Point<float> offset);

// The embedded Space Grotesk faces, read from the committed font files.
enum class Weight
{
    regular,
    medium,
    bold
};

juce::Font makeFont (Weight weight, float height, float kerning = 0.0f);

// Engraved or printed text: a dark line offset one way and a light line the other around the
// ink, so that it reads as cut into the panel.
void drawEngravedText (juce::Graphics& g,
                       const juce::String& text,
                       const juce::Font& font,
                       juce::Rectangle<float> area,
                       juce::Justification justification,
                       juce::Colour ink,
                       juce::Colour shadow,
                       juce::Colour highlight);
} // namespace ql::artgen
