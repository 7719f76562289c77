/*
 * Composes one still picture of the surface from the catalogue's images. The images of the chosen
 * finish are rendered first and kept in a map under names without finish prefix or extension, so
 * the drawing code is the same for both finishes. Everything is then painted back to front in 1200
 * x 800 design units: plate, knobs, keys, LEDs and the remaining texts. A single transform maps
 * those units to the output size.
 */
#include "SurfacePreview.h"

#include "ArtCatalogue.h"
#include "ArtLayout.h"
#include "ArtTools.h"

#include <map>

namespace ql::artgen
{
namespace
{
    const juce::Colour textBright (0xfffcfb84), textDim (0xff8c8918);

    void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> r, float height, float kerning, bool bright, bool glow, Weight w = Weight::medium)
    {
        auto font = makeFont (w, height, kerning);
        // The glow follows the glyph outlines and has to be drawn first, so that the crisp text
        // lies on top of it.
        if (glow)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addFittedText (font, s, r.getX(), r.getY(), r.getWidth(), r.getHeight(), juce::Justification::centred, 1, 1.0f);
            juce::Path p;
            glyphs.createPath (p);
            drawGlow (g, p, textBright.withAlpha (0.35f), 6.0f);
        }
        g.setColour (bright ? textBright : textDim);
        g.setFont (font);
        g.drawText (s, r, juce::Justification::centred, false);
    }
} // namespace

juce::Image renderSurfacePreview (bool vintage, float scale)
{
    std::map<juce::String, juce::Image> images;
    auto prefix = juce::String (vintage ? "vintage_" : "");

    // Both finishes share the images folder and differ by file name: for the vintage finish
    // "vintage_plate.png" is stored as "plate". Entries of the other finish are skipped and never
    // rendered.
    for (auto& entry : makeCatalogue())
        if (entry.folder == "images" && (vintage == entry.fileName.startsWith ("vintage_")))
            images[entry.fileName.fromFirstOccurrenceOf (prefix, false, false).upToLastOccurrenceOf (".png", false, false)] = renderArtImage (entry);

    // Looking up an unknown name adds a null image to the map, and drawing that paints nothing. A
    // renamed catalogue entry therefore shows up as a gap in the picture, not as an error.
    auto get = [&] (const juce::String& n)
    { return images[n]; };
    juce::Image out (juce::Image::RGB, juce::roundToInt (1200 * scale), juce::roundToInt (800 * scale), true);
    juce::Graphics g (out);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    auto draw = [&] (const juce::String& name, juce::Rectangle<float> r)
    {
        g.drawImage (get (name), r, juce::RectanglePlacement::stretchToFit);
    };

    draw ("plate", { 0, 0, 1200, 800 });

    const float values[] = { 0.0f, 0.35f, 0.5f, 1.0f };
    const char* titles[] = { "DRIVE", "WARMTH", "WOW & FLUTTER", "OUTPUT" };
    const char* readouts[] = { "0 %", "35 %", "50 %", "12.0 dB" };

    for (int i = 0; i < 4; ++i)
    {
        auto cx = layout::knobCentreX[(size_t) i], cy = layout::knobCentreY;
        juce::Rectangle<float> ring (cx - 114, cy - 114, 228, 196);
        draw ("ring_off", ring);
        // Maps 0..1 to a sweep of 270 degrees centred on twelve o'clock: 0 gives -135, 0.35 gives
        // -40.5, 0.5 gives 0 and 1 gives 135 degrees.
        auto angle = juce::degreesToRadians (values[i] * 270.0f - 135.0f);
        {
            juce::Graphics::ScopedSaveState s (g);
            juce::Path pie;
            // The lit ring is drawn over the unlit one through a wedge that starts at -140.625
            // degrees and ends 5.625 degrees past the pointer. At value 0 a wedge of 11.25 degrees
            // stays lit. The wedge's radius of 228 reaches beyond the ring image, so only its
            // straight edges cut the ring.
            pie.addPieSegment (cx - 228, cy - 228, 456, 456, -2.4543693f, angle + 0.0981748f, 0.0f);
            g.reduceClipRegion (pie);
            draw ("ring_on", ring);
        }
        draw ("knobcap", { cx - 72, cy - 72, 144, 144 });
        {
            // The saved state confines the rotation to the pointer; without it the legends and the
            // following knobs would turn as well.
            juce::Graphics::ScopedSaveState s (g);
            g.addTransform (juce::AffineTransform::rotation (angle, cx, cy));
            draw ("knob_pointer", { cx - 4, cy - 68, 8, 136 });
        }
        text (g, titles[i], layout::legend (i), 20.51f, 0.049f, true, false);
        text (g, readouts[i], layout::readOut (i), 22.0f, 0.02f, true, true);
    }

    const char* words[] = { "up", "latched", "down" };
    std::map<juce::String, int> states { { "autogain", 1 }, { "modern", 1 }, { "size100", 1 }, { "load", 2 }, { "bypass", 0 }, { "vintage", 2 } };
    std::map<juce::String, juce::String> captions { { "save", "SAVE" }, { "load", "LOAD" }, { "menu", "MENU" }, { "autogain", "AUTOGAIN" }, { "bypass", "BYPASS" }, { "modern", "MODERN" }, { "vintage", "VINTAGE" }, { "size75", "75" }, { "size100", "100" }, { "size125", "125" }, { "size150", "150" } };

    for (auto& key : layout::keys)
    {
        // Keys not listed in the table are up. The number also picks the word in the image name,
        // so the order of words must match the states.
        auto state = states.count (key.id) ? states[key.id] : 0;
        draw (juce::String ("key_") + key.id + "_" + words[state], key.face);
        auto caption = captions[key.id];
        if (caption.isNotEmpty())
        {
            auto small = key.face.getHeight() < 60;
            // Keys that do not latch always have a bright caption; a latching key is dim while it
            // is up.
            auto lit = ! key.latching || state != 0;
            // A held key's caption moves down by one unit. On keys lower than 60 units the trimmed
            // bottom edge lifts the caption by 3.
            text (g, caption, key.face.reduced (2).translated (0, state == 2 ? 1.0f : 0.0f).withTrimmedBottom (small ? 6 : 0), small ? 15.04f : 19.14f, 0.04f, lit, state != 0);
        }
    }

    draw ("led_autogain", layout::autoGainLedUp);
    draw ("led_size100", layout::sizeLedUp[1]);
    text (g, "Init", layout::programSlot, 22.0f, 0.02f, true, true);
    text (g, "CHARACTER", layout::characterLegend, 19.14f, 0.059f, true, false);
    // The escaped bytes are UTF-8 and need fromUTF8, because JUCE's plain char constructor expects
    // ASCII.
    text (g, juce::String ("MODERN ") + juce::String::fromUTF8 ("\xe2\x80\x93") + " drive 35 %  warmth 50 %", layout::hintStrip, 17.77f, 0.01f, true, true, Weight::regular);
    g.setColour (textBright);
    g.setFont (makeFont (Weight::medium, 16.41f, 0.039f));
    g.drawText ("VER. 1.9.7", layout::versionText, juce::Justification::centredRight, false);
    return out;
}
} // namespace ql::artgen
