/*
 * Builds a list describing each artwork image, then draws the entries one at a time, encodes them
 * as PNG and writes them to disk. Each entry carries its folder, file name, pixel size and a
 * painter closure, so nothing is drawn while the list is being built. The kit's images state their
 * pixel sizes outright, while the images of a finish derive theirs from design rectangles.
 */
#include "ArtCatalogue.h"

#include "ArtTools.h"
#include "KitArt.h"
#include "PngEncoding.h"
#include "ProductArt.h"

namespace ql::artgen
{
namespace
{
    // Only the rectangle's size counts, not its position. At two pixels per unit the 8 by 136
    // pointer becomes 16 by 272.
    juce::Point<int> pixelSize (juce::Rectangle<float> design)
    {
        return { juce::roundToInt (design.getWidth() * pixelsPerUnit), juce::roundToInt (design.getHeight() * pixelsPerUnit) };
    }

    // The painters hold f by reference and run long after this returns, so the finish must outlive
    // the list. Each finish adds 49 entries: 7 single images, 8 size LEDs and 34 key faces.
    void addFinish (std::vector<ArtImage>& list, const Finish& f)
    {
        auto add = [&] (juce::String name, juce::Rectangle<float> design, bool alpha, std::function<void (juce::Image&)> paint)
        {
            auto size = pixelSize (design);
            list.push_back ({ "images", f.prefix + name + ".png", size.x, size.y, alpha, std::move (paint) });
        };

        add ("plate", { 1200, 800 }, false, [&f] (juce::Image& i)
             { paintPlate (i, f); });
        add ("knobcap", { 144, 144 }, true, [&f] (juce::Image& i)
             { paintKnobCap (i, f); });
        add ("knob_pointer", { 8, 136 }, true, [&f] (juce::Image& i)
             { paintKnobPointer (i, f); });
        add ("ring_on", { 228, 196 }, true, [&f] (juce::Image& i)
             { paintKnobRing (i, f, true); });
        add ("ring_off", { 228, 196 }, true, [&f] (juce::Image& i)
             { paintKnobRing (i, f, false); });
        add ("led_autogain", layout::autoGainLedUp, true, [&f] (juce::Image& i)
             { paintAutoGainLed (i, f, false); });
        add ("led_autogain_down", layout::autoGainLedDown, true, [&f] (juce::Image& i)
             { paintAutoGainLed (i, f, true); });

        const char* sizes[] = { "75", "100", "125", "150" };

        // The painters copy s, because the loop variable is gone by the time they run.
        for (int s = 0; s < 4; ++s)
        {
            add (juce::String ("led_size") + sizes[s], layout::sizeLedUp[(size_t) s], true, [&f, s] (juce::Image& i)
                 { paintSizeLed (i, f, s, false); });
            add (juce::String ("led_size") + sizes[s] + "_down", layout::sizeLedDown[(size_t) s], true, [&f, s] (juce::Image& i)
                 { paintSizeLed (i, f, s, true); });
        }

        const char* stateWords[] = { "up", "latched", "down" };

        // Keys that don't latch skip state 1: 5 of them give 10 faces and the 8 latching ones give
        // 24. Holding key by reference is fine as layout::keys lives as long as the program, but
        // state has to be copied.
        for (auto& key : layout::keys)
            for (int state = 0; state < 3; ++state)
                if (key.latching || state != 1)
                    add (juce::String ("key_") + key.id + "_" + stateWords[state], key.face, false, [&f, &key, state] (juce::Image& i)
                         { paintKeyFace (i, f, key, state); });
    }
} // namespace

std::vector<ArtImage> makeCatalogue()
{
    std::vector<ArtImage> list;
    list.push_back ({ "context", "context.png", 800, 640, true, [] (juce::Image& i)
                      { paintKitPanel (i); } });
    list.push_back ({ "context", "context_button_up.png", 480, 112, true, [] (juce::Image& i)
                      { paintKitButton (i, false); } });
    list.push_back ({ "context", "context_button_down.png", 480, 112, true, [] (juce::Image& i)
                      { paintKitButton (i, true); } });
    addFinish (list, modernFinish());
    addFinish (list, vintageFinish());
    return list;
}

juce::Image renderArtImage (const ArtImage& entry)
{
    // software images, so that the pixels do not depend on a graphics driver
    juce::Image image (entry.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, entry.width, entry.height, true, juce::SoftwareImageType());
    entry.paint (image);
    return image;
}

// Stops at the first failure and leaves the files already written in place. Progress is told the
// path before the image is drawn, so a reported file may still fail.
juce::Result writeArtwork (const juce::File& outputFolder, const std::function<void (const juce::String&)>& progress)
{
    for (auto& entry : makeCatalogue())
    {
        auto file = outputFolder.getChildFile (entry.folder).getChildFile (entry.fileName);

        if (progress)
            progress (file.getFullPathName());

        auto bytes = encodePng (renderArtImage (entry));

        if (bytes.isEmpty())
            return juce::Result::fail ("could not encode " + entry.fileName);

        // The folder has to exist before the file is written; one that is already there counts as
        // success.
        if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (bytes.getData(), bytes.getSize()))
            return juce::Result::fail ("could not write " + file.getFullPathName());
    }

    return juce::Result::ok();
}
} // namespace ql::artgen
