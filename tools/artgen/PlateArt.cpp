/*
 * Paints the whole 1200 by 800 plate into one image, from back to front. Gradients come first,
 * then grain and, on vintage, hammering applied to the pixels themselves; after that a second
 * drawing context adds shading, wear, panel, screws, lettering, key beds, windows and knob wells.
 * Later steps cover earlier ones, so the order of calls is part of the look. The Finish supplies
 * colours and its vintage flag picks between two treatments, while positions of keys, knobs and
 * windows come from layout.
 */
#include "ArtTools.h"
#include "ProductArt.h"

#include <cmath>

namespace ql::artgen
{
namespace
{
    // These two lines divide the plate into header, controls and footer. Background fills, grooves
    // and the control panel take their edges from them, but the lettering has fixed coordinates
    // and does not follow a change.
    constexpr float headerBottom = 110.0f;
    constexpr float footerTop = 700.0f;

    juce::Rectangle<float> unionOf (std::initializer_list<const char*> ids)
    {
        // The empty start rectangle must not take part in the union: it lies at 0, 0, so getUnion
        // would stretch the result to the plate's top left corner. An empty list gives an empty
        // rectangle.
        juce::Rectangle<float> r;
        for (auto* id : ids)
            r = r.isEmpty() ? layout::keyPlace (id).face : r.getUnion (layout::keyPlace (id).face);
        return r;
    }

    // A machined groove across the plate: a dark cut with a lit lower lip.
    void groove (juce::Graphics& g, const Finish& f, float y, float x0, float x1)
    {
        g.setColour (f.edgeDark.withAlpha (0.85f));
        g.fillRect (x0, y - 0.75f, x1 - x0, 1.25f);
        g.setColour (f.edgeLight.withAlpha (f.vintage ? 0.22f : 0.18f));
        g.fillRect (x0, y + 0.5f, x1 - x0, 0.75f);
    }

    // A recess whose floor is flat `floor` inside `r`: the key faces and windows sit on that floor.
    // Its walls and lip lie outside `r`, lit on the lower side since the light comes from above.
    void recess (juce::Graphics& g, const Finish& f, juce::Rectangle<float> r, float corner, juce::Colour floor, float wall)
    {
        // Three shapes are stacked from large to small, each covering the middle of the one
        // before, so the floor has to be filled last. Corners grow by the same amount as the
        // sides, which keeps the curves concentric. With wall = 3 the lip reaches 3 units beyond r
        // and the inner wall 1.65.
        juce::Path outer;
        outer.addRoundedRectangle (r.expanded (wall), corner + wall);
        drawSoftShape (g, outer, juce::Colours::black.withAlpha (0.55f), 3.0f, { 0, 1.5f });

        // the lip: a chamfer that catches light at the bottom and falls into shadow at the top
        juce::ColourGradient lip (f.edgeDark, 0, r.getY() - wall, f.edgeLight.withAlpha (0.8f), 0, r.getBottom() + wall, false);
        lip.addColour (0.45, f.edgeDark.interpolatedWith (f.edgeLight, 0.25f));
        g.setGradientFill (lip);
        g.fillPath (outer);

        juce::Path wallPath;
        wallPath.addRoundedRectangle (r.expanded (wall * 0.55f), corner + wall * 0.55f);
        g.setColour (floor.darker (0.4f));
        g.fillPath (wallPath);
        g.setColour (floor);
        g.fillRoundedRectangle (r, corner);
    }

