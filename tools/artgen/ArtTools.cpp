/*
 * Provides the shared drawing tools of the art painters: repeatable noise, edge distances,
 * per-pixel shading, blurred shadows and glows, and text. Two routes lead to the image: vector
 * drawing through a context scaled to design units, and direct pixel access, where shadePixels
 * converts pixel centres to the same units. drawSoftShape joins them by blurring a mask in pixels
 * and drawing it back through the caller's scaled context, and drawInnerShadow builds on it. The
 * typeface cache is the one thing kept between calls.
 */
#include "ArtTools.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ql::artgen
{
DesignContext::DesignContext (juce::Image& image)
    : g (image)
{
    // A design length of 1 covers 2 pixels from here on. drawSoftShape relies on this scale being
    // in place on the context it gets.
    g.addTransform (juce::AffineTransform::scale (pixelsPerUnit));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
}

static juce::uint32 hash32 (juce::uint32 x)
{
    // integer finaliser of MurmurHash3: cheap, well mixed and identical everywhere
    x ^= x >> 16;
    // Unsigned arithmetic wraps modulo 2^32, so the overflow here is defined and gives the same
    // bits everywhere. An input of 0 stays 0.
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    x *= 0xc2b2ae35u;
    x ^= x >> 16;
    return x;
}

float hashNoise (int x, int y, juce::uint32 seed)
{
    // y is hashed before x is mixed in, so swapping x and y gives unrelated values. Negative
    // coordinates wrap to large unsigned numbers and work as well.
    auto h = hash32 ((juce::uint32) x * 0x27d4eb2du ^ hash32 ((juce::uint32) y + seed * 0x9e3779b9u));
    // The low 16 bits are mapped to the range: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
    return (float) (h & 0xffffu) / 32767.5f - 1.0f;
}

float valueNoise (float x, float y, juce::uint32 seed)
{
    // floor, not a cast, because a cast rounds towards zero: x = -0.25 must fall in cell -1 with
    // fx = 0.75.
    auto x0 = (int) std::floor (x);
    auto y0 = (int) std::floor (y);
    auto fx = x - (float) x0;
    auto fy = y - (float) y0;
    // The fade has zero slope at 0 and 1, so neighbouring cells join without a visible crease. fx
    // = 0.25 gives 0.156.
    auto sx = fx * fx * (3.0f - 2.0f * fx);
    auto sy = fy * fy * (3.0f - 2.0f * fy);
    auto a = hashNoise (x0, y0, seed);
    auto b = hashNoise (x0 + 1, y0, seed);
    auto c = hashNoise (x0, y0 + 1, seed);
    auto d = hashNoise (x0 + 1, y0 + 1, seed);
    return juce::jmap (sy, juce::jmap (sx, a, b), juce::jmap (sx, c, d));
}

float roundedRectDistance (float x, float y, juce::Rectangle<float> r, float corner)
{
    auto halfW = r.getWidth() * 0.5f;
    auto halfH = r.getHeight() * 0.5f;
    // A corner larger than half the shorter side would turn the straight core inside out, so it is
    // limited to that.
    corner = juce::jmin (corner, halfW, halfH);
    // Measured from the core that remains once the corner radius is taken off each side. For a 100
    // by 40 rectangle with corner 10, the centre has qx = -40 and qy = -10, so the result is 10 +
    // 10 = 20, the distance to the long edges.
    auto qx = std::abs (x - r.getCentreX()) - (halfW - corner);
    auto qy = std::abs (y - r.getCentreY()) - (halfH - corner);
    auto outside = std::hypot (juce::jmax (qx, 0.0f), juce::jmax (qy, 0.0f));
    auto inside = juce::jmin (juce::jmax (qx, qy), 0.0f);
    return corner - (outside + inside);
}

float coverage (float d)
{
    // The ramp is one pixel wide and centred on the edge: d = -0.5 gives 0, d = 0 gives 0.5, d =
    // 0.5 gives 1.
    return juce::jlimit (0.0f, 1.0f, d + 0.5f);
}

float smoothStep (float edge0, float edge1, float x)
{
    // The edges must differ, as their distance is the divisor.
    auto t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

juce::Colour mix (juce::Colour a, juce::Colour b, float t)
{
    // The clamp lets callers pass an open-ended distance as t, as paintKitPanel does.
    return a.interpolatedWith (b, juce::jlimit (0.0f, 1.0f, t));
}

void shadePixels (juce::Image& image,
                  juce::Rectangle<int> pixels,
                  const std::function<juce::Colour (float, float, juce::Colour)>& shade)
{
    // Callers may pass a rectangle that overhangs the image; pixel access needs coordinates within
    // it. An empty overlap leaves the image unchanged.
    pixels = pixels.getIntersection (image.getBounds());
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    for (int py = pixels.getY(); py < pixels.getBottom(); ++py)
        for (int px = pixels.getX(); px < pixels.getRight(); ++px)
        {
            // Pixel 0 has its centre at 0.25 design units, pixel 1 at 0.75.
            auto x = ((float) px + 0.5f) / pixelsPerUnit;
            auto y = ((float) py + 0.5f) / pixelsPerUnit;
            data.setPixelColour (px, py, shade (x, y, data.getPixelColour (px, py)));
        }
}

void addGrain (juce::Image& image, const juce::Path& area, float grain, float mottle, float streak, juce::uint32 seed)
{
    // Rounded outwards in whole design units before scaling: a span of 3.5 to 10.2 becomes 3 to
    // 11, thus pixels 6 to 22.
    auto bounds = area.getBounds().getSmallestIntegerContainer() * (int) pixelsPerUnit;
    shadePixels (image, bounds, [&] (float x, float y, juce::Colour c)
                 {
        if (! area.contains (x, y))
            return c;

        // Recovers the pixel index, so the fine grain changes from pixel to pixel: pixel 7 arrives
        // as 3.75, and 7.5 truncates to 7.
        auto px = (int) (x * pixelsPerUnit);
        auto py = (int) (y * pixelsPerUnit);
        // quantised so that flat regions stay compressible
        auto n = grain * std::round (hashNoise (px, py, seed) * 2.0f) * 0.5f
                 + mottle * (0.65f * valueNoise (x / 38.0f, y / 38.0f, seed + 1) + 0.35f * valueNoise (x / 9.0f, y / 9.0f, seed + 2))
                 + streak * valueNoise (x / 90.0f, y * 1.7f, seed + 3);
        // One factor for all three channels keeps the hue until a channel clips. The streak term
        // stretches its noise along x and squeezes it along y, which gives horizontal lines.
        auto k = 1.0f + n;
        return juce::Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, c.getFloatRed() * k),
                                            juce::jlimit (0.0f, 1.0f, c.getFloatGreen() * k),
                                            juce::jlimit (0.0f, 1.0f, c.getFloatBlue() * k),
                                            c.getFloatAlpha()); });
}

