#pragma once

// What the Surface's construction, display and command files share: the design-space areas that
// more than one of them uses, and the version the surface shows.
#include "ui/Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ql::ui::surface
{
inline const juce::String versionText { "1.9.7" };
inline const auto& sizePercents = windowSizePercents;

inline const juce::Rectangle<float> programSlotArea { 354.0f, 32.0f, 260.0f, 50.0f };
inline const juce::Rectangle<float> menuFaceArea { 852.0f, 26.0f, 76.0f, 62.0f };
inline const juce::Rectangle<float> stripArea { 280.0f, 716.0f, 720.0f, 54.0f };

// Design-space rectangles become component bounds and repaint areas by rounding each of x, y,
// width and height on its own.
inline juce::Rectangle<int> roundedBounds (juce::Rectangle<float> r)
{
    return { juce::roundToInt (r.getX()),
             juce::roundToInt (r.getY()),
             juce::roundToInt (r.getWidth()),
             juce::roundToInt (r.getHeight()) };
}
} // namespace ql::ui::surface
