#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Makes a parameter tree that comes from outside (a host's state block, a preset file) safe to put
// in place of the live tree. The framework's own replacement trusts the incoming tree: a parameter
// without a child silently loses its value, a "nan" value becomes a live parameter value, and a
// foreign root tag becomes the tree's type, so that the next host save writes a block that the next
// restore refuses. Message thread only.
class StateRepair
{
public:
    // The root properties the system keeps next to the parameters.
    static const juce::Identifier presetNameProperty;
    static const juce::Identifier uiScaleProperty;

    // A repaired deep copy of incoming (which is left untouched), or an invalid tree when incoming is
    // invalid. The copy carries the live tree's type, has a child for every parameter (those it lacked
    // hold the parameter's current value), keeps the current value wherever a "value" is not a finite
    // number, and drops a "uiScale" that is not finite.
    static juce::ValueTree repair (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& incoming);

    // Replaces the live tree with the repaired incoming tree. Does nothing and returns false when
    // incoming is invalid.
    static bool replaceState (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& incoming);

private:
    StateRepair() = delete;
};