// Three box blurs in a row: close to a Gaussian whose spread grows with the radius, and cheap
// even for the wide glows of the lamps.
static void blurMask (std::vector<float>& v, int w, int h, int radius)
{
    if (radius < 1)
        return;

    std::vector<float> line ((size_t) juce::jmax (w, h));

    auto pass = [&] (int count, int length, auto&& at)
    {
        for (int i = 0; i < count; ++i)
        {
            // The line is copied first because the results overwrite the source while the window
            // still needs the old values.
            for (int k = 0; k < length; ++k)
                line[(size_t) k] = at (i, k);

            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += line[(size_t) juce::jlimit (0, length - 1, k)];

            for (int k = 0; k < length; ++k)
            {
                at (i, k) = sum / (float) (2 * radius + 1);
                // Slides the window by one sample, so the cost does not depend on the radius. With
                // radius 2, going from k = 0 to 1 adds sample 3 and drops sample -2, which the
                // clamp reads as sample 0.
                sum += line[(size_t) juce::jlimit (0, length - 1, k + radius + 1)] - line[(size_t) juce::jlimit (0, length - 1, k - radius)];
            }
        }
    };

    for (int repeat = 0; repeat < 3; ++repeat)
    {
        pass (h, w, [&] (int y, int x) -> float&
              { return v[(size_t) (y * w + x)]; });
        pass (w, h, [&] (int x, int y) -> float&
              { return v[(size_t) (y * w + x)]; });
    }
}

