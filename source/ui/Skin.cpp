/*
 * Decodes the embedded images of a finish once and hands them to drawing code by reference. The
 * Skin constructor loads the whole set through loadSkinImage; getSkin keeps one Skin for each
 * finish, and getSkinFor picks between them by walking up the component tree. An image that cannot
 * be loaded stays null: the plate then gives way to a flat colour, a key face to the key's up
 * face, and the two draw helpers do nothing.
 */
#include "ui/Skin.h"

#include "ui/Palette.h"

#include <BinaryData.h>

namespace ql::ui
{
namespace
{
    // The constructor stores and getKeyImage looks up through this one function, so both build the
    // same text, such as "save/down".
    juce::String keyFaceKey (const juce::String& id, const juce::String& stateWord)
    {
        return id + "/" + stateWord;
    }
} // namespace

juce::String keyStateName (int state)
{
    switch (state)
    {
        case 1:
            return "latched";
        case 2:
            return "down";
        default:
            return "up";
    }
}

juce::Image loadSkinImage (const juce::String& prefix, const juce::String& name)
{
    // The prefix "vintage_" and the name "ring_on" make "vintage_ring_on_png".
    const auto resourceName = prefix + name + "_png";
    int size = 0;

    if (const auto* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
        data != nullptr && size > 0)
        return juce::ImageCache::getFromMemory (data, size);

    return {};
}

Skin::Skin (bool vintage)
{
    const juce::String prefix = vintage ? "vintage_" : "";

    plate = loadSkinImage (prefix, "plate");
    knobcap = loadSkinImage (prefix, "knobcap");
    knobPointer = loadSkinImage (prefix, "knob_pointer");
    ringOn = loadSkinImage (prefix, "ring_on");
    ringOff = loadSkinImage (prefix, "ring_off");
    ledAutoGain = loadSkinImage (prefix, "led_autogain");

    for (size_t i = 0; i < windowSizePercents.size(); ++i)
    {
        const auto name = "led_size" + juce::String (windowSizePercents[i]);
        ledSize[i] = loadSkinImage (prefix, name);
        ledSizeDown[i] = loadSkinImage (prefix, name + "_down");
    }

    ledAutoGainDown = loadSkinImage (prefix, "led_autogain_down");

    for (const auto* id : keyIds)
    {
        for (const auto* stateWord : keyStateWords)
        {
            // The program keys have no latched face; a missing face is simply absent.
            auto face = loadSkinImage (prefix, juce::String ("key_") + id + "_" + stateWord);

            // Storing a null face would make the first lookup in getKeyImage succeed and hide the
            // fallback to the up face.
            if (face.isValid())
                keyImages.emplace (keyFaceKey (id, stateWord), std::move (face));
        }
    }
}

const juce::Image& Skin::getKeyImage (const juce::String& id, int state) const
{
    // For "prev" in state 1 this misses "prev/latched", and the second lookup returns "prev/up".
    if (const auto found = keyImages.find (keyFaceKey (id, keyStateName (state))); found != keyImages.end())
        return found->second;

    if (const auto found = keyImages.find (keyFaceKey (id, "up")); found != keyImages.end())
        return found->second;

    // The result is a reference, so the null image has to be a member and not a temporary.
    return emptyImage;
}

// An area at (290, 16) of 62 by 82 reads the plate from (580, 32), 124 by 164 pixels, and lands at
// the origin of g.
void Skin::paintPlateRegion (juce::Graphics& g, juce::Rectangle<int> area) const
{
    if (! plate.isValid())
    {
        g.fillAll (palette::plateFallback);
        return;
    }

    // The plate is stored at twice the design resolution.
    g.drawImage (plate,
                 0,
                 0,
                 area.getWidth(),
                 area.getHeight(),
                 2 * area.getX(),
                 2 * area.getY(),
                 2 * area.getWidth(),
                 2 * area.getHeight());
}

const Skin& getSkin (bool vintage)
{
    // Both finishes are decoded on the first request, whichever it asks for, so that switching
    // Character later swaps images without decoding.
    static const Skin modern (false);
    static const Skin vintageSkin (true);
    return vintage ? vintageSkin : modern;
}

const Skin& getSkinFor (const juce::Component* component)
{
    // The walk starts at the component itself, and a property holding false ends it just as true
    // does, so a child can stay modern inside a vintage parent.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (const auto* value = c->getProperties().getVarPointer (vintageFinishProperty))
            return getSkin (static_cast<bool> (*value));

    return getSkin (false);
}

void drawImageStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float opacity)
{
    if (! image.isValid() || opacity <= 0.0f)
        return;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.setOpacity (opacity);
    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
    g.setOpacity (1.0f);
}

void drawImageRotated (juce::Graphics& g,
                       const juce::Image& image,
                       juce::Rectangle<float> area,
                       float angle,
                       float opacity)
{
    if (! image.isValid() || opacity <= 0.0f)
        return;

    const auto pivot = area.getCentre();
    // Without the saved state the rotation would also turn whatever is drawn with g afterwards.
    juce::Graphics::ScopedSaveState state (g);
    // Since y grows downwards, an angle of pi/2 carries a mark from the top of a square area to
    // its right side.
    g.addTransform (juce::AffineTransform::rotation (angle, pivot.x, pivot.y));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.setOpacity (opacity);
    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
    g.setOpacity (1.0f);
}
} // namespace ql::ui
