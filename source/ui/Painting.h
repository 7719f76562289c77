#pragma once

// The whole drawing vocabulary of the surface in one include.
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ql::ui
{
// Draws text in g's current font (the caller sets it): an optional soft glow of the colour at
// alpha byte 28 one pixel around, a shadow one pixel below, then the text. Leaves g's colour set
// to `colour`.
void drawTextWithGlow (juce::Graphics& g,
                       const juce::String& text,
                       juce::Rectangle<float> area,
                       juce::Justification justification,
                       juce::Colour colour,
                       bool glow);

// The sunken box of the surface's notices: a dark fill, a two-pixel dark top edge and a
// one-pixel light bottom edge.
void drawInsetBox (juce::Graphics& g, juce::Rectangle<float> box, float cornerSize);

// Makes an opaque widget look transparent: paints the part of its finish's plate that lies under
// its bounds (which are design coordinates, since widgets are children of the surface).
void paintPlateBehind (juce::Graphics& g, const juce::Component& component);
} // namespace ql::ui
