#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>

namespace ql::ui
{
// The decoded image set of one finish of the control surface. There are exactly two, modern and
// vintage, both built by the first call of getSkin and shared read-only by everything that draws.
class Skin
{
public:
    // Builds the finish from the embedded images; only getSkin constructs skins.
    explicit Skin (bool vintage);

    // The face of key `id` in state `state` (0 up, 1 latched, 2 down). Falls back to the key's up
    // face, then to emptyImage (null) when the key has no face at all.
    const juce::Image& getKeyImage (const juce::String& id, int state) const;

    // Paints the part of the plate under `area` (design coordinates) at the origin of g, or fills
    // g with the plate fallback colour when this finish has no plate.
    void paintPlateRegion (juce::Graphics& g, juce::Rectangle<int> area) const;

    juce::Image plate;
    juce::Image knobcap;
    juce::Image knobPointer;
    juce::Image ringOn;
    juce::Image ringOff;
    juce::Image ledAutoGain;
    juce::Image ledAutoGainDown;
    juce::Image emptyImage; // always null
    std::array<juce::Image, 4> ledSize; // the 75, 100, 125 and 150 per cent keys, key up
    std::array<juce::Image, 4> ledSizeDown; // the same, key held down
    std::map<juce::String, juce::Image> keyImages; // "<id>/<state word>" -> face

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Skin)
};

// The component property that selects the finish for a component and its descendants: true
// vintage, false modern; the nearest holder on the way up decides.
inline constexpr const char* vintageFinishProperty = "qlVintageFinish";

// The key ids and the state words that make up the key-face names.
inline constexpr std::array<const char*, 13> keyIds { "prev", "next", "save", "load", "menu", "autogain", "bypass", "modern", "vintage", "size75", "size100", "size125", "size150" };
inline constexpr std::array<const char*, 3> keyStateWords { "up", "latched", "down" };

// The window-size percentages, in the order of Skin::ledSize.
inline constexpr std::array<int, 4> windowSizePercents { 75, 100, 125, 150 };

// The vintage skin when true, else the modern one. The first call builds both.
const Skin& getSkin (bool vintage);

// The skin of the finish that applies to the component (modern for a null component or when no
// component on the way up holds vintageFinishProperty).
const Skin& getSkinFor (const juce::Component* component);

// 1 "latched", 2 "down", anything else "up".
juce::String keyStateName (int state);

// Decodes the embedded image "<prefix><name>_png" through JUCE's image cache; null when the table
// has no such block or it does not decode.
juce::Image loadSkinImage (const juce::String& prefix, const juce::String& name);

// Draws the whole image stretched into area (aspect ratio not kept). Draws nothing and leaves g
// untouched for a null image or an opacity of 0 or less; otherwise leaves the resampling quality
// high and the opacity at 1.
void drawImageStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float opacity);

// As drawImageStretched, rotated by `angle` radians about the centre of area; g's state is restored.
void drawImageRotated (juce::Graphics& g,
                       const juce::Image& image,
                       juce::Rectangle<float> area,
                       float angle,
                       float opacity);
} // namespace ql::ui
