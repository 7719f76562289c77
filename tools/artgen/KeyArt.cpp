#include "ArtTools.h"
#include "ProductArt.h"

namespace ql::artgen
{
namespace
{
    constexpr int up = 0, latched = 1, down = 2;

    bool isSmallKey (const layout::KeyPlace& key)
    {
        return key.face.getHeight() < 60.0f;
    }

    // The unlit lamp on the AUTO GAIN key, which the lit LED image covers when Auto Gain runs.
    void paintLampLens (juce::Graphics& g, const Finish& f, juce::Point<float> centre)
    {
        auto r = layout::autoGainLampRadius;
        juce::Path bezel;
        bezel.addEllipse (juce::Rectangle<float> (2 * (r + 2.0f), 2 * (r + 2.0f)).withCentre (centre));
        g.setGradientFill ({ f.vintage ? f.trimLight : f.keyEdgeLight, centre.x, centre.y - r - 2, f.vintage ? f.trimDark : f.keyEdgeDark, centre.x, centre.y + r + 2, false });
        g.fillPath (bezel);

        juce::Rectangle<float> lens (2 * r, 2 * r);
        lens = lens.withCentre (centre);
        g.setGradientFill ({ f.lampOffLens.brighter (0.5f), centre.x - 2, centre.y - 3, f.lampOffLens.darker (0.6f), centre.x + 3, centre.y + r, true });
        g.fillEllipse (lens);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (lens, 0.8f);
        // a small window reflection, as on a glass lens
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillEllipse (centre.x - r * 0.55f, centre.y - r * 0.62f, r * 0.5f, r * 0.32f);
    }

