#include "ArtTools.h"
#include "ProductArt.h"

#include <cmath>

namespace ql::artgen
{
namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // light from the upper left, as everywhere on the surface
    const float lightX = -0.55f, lightY = -0.83f;

    juce::Colour scaled (juce::Colour c, float k)
    {
        return juce::Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, c.getFloatRed() * k),
                                            juce::jlimit (0.0f, 1.0f, c.getFloatGreen() * k),
                                            juce::jlimit (0.0f, 1.0f, c.getFloatBlue() * k),
                                            c.getFloatAlpha());
    }

    juce::Colour shadeModernCap (const Finish& f, float dx, float dy, float r, float theta)
    {
        auto nx = r > 0 ? dx / r : 0.0f, ny = r > 0 ? dy / r : 0.0f;
        auto facing = nx * lightX + ny * lightY; // -1 .. 1

        if (r > 57.0f)
        {
            // knurled skirt: a cone falling away from the top face
            auto knurl = 0.5f + 0.5f * std::cos (theta * 72.0f);
            auto base = mix (f.capSkirtDark, f.capSkirtLight, 0.32f + 0.3f * facing);
            auto c = scaled (base, 0.78f + 0.34f * knurl);
            auto rim = smoothStep (68.0f, 70.5f, r); // the turned lower edge
            return mix (c, f.capSkirtDark, rim * 0.7f);
        }

        if (r > 53.5f)
        {
            // polished chamfer between skirt and top: bright where it faces the light
            auto k = juce::jlimit (0.0f, 1.0f, 0.5f + 0.6f * facing);
            auto edge = mix (mix (f.capSkirtDark, f.capSkirtLight, 0.12f), juce::Colour (0xffdfe8f2), k * k);
            // a hair-line groove where the chamfer meets the top face
            return mix (edge, juce::Colours::black, 0.6f * (1.0f - smoothStep (53.5f, 54.5f, r)));
        }

        // top face: dark anodised, spun, with the broad highlight that a spun finish throws and
        // the fine rings the lathe leaves
        auto v = juce::jmap ((dy + 54.0f) / 108.0f, 0.95f, 1.1f);
        auto spin = 0.14f * std::pow (std::abs (std::cos (theta + 0.75f)), 6.0f) + 0.035f * std::cos (6.0f * theta);
        auto rings = 0.025f * hashNoise ((int) (r * 5.0f), 0, f.seed) + 0.02f * std::sin (r * 3.1f);
        auto c = scaled (mix (f.capBottom, f.capTop, 0.55f), v + spin + rings);
        // a faint darker dimple in the centre
        return mix (c, f.capBottom, 0.35f * (1.0f - smoothStep (0.0f, 14.0f, r)));
    }

    juce::Colour shadeVintageCap (const Finish& f, float dx, float dy, float r, float theta)
    {
        auto nx = r > 0 ? dx / r : 0.0f, ny = r > 0 ? dy / r : 0.0f;
        auto facing = nx * lightX + ny * lightY;

        // fluted bakelite skirt: 24 rounded flutes lit from the upper left
        auto flute = std::cos (theta * 24.0f);
        auto slope = std::sin (theta * 24.0f);
        auto lit = 0.4f + 0.35f * facing + 0.25f * slope * (nx * lightY - ny * lightX);
        auto skirt = scaled (mix (f.capBottom, f.capSkirtLight, juce::jlimit (0.0f, 1.0f, lit)), 0.82f + 0.22f * flute);
        skirt = mix (skirt, f.capBottom, 0.75f * smoothStep (68.0f, 70.5f, r));

        // the domed bakelite top: deep brown with a glossy reflection
        auto v = juce::jmap ((dy + 56.0f) / 112.0f, 1.1f, 0.75f);
        auto dome = scaled (mix (f.capBottom, f.capTop, 0.7f), v);
        dome = mix (dome, f.capBottom, 0.6f * smoothStep (52.0f, 56.0f, r));
        auto gx = dx + 22.0f, gy = dy + 30.0f;
        dome = mix (dome, juce::Colour (0xfff3dcc0), 0.32f * std::exp (-(gx * gx / 500.0f + gy * gy / 160.0f)));

        // spun brass insert, darker and a little green at its rim like old brass
        auto spin = 0.16f * std::pow (std::abs (std::cos (theta + 0.75f)), 4.0f) - 0.05f + 0.04f * std::cos (6.0f * theta);
        auto bv = juce::jmap ((dy + 38.0f) / 76.0f, 1.08f, 0.82f);
        auto rings = 0.03f * hashNoise ((int) (r * 5.0f), 1, f.seed) + 0.02f * std::sin (r * 2.7f);
        auto brass = scaled (f.capInsert, bv + spin + rings);
        brass = mix (brass, juce::Colour (0xff5c4a25), 0.5f * smoothStep (28.0f, 38.0f, r));
        // the bevel round the insert catches the light on its lower right
        brass = mix (brass, f.capInsert.brighter (0.4f), juce::jlimit (0.0f, 1.0f, -facing) * smoothStep (36.5f, 38.0f, r));

        auto groove = juce::Colour (0xff0a0604);
        auto px = 1.0f / pixelsPerUnit;
        auto c = mix (brass, groove, smoothStep (38.2f - px, 38.2f + px, r));
        c = mix (c, dome, smoothStep (40.0f - px, 40.0f + px, r));
        return mix (c, skirt, smoothStep (56.0f - px, 56.0f + px, r));
    }

    // a tick pointing straight up from the knob centre, to be rotated into place
    juce::Path tickPath (float inner, float outer, float width)
    {
        juce::Path p;
        p.addRoundedRectangle (-width * 0.5f, -outer, width, outer - inner, width * 0.5f);
        return p;
    }
} // namespace