void drawSoftShape (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radius, juce::Point<float> offset, bool glow)
{
    // blurred in pixels of our own image, then drawn back through the design-unit transform
    auto area = path.getBounds().expanded (radius * 1.6f + 2.0f).translated (offset.x, offset.y);
    // The margin must hold the whole blur. Radius 10 gives boxes of half-width 10 pixels, and
    // three of them reach 30 pixels or 15 units, within the 18 units added. Whole pixels keep the
    // mask on the image's grid.
    auto pixelArea = (area * pixelsPerUnit).getSmallestIntegerContainer();
    juce::Image mask (juce::Image::SingleChannel, pixelArea.getWidth(), pixelArea.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics mg (mask);
        // The transform added last acts on the path first: scale to pixels, then shift by the
        // mask's origin, which is itself in pixels.
        mg.addTransform (juce::AffineTransform::translation ((float) -pixelArea.getX(), (float) -pixelArea.getY()));
        mg.addTransform (juce::AffineTransform::scale (pixelsPerUnit));
        mg.setColour (juce::Colours::white);
        mg.fillPath (path, juce::AffineTransform::translation (offset));
    }

    auto w = mask.getWidth(), h = mask.getHeight();
    std::vector<float> v ((size_t) (w * h));
    {
        juce::Image::BitmapData data (mask, juce::Image::BitmapData::readWrite);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                v[(size_t) (y * w + x)] = (float) *data.getPixelPointer (x, y);

        // three boxes of half-width b spread like a Gaussian of sigma b; radius is about 2 sigma
        blurMask (v, w, h, juce::roundToInt (radius * pixelsPerUnit * 0.5f));

        // a glow of a small shape would fade to almost nothing: lift its peak back to full
        if (glow)
        {
            auto peak = *std::max_element (v.begin(), v.end());
            // Skips masks that are practically empty, which also avoids a division by zero. A peak
            // of 51 is multiplied by 5.
            if (peak > 1.0f)
                for (auto& x : v)
                    x *= 255.0f / peak;
        }

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                *data.getPixelPointer (x, y) = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v[(size_t) (y * w + x)]));
    }

    juce::Graphics::ScopedSaveState state (g);
    // Cancels the context's scale, so one mask pixel lands on one image pixel: origin 21 becomes
    // 10.5 units, then 21 again.
    g.addTransform (juce::AffineTransform::scale (1.0f / pixelsPerUnit)
                        .translated ((float) pixelArea.getX() / pixelsPerUnit, (float) pixelArea.getY() / pixelsPerUnit));
    g.setColour (colour);
    // The last argument uses the mask as alpha for the current colour, so the colour's own alpha
    // still scales the result.
    g.drawImageAt (mask, 0, 0, true);
}

void drawInnerShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radius, juce::Point<float> offset)
{
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (path);
    juce::Path outside;
    outside.addRectangle (path.getBounds().expanded (radius * 3.0f + 4.0f));
    outside.addPath (path);
    // Even-odd filling turns the path into a hole in the rectangle. The soft edge of that frame
    // then spills into the hole, and the clip hides the rest.
    outside.setUsingNonZeroWinding (false);
    drawSoftShape (g, outside, colour, radius, offset);
}

static const juce::Typeface::Ptr& typefaceFor (Weight weight)
{
    static std::map<Weight, juce::Typeface::Ptr> faces;
    // Creates a null entry on first use. References into a std::map survive later insertions, so
    // the returned one stays valid.
    auto& face = faces[weight];

    if (face == nullptr)
    {
        auto name = weight == Weight::bold     ? "SpaceGrotesk-Bold.ttf"
                    : weight == Weight::medium ? "SpaceGrotesk-Medium.ttf"
                                               : "SpaceGrotesk-Regular.ttf";
        juce::MemoryBlock bytes;
        juce::File (QUILLON_ARTGEN_FONTS_DIR).getChildFile (name).loadFileAsData (bytes);
        face = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
        jassert (face != nullptr);
    }

    return face;
}

juce::Font makeFont (Weight weight, float height, float kerning)
{
    juce::Font font (typefaceFor (weight));
    font.setHeight (height);
    // The kerning is a proportion of the font height, not a length in units.
    font.setExtraKerningFactor (kerning);
    return font;
}

void drawEngravedText (juce::Graphics& g,
                       const juce::String& text,
                       const juce::Font& font,
                       juce::Rectangle<float> area,
                       juce::Justification justification,
                       juce::Colour ink,
                       juce::Colour shadow,
                       juce::Colour highlight)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification, 1, 1.0f);
    juce::Path outline;
    glyphs.createPath (outline);

    // Order matters: the ink goes last and covers both shifted copies, leaving a light sliver
    // below each stroke and a dark one above.
    g.setColour (highlight);
    g.fillPath (outline, juce::AffineTransform::translation (0.0f, 0.75f));
    g.setColour (shadow);
    g.fillPath (outline, juce::AffineTransform::translation (0.0f, -0.6f));
    g.setColour (ink);
    g.fillPath (outline);
}
} // namespace ql::artgen
