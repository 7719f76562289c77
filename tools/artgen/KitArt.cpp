#include "KitArt.h"

#include "ArtTools.h"

#include <cmath>

namespace ql::artgen
{
namespace
{
    // Direction of the outward normal of a rounded rectangle's edge at pixel (x, y): -1 at the
    // top, +1 at the bottom, in between round the corners. Lights the rim from above.
    float verticalFacing (float x, float y, juce::Rectangle<float> r, float corner)
    {
        auto cx = juce::jlimit (r.getX() + corner, r.getRight() - corner, x);
        auto cy = juce::jlimit (r.getY() + corner, r.getBottom() - corner, y);
        auto dx = x - cx, dy = y - cy;
        auto len = std::hypot (dx, dy);

        if (len < 1.0e-3f)
            return 0.0f;

        return dy / len;
    }

    void shadeOpaque (juce::Image& image, const std::function<juce::Colour (float px, float py)>& shade)
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                data.setPixelColour (x, y, shade ((float) x + 0.5f, (float) y + 0.5f).withAlpha ((juce::uint8) 255));
    }
} // namespace

void paintKitPanel (juce::Image& image)
{
    const juce::Colour outside (0xff2a2d33);
    const juce::Colour field (0xff040712);
    const juce::Colour inner (0xff10141c);
    auto r = image.getBounds().toFloat();
    const float corner = 16.0f;

    shadeOpaque (image, [&] (float x, float y)
                 {
        auto d = roundedRectDistance (x, y, r.reduced (0.5f), corner);
        auto facing = verticalFacing (x, y, r, corner); // -1 top .. 1 bottom
        auto light = 1.0f - 0.22f * facing;

        // across the rim: a bright roll just inside the edge, then a soft fall into a dark lip
        auto t = juce::jlimit (0.0f, 7.0f, d);
        float level;
        if (t < 1.0f)
            level = juce::jmap (t, 0.45f, 0.72f);
        else if (t < 2.5f)
            level = juce::jmap ((t - 1.0f) / 1.5f, 0.72f, 0.86f);
        else if (t < 5.5f)
            level = juce::jmap ((t - 2.5f) / 3.0f, 0.86f, 0.46f);
        else
            level = juce::jmap ((t - 5.5f) / 1.5f, 0.46f, 0.12f);

        auto metal = juce::Colour::fromFloatRGBA (level * light * 0.92f, level * light * 0.95f, level * light, 1.0f);
        auto c = d < 6.0f ? metal : mix (metal, inner, (d - 6.0f));
        if (d > 7.0f)
            c = mix (inner, field, (d - 7.0f) / 2.0f);
        return mix (outside, c, coverage (d)); });
}

void paintKitButton (juce::Image& image, bool down)
{
    const juce::Colour frame (0xff040712);
    const juce::Colour face (down ? 0xff1d2730 : 0xff1f2931);
    const juce::Colour bevel (down ? 0xff5d6b7a : 0xff8393a4);
    const juce::Colour bottomEdge (down ? 0xff6b7b8c : 0xff0e131a);
    auto r = image.getBounds().toFloat();
    auto faceRect = r.reduced (5.0f);
    const float corner = 12.0f;

    shadeOpaque (image, [&] (float x, float y)
                 {
        auto d = roundedRectDistance (x, y, faceRect, corner);
        auto facing = verticalFacing (x, y, faceRect, corner);
        auto top = juce::jlimit (0.0f, 1.0f, -facing);
        auto bottom = juce::jlimit (0.0f, 1.0f, facing);

        // a 2-pixel bevel line round the face: light where it faces up, the bottom edge where it
        // faces down (the pressed image catches the light there instead)
        auto sides = mix (face.brighter (0.25f), bevel, top);
        auto line = mix (sides, bottomEdge, bottom);
        auto c = d < 2.0f ? line : mix (line, face, (d - 2.0f));
        if (d >= 3.0f)
            c = face;
        auto halo = mix (frame, frame.brighter (0.6f), 0.25f * coverage (d + 1.5f));
        return mix (halo, c, coverage (d)); });
}
} // namespace ql::artgen