void paintKnobCap (juce::Image& image, const Finish& f)
{
    const float c = 72.0f, radius = 71.0f;
    shadePixels (image, image.getBounds(), [&] (float x, float y, juce::Colour)
                 {
        auto dx = x - c, dy = y - c;
        auto r = std::hypot (dx, dy);
        auto theta = std::atan2 (dy, dx);
        auto colour = f.vintage ? shadeVintageCap (f, dx, dy, r, theta) : shadeModernCap (f, dx, dy, r, theta);
        auto alpha = juce::jlimit (0.0f, 1.0f, (radius - r) * pixelsPerUnit + 0.5f);
        return colour.withAlpha (alpha); });
}

void paintKnobPointer (juce::Image& image, const Finish& f)
{
    DesignContext dc (image);
    auto& g = dc.g;
    // the pointer's rectangle is 8 by 136 about the knob centre (4, 68): the line runs from the
    // skirt's edge to about halfway to the centre, pointing straight up
    juce::Rectangle<float> line (2.6f, 3.0f, 2.8f, 31.0f);
    juce::Path p;
    p.addRoundedRectangle (line, 1.4f);

    if (f.vintage)
    {
        // a cream-painted line in an engraved groove
        g.setColour (juce::Colours::black.withAlpha (0.75f));
        g.fillRoundedRectangle (line.expanded (0.7f), 1.8f);
        g.setGradientFill ({ f.pointerInk, 0, line.getY(), f.pointerInk.darker (0.25f), 0, line.getBottom(), false });
        g.fillPath (p);
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.fillRect (line.getX() + 0.5f, line.getY() + 0.6f, 0.6f, line.getHeight() - 1.2f);
    }
    else
    {
        // a lit line: a narrow white-hot core with a yellow bloom
        drawGlow (g, p, f.pointerGlow.withAlpha (0.75f), 2.6f);
        g.setColour (f.pointerGlow);
        g.fillPath (p);
        g.setColour (f.pointerInk);
        g.fillRoundedRectangle (line.reduced (0.7f, 0.6f), 0.8f);
    }
}

void paintKnobRing (juce::Image& image, const Finish& f, bool lit)
{
    DesignContext dc (image);
    auto& g = dc.g;
    // ring image origin is 114 left of and 114 above the knob centre
    auto centre = juce::AffineTransform::translation (-layout::ringImageLeft, -layout::ringImageTop);
    juce::Path ticks, majors, arc;

    for (int i = 0; i < layout::tickCount; ++i)
    {
        auto angle = juce::degreesToRadians (layout::startAngleDegrees + (layout::endAngleDegrees - layout::startAngleDegrees) * (float) i / (float) (layout::tickCount - 1));
        auto major = i % 6 == 0;
        auto tick = tickPath (layout::tickInner, major ? layout::tickOuterMajor : layout::tickOuter, major ? 2.6f : 1.8f);
        (major ? majors : ticks).addPath (tick, juce::AffineTransform::rotation (angle).followedBy (centre));
    }

    auto arcRadius = layout::tickInner - 3.5f;
    arc.addCentredArc (0, 0, arcRadius, arcRadius, 0.0f, juce::degreesToRadians (layout::startAngleDegrees), juce::degreesToRadians (layout::endAngleDegrees), true);
    juce::Path arcStroke;
    juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (arcStroke, arc, centre);

    if (! lit)
    {
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillPath (ticks, juce::AffineTransform::translation (0, -0.6f));
        g.fillPath (majors, juce::AffineTransform::translation (0, -0.6f));
        g.setColour (f.arcOff);
        g.fillPath (arcStroke);
        g.setColour (f.tickOff);
        g.fillPath (ticks);
        g.setColour (f.tickOffMajor);
        g.fillPath (majors);
        g.setColour (juce::Colours::white.withAlpha (f.vintage ? 0.12f : 0.08f));
        g.fillPath (majors, juce::AffineTransform::translation (0, 0.5f));
        return;
    }

    juce::Path all (ticks);
    all.addPath (majors);
    all.addPath (arcStroke);
    drawGlow (g, all, f.tickGlow.withAlpha (f.vintage ? 0.5f : 0.42f), 10.0f);
    drawGlow (g, all, f.tickGlow.withAlpha (0.75f), 3.0f);
    g.setColour (f.tickGlow);
    g.fillPath (arcStroke);
    g.setColour (f.tickOn);
    g.fillPath (ticks);
    g.fillPath (majors);
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.fillPath (majors);
}
} // namespace ql::artgen
