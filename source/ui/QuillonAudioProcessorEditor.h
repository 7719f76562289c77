#pragma once

#include "ui/Surface.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QuillonAudioProcessor;

// The plug-in's window: the fixed 1200 by 800 control surface, scaled as one to the stored window scale.
class QuillonAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit QuillonAudioProcessorEditor (QuillonAudioProcessor& processor);
    ~QuillonAudioProcessorEditor() override;

    // Sizes the window from the tree's "uiScale", clamped to 75-150 per cent.
    void applyUiScale();

    static double clampUiScale (double scale);

    ql::ui::Surface& getSurface() noexcept { return surface; }

    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    QuillonAudioProcessor& audioProcessor;
    ql::ui::Surface surface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillonAudioProcessorEditor)
};