    // A read-out window: a bezel, then dark glass with a faint reflection. Everything the widgets
    // draw (program name, values, hints) shows on the glass.
    void window (juce::Graphics& g, const Finish& f, juce::Rectangle<float> r, float corner, float bezelWidth = 4.0f)
    {
        // The rectangle passed in is the glass and the bezel is added outside it, so a caller with
        // little room must shrink r or pass a narrower bezelWidth. Below 1.4 units the inner bevel
        // would hide all the metal.
        auto bezel = r.expanded (bezelWidth);
        juce::Path bezelPath;
        bezelPath.addRoundedRectangle (bezel, corner + bezelWidth);
        drawSoftShape (g, bezelPath, juce::Colours::black.withAlpha (0.6f), 3.0f, { 0, 2.0f });
        juce::ColourGradient metal (f.trimLight, 0, bezel.getY(), f.trimDark, 0, bezel.getBottom(), false);
        metal.addColour (0.5, f.trimMid);
        g.setGradientFill (metal);
        g.fillPath (bezelPath);
        g.setColour (f.trimDark.darker (0.5f));
        g.drawRoundedRectangle (bezel.reduced (0.4f), corner + bezelWidth - 0.4f, 0.8f);

        juce::Path inner;
        inner.addRoundedRectangle (r.expanded (1.4f), corner + 1.4f);
        g.setGradientFill ({ f.trimDark.darker (0.6f), 0, r.getY(), f.trimMid.brighter (0.2f), 0, r.getBottom(), false });
        g.fillPath (inner);

        juce::Path glass;
        glass.addRoundedRectangle (r, corner);
        g.setColour (f.windowGlass);
        g.fillPath (glass);
        drawInnerShadow (g, glass, juce::Colours::black.withAlpha (0.9f), 3.0f, { 0, 2.0f });

        // The clip is undone when the function returns. Left in place, it would cut off everything
        // drawn later outside this glass.
        juce::Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (glass);
        // the reflection of the room in the glass: a soft band across the upper half
        juce::ColourGradient sheen (f.windowReflection.withAlpha (0.09f), 0, r.getY(), f.windowReflection.withAlpha (0.0f), 0, r.getY() + r.getHeight() * 0.55f, false);
        g.setGradientFill (sheen);
        juce::Path band;
        band.startNewSubPath (r.getX(), r.getY());
        band.lineTo (r.getRight(), r.getY());
        band.lineTo (r.getRight(), r.getY() + r.getHeight() * 0.3f);
        // The lower edge sags to about 51 per cent of the height, just short of the 55 per cent
        // where the sheen reaches zero, so the band melts away there and shows its edge mostly at
        // the right, where it ends at 30 per cent.
        band.quadraticTo (r.getCentreX(), r.getY() + r.getHeight() * 0.62f, r.getX(), r.getY() + r.getHeight() * 0.45f);
        band.closeSubPath();
        g.fillPath (band);
        g.setColour (f.windowReflection.withAlpha (0.05f));
        g.fillRect (r.withHeight (1.0f).translated (0, r.getHeight() - 1.5f));
    }

    void screw (juce::Graphics& g, const Finish& f, juce::Point<float> c, float angle)
    {
        const float r = 6.0f;
        juce::Rectangle<float> head (2 * r, 2 * r);
        head = head.withCentre (c);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (head.expanded (1.2f).translated (0, 0.8f));
        g.setGradientFill ({ f.screwLight, c.x - r * 0.6f, c.y - r * 0.8f, f.screwDark, c.x + r * 0.5f, c.y + r, true });
        g.fillEllipse (head);
        g.setColour (f.edgeDark.withAlpha (0.8f));
        g.drawEllipse (head, 0.6f);

        // Both slot shapes are built round 0, 0, since the transform below rotates about the
        // origin before moving the result to the screw's centre.
        juce::Path slot;
        if (f.vintage)
        {
            // slotted, as on older gear
            slot.addRoundedRectangle (-r * 0.82f, -0.9f, r * 1.64f, 1.8f, 0.6f);
        }
        else
        {
            // hex socket
            slot.addPolygon ({}, 6, 2.6f, 0.0f);
        }
        auto t = juce::AffineTransform::rotation (angle).translated (c);
        g.setColour (juce::Colours::black.withAlpha (0.85f));
        g.fillPath (slot, t);
        g.setColour (f.screwLight.withAlpha (0.4f));
        // The extra shift comes after the rotation, so the lit rim lies straight below the slot
        // whatever the angle.
        g.strokePath (slot, juce::PathStrokeType (0.4f), t.translated (0, 0.6f));
    }

