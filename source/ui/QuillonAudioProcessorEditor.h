#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class QuillonAudioProcessor;

// Placeholder editor until the control surface lands.
class QuillonAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit QuillonAudioProcessorEditor (QuillonAudioProcessor& processor);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillonAudioProcessorEditor)
};
