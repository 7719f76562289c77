/*
 * Paints the glowing lamp images for the auto gain key and the size keys, each with its key up or
 * down. Both painters shift the drawing so that plate coordinates from layout land inside the
 * image, build a lamp path and hand it to one shared routine for halo and lens. The edge fade then
 * works on finished pixels, so it comes after the block that holds the drawing context has closed.
 */
#include "ArtTools.h"
#include "ProductArt.h"

namespace ql::artgen
{
namespace
{
    // Fades the image's alpha to zero over the last few pixels of each side, so that no glow is
    // ever cut off by the edge of its rectangle.
    void fadeEdges (juce::Image& image, float units)
    {
        // Sizes are turned from pixels into design units here, so the fade width is a distance in
        // the design and does not depend on pixelsPerUnit. With a width of 10, a pixel 5 units
        // from its nearest side keeps half its alpha.
        auto w = (float) image.getWidth() / pixelsPerUnit;
        auto h = (float) image.getHeight() / pixelsPerUnit;
        shadePixels (image, image.getBounds(), [&] (float x, float y, juce::Colour c)
                     {
            auto e = juce::jmin (x, y, w - x, h - y);
            auto k = smoothStep (0.0f, units, e);
            return c.withMultipliedAlpha (k); });
    }

    void paintGlowingShape (juce::Graphics& g, const Finish& f, const juce::Path& lamp, float bloom, bool hot)
    {
        // wide soft halo, tighter bloom, then the lit lens itself
        drawGlow (g, lamp, f.lampGlow.withAlpha (f.vintage ? 0.5f : 0.42f), bloom);
        drawGlow (g, lamp, f.lampGlow.withAlpha (0.7f), bloom * 0.4f);
        drawGlow (g, lamp, f.lampHot.withAlpha (hot ? 1.0f : 0.9f), bloom * 0.15f);

        auto b = lamp.getBounds();
        juce::ColourGradient body (f.lampCore, b.getCentreX(), b.getCentreY(), f.lampHot, b.getX(), b.getCentreY(), true);
        // The gradient's radius is half the width of the lamp. A pressed key keeps the core colour
        // out to 55 per cent of that radius; otherwise the colour there has already moved 35 per
        // cent towards lampHot.
        body.addColour (0.55, hot ? f.lampCore : f.lampCore.interpolatedWith (f.lampHot, 0.35f));
        g.setGradientFill (body);
        g.fillPath (lamp);
    }
} // namespace

void paintAutoGainLed (juce::Image& image, const Finish& f, bool keyDown)
{
    {
        DesignContext dc (image);
        auto& g = dc.g;
        auto rect = keyDown ? layout::autoGainLedDown : layout::autoGainLedUp;
        g.addTransform (juce::AffineTransform::translation (-rect.getX(), -rect.getY()));
        auto centre = layout::autoGainLamp + juce::Point<float> (0, keyDown ? 1.0f : 0.0f);
        auto r = layout::autoGainLampRadius;

        juce::Path lamp;
        lamp.addEllipse (juce::Rectangle<float> (2 * r, 2 * r).withCentre (centre));
        paintGlowingShape (g, f, lamp, keyDown ? 34.0f : 38.0f, keyDown);

        if (f.vintage)
        {
            // the filament of a small incandescent bulb behind the jewel
            juce::Path filament;
            filament.startNewSubPath (centre.x - 2.6f, centre.y + 0.8f);
            filament.cubicTo (centre.x - 1.2f, centre.y - 2.0f, centre.x + 1.2f, centre.y + 2.4f, centre.x + 2.6f, centre.y - 0.6f);
            g.setColour (juce::Colours::white.withAlpha (0.9f));
            g.strokePath (filament, juce::PathStrokeType (0.8f));
        }

        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.fillEllipse (centre.x - r * 0.55f, centre.y - r * 0.62f, r * 0.5f, r * 0.32f);
    }
    fadeEdges (image, 10.0f);
}

void paintSizeLed (juce::Image& image, const Finish& f, int index, bool keyDown)
{
    {
        DesignContext dc (image);
        auto& g = dc.g;
        auto rect = (keyDown ? layout::sizeLedDown : layout::sizeLedUp)[(size_t) index];
        g.addTransform (juce::AffineTransform::translation (-rect.getX(), -rect.getY()));
        // Unlike the auto gain lamp, which drops one unit with its key, the bar stays put when the
        // key is down.
        auto bar = layout::sizeLampBar (index);

        juce::Path lamp;
        lamp.addRoundedRectangle (bar, 1.5f);
        paintGlowingShape (g, f, lamp, keyDown ? 26.0f : 22.0f, keyDown);

        // the light spills upward onto the underside of the key face
        juce::ColourGradient spill (f.lampGlow.withAlpha (0.2f), bar.getCentreX(), bar.getY(), f.lampGlow.withAlpha (0.0f), bar.getCentreX(), bar.getY() - 14.0f, false);
        g.setGradientFill (spill);
        g.fillRect (bar.expanded (4.0f, 0).withTop (bar.getY() - 14.0f).withBottom (bar.getY()));
    }
    fadeEdges (image, 8.0f);
}
} // namespace ql::artgen