    // Discs are filled from the largest inwards, at 5, 2 and 0 units beyond wellRadius. The
    // collar's gradient runs light to dark and the lip's dark to light, so the first seems raised
    // and the second sunk. The cap itself is not drawn, just its shadow.
    void knobWell (juce::Graphics& g, const Finish& f, juce::Point<float> c)
    {
        // a shallow turned collar round the knob, then the deep well the cap sits in
        const float collar = layout::wellRadius + 5.0f;
        juce::Path collarPath;
        collarPath.addEllipse (c.x - collar, c.y - collar, 2 * collar, 2 * collar);
        drawSoftShape (g, collarPath, juce::Colours::black.withAlpha (0.45f), 4.0f, { 0, 2.0f });
        g.setGradientFill ({ f.edgeLight.withAlpha (0.55f), c.x, c.y - collar, f.edgeDark, c.x, c.y + collar, false });
        g.fillPath (collarPath);

        const float lip = layout::wellRadius + 2.0f;
        g.setGradientFill ({ f.edgeDark, c.x, c.y - lip, f.edgeLight.withAlpha (0.7f), c.x, c.y + lip, false });
        g.fillEllipse (c.x - lip, c.y - lip, 2 * lip, 2 * lip);

        juce::Path well;
        auto w = layout::wellRadius;
        well.addEllipse (c.x - w, c.y - w, 2 * w, 2 * w);
        g.setColour (f.wellFloor);
        g.fillPath (well);
        drawInnerShadow (g, well, juce::Colours::black, 4.0f, { 0, 3.0f });

        // the cap's own shadow on the floor of the well
        juce::Path cap;
        auto r = layout::capRadius;
        cap.addEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
        {
            // The shadow is offset and blurred, so without this clip it could spill over the lip.
            // The clip ends with the block, before the scale marks outside the well.
            juce::Graphics::ScopedSaveState s (g);
            g.reduceClipRegion (well);
            drawSoftShape (g, cap, juce::Colours::black.withAlpha (0.9f), 4.0f, { 1.5f, 4.0f });
        }

        // scale marks on the plate outside the ticks: dots at the five major positions
        for (int i = 0; i <= 4; ++i)
        {
            // Four steps of 67.5 degrees span 270 in all, so the last dot meets the end of the
            // scale only while endAngleDegrees is startAngleDegrees + 270.
            auto a = juce::degreesToRadians (layout::startAngleDegrees + 67.5f * (float) i);
            auto p = c.getPointOnCircumference (layout::tickOuterMajor + 6.0f, a);
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.fillEllipse (juce::Rectangle<float> (2.6f, 2.6f).withCentre (p.translated (0, -0.4f)));
            g.setColour (f.vintage ? f.tickOffMajor : f.edgeLight.withAlpha (0.6f));
            g.fillEllipse (juce::Rectangle<float> (2.0f, 2.0f).withCentre (p));
        }
    }

    void lampSlot (juce::Graphics& g, const Finish& f, juce::Rectangle<float> bar)
    {
        g.setColour (f.edgeLight.withAlpha (0.35f));
        g.fillRoundedRectangle (bar.expanded (1.2f).translated (0, 0.6f), 2.0f);
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (bar.expanded (1.0f), 2.0f);
        // The unlit lens has the same bar and 1.5 corner as the lamp in paintSizeLed; change one
        // and the lit shape no longer matches the lens.
        g.setGradientFill ({ f.lampOffLens.brighter (0.4f), 0, bar.getY(), f.lampOffLens.darker (0.5f), 0, bar.getBottom(), false });
        g.fillRoundedRectangle (bar, 1.5f);
    }