    void paintChevron (juce::Graphics& g, const Finish& f, juce::Rectangle<float> cap, bool pointsLeft, bool pressed)
    {
        auto c = cap.getCentre();
        auto s = 7.0f;
        juce::Path p;
        auto dir = pointsLeft ? -1.0f : 1.0f;
        p.startNewSubPath (c.x - dir * s * 0.45f, c.y - s);
        p.lineTo (c.x + dir * s * 0.55f, c.y);
        p.lineTo (c.x - dir * s * 0.45f, c.y + s);
        juce::PathStrokeType stroke (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.strokePath (p, stroke, juce::AffineTransform::translation (0, -0.7f));
        g.setColour (f.keyEdgeLight.withAlpha (0.25f));
        g.strokePath (p, stroke, juce::AffineTransform::translation (0, 0.8f));
        g.setColour (f.keySymbol.withAlpha (pressed ? 0.75f : 0.9f));
        g.strokePath (p, stroke);
    }
} // namespace

void paintKeyFace (juce::Image& image, const Finish& f, const layout::KeyPlace& key, int state)
{
    DesignContext dc (image);
    auto& g = dc.g;
    auto area = key.face.withZeroOrigin();
    auto small = isSmallKey (key);
    auto margin = small ? 3.0f : 3.5f;
    auto corner = small ? 4.0f : 5.5f;
    auto sink = state == down ? 1.0f : (state == latched ? 0.5f : 0.0f);

    // the flat floor of the key bed: the plate draws the same colour round the face
    g.fillAll (f.wellFloor);

    auto cap = area.reduced (margin).translated (0, sink);
    juce::Path capPath;
    capPath.addRoundedRectangle (cap, corner);

    if (f.vintage)
    {
        // a thin brass collar round every key
        juce::Path collar;
        collar.addRoundedRectangle (area.reduced (margin - 1.6f), corner + 1.4f);
        g.setGradientFill ({ f.trimLight.withAlpha (0.9f), 0, area.getY(), f.trimDark, 0, area.getBottom(), false });
        g.fillPath (collar);
        g.setColour (f.wellFloor);
        g.fillRoundedRectangle (area.reduced (margin - 0.6f), corner + 0.6f);
    }

    // the cap's shadow on the floor: long when up, almost gone when held down
    auto shadowDepth = state == up ? 2.6f : (state == latched ? 1.6f : 0.5f);
    drawSoftShape (g, capPath, juce::Colours::black.withAlpha (0.85f), state == down ? 1.2f : 2.2f, { 0, shadowDepth });

    // body
    auto top = f.keyTop;
    auto bottom = f.keyBottom;
    if (state == down)
    {
        top = top.darker (0.25f);
        bottom = bottom.darker (0.1f);
    }
    g.setGradientFill ({ top, 0, cap.getY(), bottom, 0, cap.getBottom(), false });
    g.fillPath (capPath);

    // the dished top face, a little inside the body
    auto faceInset = small ? 2.2f : 3.0f;
    auto face = cap.reduced (faceInset, faceInset * 0.9f).withTrimmedBottom (small ? 0.8f : 1.5f);
    juce::Path facePath;
    facePath.addRoundedRectangle (face, corner - 1.5f);
    auto faceTop = state == down ? top.darker (0.2f) : top.darker (0.12f);
    auto faceBottom = state == down ? bottom.brighter (0.05f) : top.brighter (0.05f);
    g.setGradientFill ({ faceTop, 0, face.getY(), faceBottom, 0, face.getBottom(), false });
    g.fillPath (facePath);

    // Latching keys carry an indicator line at the lower edge of the cap, lit while latched. The
    // window-size keys have their lamps on the plate below them instead, so their caps only glow.
    auto hasIndicator = key.latching && ! juce::String (key.id).startsWith ("size");
    auto barWidth = juce::jmin (face.getWidth() * 0.42f, 90.0f);
    auto barHeight = 2.2f;
    juce::Rectangle<float> bar (face.getCentreX() - barWidth * 0.5f, face.getBottom() - barHeight - 3.5f, barWidth, barHeight);

    if (state == latched)
    {
        auto tint = f.keyLatchedTint;
        auto strength = hasIndicator ? (f.vintage ? 0.22f : 0.12f) : (f.vintage ? 0.3f : 0.2f);
        juce::ColourGradient wash (tint.withAlpha (strength), face.getCentreX(), face.getBottom(), tint.withAlpha (0.0f), face.getCentreX(), face.getY() - face.getHeight() * 0.3f, true);
        g.setGradientFill (wash);
        g.fillPath (facePath);

        if (hasIndicator)
        {
            juce::Path barPath;
            barPath.addRoundedRectangle (bar, barHeight * 0.5f);
            drawGlow (g, barPath, tint.withAlpha (0.6f), 9.0f);
            g.setGradientFill ({ f.lampCore, bar.getCentreX(), bar.getCentreY(), tint, bar.getX(), bar.getCentreY(), true });
            g.fillPath (barPath);
        }
    }
    else if (hasIndicator)
    {
        // the indicator line, unlit
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRoundedRectangle (bar, barHeight * 0.5f);
        g.setColour (f.keyLatchedTint.withAlpha (state == down ? 0.16f : 0.1f));
        g.fillRoundedRectangle (bar.reduced (0.3f), barHeight * 0.5f);
        g.setColour (f.keyEdgeLight.withAlpha (0.12f));
        g.fillRect (bar.withY (bar.getBottom()).withHeight (0.5f));
    }

    // a soft sheen across the upper part of a raised cap
    if (state != down)
    {
        juce::Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (facePath);
        g.setGradientFill ({ juce::Colours::white.withAlpha (f.vintage ? 0.05f : 0.07f), 0, face.getY(), juce::Colours::white.withAlpha (0.0f), 0, face.getY() + face.getHeight() * 0.45f, false });
        g.fillRect (face);
    }

    // bevels: the light catches the top edge of a raised key; a pressed key shows its top in shadow
    {
        juce::Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (capPath);

        if (state == down)
        {
            drawInnerShadow (g, capPath, juce::Colours::black.withAlpha (0.7f), 1.6f, { 0, 1.2f });
        }
        else
        {
            g.setColour (f.keyEdgeLight.withAlpha (state == up ? 0.55f : 0.35f));
            g.drawRoundedRectangle (cap.translated (0, 0.6f).reduced (0.3f), corner, 0.8f);
            g.setColour (f.keyEdgeDark.withAlpha (0.9f));
            g.drawRoundedRectangle (cap.translated (0, -0.6f).reduced (0.3f), corner, 0.9f);
        }

        // the edge between the body and the top face
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawRoundedRectangle (face.expanded (0.4f), corner - 1.1f, 0.7f);
        g.setColour (f.keyEdgeLight.withAlpha (state == down ? 0.08f : 0.18f));
        g.drawRoundedRectangle (face.translated (0, 0.5f), corner - 1.5f, 0.5f);
    }

    // a fine texture so that the caps read as material, not as flat fills
    addGrain (image, capPath, f.vintage ? 0.03f : 0.02f, f.vintage ? 0.05f : 0.0f, f.vintage ? 0.0f : 0.03f, f.seed + (juce::uint32) state + (juce::uint32) (key.face.getX() * 7));

    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawRoundedRectangle (cap.expanded (0.35f), corner + 0.35f, 0.7f);

    if (juce::String (key.id) == "prev" || juce::String (key.id) == "next")
        paintChevron (g, f, face, juce::String (key.id) == "prev", state == down);

    if (juce::String (key.id) == "autogain")
        paintLampLens (g, f, layout::autoGainLamp - key.face.getPosition() + juce::Point<float> (0, state == down ? 1.0f : 0.0f));
}
} // namespace ql::artgen
