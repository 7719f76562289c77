#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the surface places each widget, in the 1200 by 800 design space. The plate's recesses,
// wells and windows are drawn behind these rectangles, and the LED glows are centred on the lamps
// that the key faces and the plate carry, so everything here must match the surface's layout.
namespace ql::artgen::layout
{
struct KeyPlace
{
    const char* id;
    juce::Rectangle<float> face;
    bool latching;
};

inline const std::array<KeyPlace, 13> keys {
    { { "prev", { 290, 16, 62, 82 }, false },
      { "next", { 616, 16, 62, 82 }, false },
      { "save", { 682, 23, 82, 70 }, false },
      { "load", { 766, 23, 82, 71 }, false },
      { "menu", { 850, 22, 86, 72 }, false },
      { "autogain", { 328, 131, 271, 71 }, true },
      { "bypass", { 608, 132, 278, 70 }, true },
      { "modern", { 286, 604, 314, 70 }, true },
      { "vintage", { 600, 604, 328, 70 }, true },
      { "size75", { 940, 28, 58, 47 }, true },
      { "size100", { 998, 26, 56, 49 }, true },
      { "size125", { 1054, 26, 56, 49 }, true },
      { "size150", { 1110, 26, 64, 49 }, true } }
};

inline const KeyPlace& keyPlace (const juce::String& id)
{
    for (auto& k : keys)
        if (id == k.id)
            return k;

    jassertfalse;
    return keys[0];
}

inline const juce::Rectangle<float> programSlot { 354, 32, 260, 50 };
inline const juce::Rectangle<float> hintStrip { 280, 716, 720, 54 };
inline const juce::Rectangle<float> versionText { 1080, 731, 84, 24 };
inline const juce::Rectangle<float> characterLegend { 510, 576, 180, 22 };

constexpr std::array<float, 4> knobCentreX { 177.0f, 459.0f, 741.0f, 1023.0f };
constexpr float knobCentreY = 374.0f;

inline juce::Rectangle<float> readOut (int i) { return { 87.0f + 282.0f * (float) i, 502.0f, 180.0f, 46.0f }; }
inline juce::Rectangle<float> legend (int i) { return { 47.0f + 282.0f * (float) i, 227.0f, 260.0f, 22.0f }; }

// Knob art, relative to the knob centre: the ring image is (-114, -114, 228, 196), the cap
// (-72, -72, 144, 144) and the pointer (-4, -68, 8, 136).
constexpr float ringImageLeft = -114.0f, ringImageTop = -114.0f;
constexpr float capRadius = 72.0f;
constexpr float wellRadius = 80.0f;
constexpr float tickInner = 87.0f, tickOuter = 97.0f, tickOuterMajor = 101.0f;
constexpr int tickCount = 25; // every 11.25 degrees from -135 to +135, so the lit wedge ends between ticks
constexpr float startAngleDegrees = -135.0f, endAngleDegrees = 135.0f;

// The auto-gain lamp sits on the AUTO GAIN key, the size lamps are bars under the size keys.
inline const juce::Point<float> autoGainLamp { 354.0f, 166.5f };
constexpr float autoGainLampRadius = 6.5f;
inline juce::Rectangle<float> sizeLampBar (int i) { return { 956.0f + 56.0f * (float) i, 76.0f, 28.0f, 3.0f }; }

inline const juce::Rectangle<float> autoGainLedUp { 288, 91, 145, 128 };
inline const juce::Rectangle<float> autoGainLedDown { 288, 91, 148, 116 };
inline const std::array<juce::Rectangle<float>, 4> sizeLedUp { { { 923, 28, 101, 90 }, { 967, 29, 116, 87 }, { 1026, 28, 116, 86 }, { 1082, 28, 118, 87 } } };
inline const std::array<juce::Rectangle<float>, 4> sizeLedDown { { { 923, 28, 101, 90 }, { 967, 28, 116, 88 }, { 1026, 28, 116, 86 }, { 1082, 28, 118, 87 } } };
} // namespace ql::artgen::layout