    void maker (juce::Graphics& g, const Finish& f)
    {
        // the maker's emblem: a ring cut by a short bar, then the name
        juce::Point<float> c (48.0f, 744.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (juce::Rectangle<float> (22, 22).withCentre (c.translated (0, -0.6f)), 2.4f);
        g.setColour (f.markInk);
        g.drawEllipse (juce::Rectangle<float> (22, 22).withCentre (c), 2.4f);
        g.fillRoundedRectangle (juce::Rectangle<float> (2.4f, 12.0f).withCentre (c), 1.0f);

        drawEngravedText (g, "Orvanta Audio", makeFont (Weight::medium, 18.0f, 0.08f), { 66, 731, 220, 26 }, juce::Justification::centredLeft, f.markInk, juce::Colours::black.withAlpha (0.7f), f.edgeLight.withAlpha (0.15f));
    }

    void productName (juce::Graphics& g, const Finish& f)
    {
        auto font = makeFont (Weight::bold, 50.0f, f.vintage ? 0.02f : -0.01f);
        juce::Rectangle<float> area (34, 26, 240, 60);

        if (f.vintage)
        {
            // enamel badge: a brass plate with the name in cream on brown
            juce::Rectangle<float> badge (24, 24, 246, 64);
            juce::Path p;
            p.addRoundedRectangle (badge, 8.0f);
            drawSoftShape (g, p, juce::Colours::black.withAlpha (0.7f), 3.0f, { 0, 2.0f });
            juce::ColourGradient brass (f.trimLight, 0, badge.getY(), f.trimDark, 0, badge.getBottom(), false);
            brass.addColour (0.45, f.trimMid);
            g.setGradientFill (brass);
            g.fillPath (p);
            auto inner = badge.reduced (3.5f);
            g.setGradientFill ({ juce::Colour (0xff4a2e18), 0, inner.getY(), juce::Colour (0xff2a190c), 0, inner.getBottom(), false });
            g.fillRoundedRectangle (inner, 5.0f);
            g.setColour (f.trimLight.withAlpha (0.5f));
            g.drawRoundedRectangle (inner.reduced (2.5f), 3.5f, 0.8f);
            drawEngravedText (g, "Quillon", font, area.translated (6, 0), juce::Justification::centredLeft, f.nameInk, juce::Colours::black.withAlpha (0.8f), f.trimLight.withAlpha (0.25f));
        }
        else
        {
            drawEngravedText (g, "Quillon", font, area, juce::Justification::centredLeft, f.nameInk, juce::Colours::black.withAlpha (0.8f), f.edgeLight.withAlpha (0.2f));
            // a thin accent rule under the name, the one touch of the lamp colour on the plate
            g.setColour (f.lampGlow.withAlpha (0.75f));
            g.fillRect (36.0f, 82.0f, 28.0f, 1.5f);
            g.setColour (f.edgeLight.withAlpha (0.25f));
            g.fillRect (68.0f, 82.0f, 196.0f, 0.75f);
        }
    }

    // Vintage enamel is a hammered finish: a bumpy surface lit from above, not a flat colour.
    void addHammertone (juce::Image& image, const Finish& f)
    {
        shadePixels (image, image.getBounds(), [&] (float x, float y, juce::Colour c)
                     {
            // Two layers of noise form a height map: bumps about 4.5 units across and, at half the
            // strength, finer ones about 2 units across. The height is sampled again a step e
            // above and to the left, with the same seeds, and the differences give the slope.
            const float scale = 1.0f / 4.5f, e = 0.35f;
            auto n = valueNoise (x * scale, y * scale, f.seed + 11) + 0.5f * valueNoise (x * scale * 2.3f, y * scale * 2.3f, f.seed + 12);
            auto ny = valueNoise (x * scale, (y - e) * scale, f.seed + 11) + 0.5f * valueNoise (x * scale * 2.3f, (y - e) * scale * 2.3f, f.seed + 12);
            auto nx = valueNoise ((x - e) * scale, y * scale, f.seed + 11) + 0.5f * valueNoise ((x - e) * scale * 2.3f, y * scale * 2.3f, f.seed + 12);
            // slope towards the light (upper left) brightens, away darkens; quantised to keep the
            // file small
            auto lit = std::round (((n - ny) * 0.8f + (n - nx) * 0.5f) * 40.0f) / 40.0f;
            // For example, differences of 0.1 and 0.06 give 0.08 + 0.03 = 0.11, rounded to 0.1, so
            // the colour is multiplied by 1.055. Level ground gives 1 and leaves the colour as it
            // was.
            auto k = 1.0f + 0.55f * lit;
            return juce::Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, c.getFloatRed() * k),
                                                juce::jlimit (0.0f, 1.0f, c.getFloatGreen() * k),
                                                juce::jlimit (0.0f, 1.0f, c.getFloatBlue() * k),
                                                1.0f); });
    }

