#include "QuillonAudioProcessorEditor.h"

#include "processor/QuillonAudioProcessor.h"

QuillonAudioProcessorEditor::QuillonAudioProcessorEditor (QuillonAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    setSize (1200, 800);
}

void QuillonAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}
