#pragma once

#include "ArtLayout.h"
#include "Finish.h"

// The painters of the control surface's images. Each draws one image of one finish into a
// cleared image of exactly twice its design rectangle.
namespace ql::artgen
{
void paintPlate (juce::Image& image, const Finish& finish);

void paintKnobCap (juce::Image& image, const Finish& finish);
void paintKnobPointer (juce::Image& image, const Finish& finish);
void paintKnobRing (juce::Image& image, const Finish& finish, bool lit);

// state: 0 up, 1 latched, 2 held down
void paintKeyFace (juce::Image& image, const Finish& finish, const layout::KeyPlace& key, int state);

void paintAutoGainLed (juce::Image& image, const Finish& finish, bool keyDown);
void paintSizeLed (juce::Image& image, const Finish& finish, int index, bool keyDown);
} // namespace ql::artgen