    // Years of use: fine scratches in the enamel, a little polish round the screws. Seeded, so
    // the same every time.
    void addWear (juce::Graphics& g, const Finish& f)
    {
        // Each scratch takes seven numbers from this generator in a fixed order. An added, dropped
        // or moved call changes the scratches after it and so the finished artwork.
        juce::Random random ((juce::int64) f.seed);

        for (int i = 0; i < 46; ++i)
        {
            auto x = random.nextFloat() * 1200.0f, y = random.nextFloat() * 800.0f;
            auto angle = random.nextFloat() * juce::MathConstants<float>::twoPi;
            auto length = 12.0f + random.nextFloat() * 60.0f;
            auto bend = (random.nextFloat() - 0.5f) * length * 0.2f;
            // Lengths run from 12 to 72 units. The curve's control point moves by at most a tenth
            // of the length on each axis, so by up to 4 for a scratch of 40.
            juce::Point<float> a (x, y), b = a.getPointOnCircumference (length, angle);
            auto mid = (a + b) * 0.5f + juce::Point<float> (bend, -bend);
            juce::Path scratch;
            scratch.startNewSubPath (a);
            scratch.quadraticTo (mid, b);
            g.setColour (f.edgeLight.withAlpha (0.05f + 0.06f * random.nextFloat()));
            g.strokePath (scratch, juce::PathStrokeType (0.35f + 0.3f * random.nextFloat()));
        }

        for (auto [x, y] : { std::pair { 14.0f, 14.0f }, { 1186.0f, 14.0f }, { 14.0f, 786.0f }, { 1186.0f, 786.0f } })
        {
            // These centres must match the screws in paintPlate. The polish fades out over 16
            // units and the screw head, drawn later with a radius of 6, covers its middle.
            g.setGradientFill ({ f.edgeLight.withAlpha (0.12f), x, y, f.edgeLight.withAlpha (0.0f), x + 16.0f, y, true });
            g.fillEllipse (x - 16.0f, y - 16.0f, 32.0f, 32.0f);
        }
    }

    // The control section between the header and the footer is a panel of its own: raised and
    // chamfered on the modern finish, framed by a faded silk-screened double rule on the vintage.
    void controlPanel (juce::Graphics& g, const Finish& f)
    {
        juce::Rectangle<float> panel (18.0f, headerBottom + 9.0f, 1164.0f, footerTop - headerBottom - 18.0f);

        if (f.vintage)
        {
            auto ink = juce::Colour (0xffd9c294);
            g.setColour (ink.withAlpha (0.32f));
            g.drawRoundedRectangle (panel, 8.0f, 1.2f);
            g.setColour (ink.withAlpha (0.2f));
            g.drawRoundedRectangle (panel.reduced (4.0f), 5.0f, 0.6f);
            return;
        }

        juce::Path p;
        p.addRoundedRectangle (panel, 6.0f);
        drawSoftShape (g, p, juce::Colours::black.withAlpha (0.5f), 8.0f, { 0, 3.0f });
        g.setGradientFill ({ f.plateTop.brighter (0.04f), 0, panel.getY(), f.plateBottom, 0, panel.getBottom(), false });
        // Opacity belongs to the current fill, so it has to be set after the gradient, which would
        // replace it. At 0.55 the grain of the plate still shows through.
        g.setOpacity (0.55f);
        g.fillPath (p);
        g.setOpacity (1.0f);
        g.setColour (f.edgeLight.withAlpha (0.32f));
        g.drawRoundedRectangle (panel.translated (0, 0.5f), 6.0f, 0.8f);
        g.setColour (f.edgeDark.withAlpha (0.9f));
        g.drawRoundedRectangle (panel.expanded (0.6f), 6.6f, 0.8f);
    }

    // A shallow seat turned into the panel round each knob, under the scale ticks.
    void knobSeat (juce::Graphics& g, const Finish& f, juce::Point<float> c)
    {
        const float r = layout::tickOuterMajor + 11.0f;
        juce::Path seat;
        seat.addEllipse (c.x - r, c.y - r, 2 * r, 2 * r);

        if (f.vintage)
        {
            // a printed scale arc outside the ticks
            juce::Path arc;
            // At 2.5 units beyond the ticks the arc runs between them and the dots that knobWell
            // puts at 6.
            auto ar = layout::tickOuterMajor + 2.5f;
            arc.addCentredArc (c.x, c.y, ar, ar, 0.0f, juce::degreesToRadians (layout::startAngleDegrees), juce::degreesToRadians (layout::endAngleDegrees), true);
            g.setColour (juce::Colour (0xffd9c294).withAlpha (0.3f));
            g.strokePath (arc, juce::PathStrokeType (0.9f));
            return;
        }

        g.setColour (juce::Colours::black.withAlpha (0.16f));
        g.fillPath (seat);
        // concentric lathe marks
        for (float rr = layout::wellRadius + 8.0f; rr < r - 1.0f; rr += 1.5f)
        {
            // The rings come 1.5 units apart, which moves the fmod value by 10.95, or 0.95 modulo
            // 2. Faint and invisible rings therefore nearly alternate, with now and then two alike
            // in a row.
            g.setColour (juce::Colours::white.withAlpha (std::fmod (rr * 7.3f, 2.0f) < 1.0f ? 0.018f : 0.0f));
            g.drawEllipse (c.x - rr, c.y - rr, 2 * rr, 2 * rr, 0.5f);
        }
        drawInnerShadow (g, seat, juce::Colours::black.withAlpha (0.55f), 3.0f, { 0, 1.5f });
        g.setGradientFill ({ f.edgeDark.withAlpha (0.0f), c.x, c.y - r, f.edgeLight.withAlpha (0.35f), c.x, c.y + r, false });
        g.drawEllipse (c.x - r, c.y - r, 2 * r, 2 * r, 0.8f);
    }

    void characterBracket (juce::Graphics& g, const Finish& f)
    {
        // lines either side of the CHARACTER legend that turn down towards its two keys
        auto y = layout::characterLegend.getCentreY();
        auto left = layout::keyPlace ("modern").face;
        auto right = layout::keyPlace ("vintage").face;
        juce::Path p;
        // Two separate sub-paths leave the legend free between them. They rely on the legend lying
        // between the keys, with more than 18 units from each side of it to the outer edge of the
        // key there.
        p.startNewSubPath (left.getX() + 12.0f, y + 8.0f);
        p.lineTo (left.getX() + 12.0f, y);
        p.lineTo (layout::characterLegend.getX() - 6.0f, y);
        p.startNewSubPath (layout::characterLegend.getRight() + 6.0f, y);
        p.lineTo (right.getRight() - 12.0f, y);
        p.lineTo (right.getRight() - 12.0f, y + 8.0f);
        juce::PathStrokeType stroke (1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.strokePath (p, stroke, juce::AffineTransform::translation (0, -0.6f));
        g.setColour (f.vintage ? f.tickOff : f.edgeLight.withAlpha (0.45f));
        g.strokePath (p, stroke);
    }
} // namespace

void paintPlate (juce::Image& image, const Finish& f)
{
    {
        DesignContext dc (image);
        auto& g = dc.g;
        g.setGradientFill ({ f.plateTop, 0, headerBottom, f.plateBottom, 0, footerTop, false });
        g.fillAll();
        g.setGradientFill ({ f.headerTop, 0, 0, f.headerBottom, 0, headerBottom, false });
        g.fillRect (0.0f, 0.0f, 1200.0f, headerBottom);
        g.setGradientFill ({ f.headerTop, 0, footerTop, f.headerBottom, 0, 800, false });
        g.fillRect (0.0f, footerTop, 1200.0f, 800.0f - footerTop);
    }

    juce::Path whole;
    whole.addRectangle (0, 0, 1200, 800);
    addGrain (image, whole, f.grain, f.mottle, f.streak, f.seed);

    if (f.vintage)
        addHammertone (image, f);

    DesignContext dc (image);
    auto& g = dc.g;

    // light falls on the middle of the panel; the edges and corners are a little darker
    {
        // The radius, from 600, 330 to -60, 860, is about 846 units, so the inner 381 stay
        // untouched. On the modern finish the top corners, some 685 away, get black at about 0.2
        // alpha.
        juce::ColourGradient light (juce::Colours::black.withAlpha (0.0f), 600.0f, 330.0f, juce::Colours::black.withAlpha (f.vintage ? 0.42f : 0.3f), -60.0f, 860.0f, true);
        light.addColour (0.45, juce::Colours::black.withAlpha (0.0f));
        g.setGradientFill (light);
        g.fillAll();
    }

    if (f.vintage)
        addWear (g, f);

    controlPanel (g, f);

    // the plate's edge and the grooves between its three sections
    g.setColour (f.edgeLight.withAlpha (0.3f));
    g.drawRect (juce::Rectangle<float> (1.0f, 1.0f, 1198.0f, 798.0f), 1.0f);
    g.setColour (f.edgeDark);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, 1200.0f, 800.0f), 1.0f);
    groove (g, f, headerBottom, 10.0f, 1190.0f);
    groove (g, f, footerTop, 10.0f, 1190.0f);

    // Each angle comes from the screw's position, so the screws are turned differently yet the
    // same on every run: about 0.53 radians at top left, 2.85 at bottom left.
    for (auto [x, y] : { std::pair { 14.0f, 14.0f }, { 1186.0f, 14.0f }, { 14.0f, 786.0f }, { 1186.0f, 786.0f } })
        screw (g, f, { x, y }, 0.35f + x * 0.01f + y * 0.003f);

    productName (g, f);
    maker (g, f);

    // key beds: flat floors under the faces, walls outside them
    for (auto group : { unionOf ({ "prev", "next" }), unionOf ({ "save", "load", "menu" }), unionOf ({ "autogain" }), unionOf ({ "bypass" }), unionOf ({ "modern", "vintage" }) })
        recess (g, f, group.expanded (1.5f), 4.0f, f.wellFloor, 3.0f);

    // The bed of the size keys reaches 4 units below the lamps. It asks bar 0 alone, so the four
    // bars have to share one bottom edge. The slots come after the recess, whose floor would cover
    // them.
    auto sizeBed = unionOf ({ "size75", "size100", "size125", "size150" }).expanded (1.5f).withBottom (layout::sizeLampBar (0).getBottom() + 4.0f);
    recess (g, f, sizeBed, 4.0f, f.wellFloor, 3.0f);
    for (int i = 0; i < 4; ++i)
        lampSlot (g, f, layout::sizeLampBar (i));

    // One unit less above and below with a 1.8 bezel means that the frame sticks out just 0.8
    // units beyond the slot vertically.
    window (g, f, layout::programSlot.reduced (0.0f, 1.0f), 3.0f, 1.8f);
    window (g, f, layout::hintStrip, 5.0f);
    window (g, f, layout::versionText.expanded (6.0f, 2.0f), 3.0f);

    for (int i = 0; i < 4; ++i)
    {
        // The seat goes first, since its disc also covers the area that the well then fills.
        knobSeat (g, f, { layout::knobCentreX[(size_t) i], layout::knobCentreY });
        knobWell (g, f, { layout::knobCentreX[(size_t) i], layout::knobCentreY });
        // Reduced by 3 and given the default bezel of 4, the frame ends 1 unit above and below the
        // layout rectangle.
        window (g, f, layout::readOut (i).reduced (0, 3.0f), 4.0f);
    }

    characterBracket (g, f);
}
} // namespace ql::artgen
