#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

// One entry of the program list.
struct PresetEntry
{
    juce::String name;
    bool isBuiltIn = false;
    juce::File file;
};

// The processor's preset library: the built-in "Init" followed by the preset files of the per-user
// preset folder. Message thread only.
class PresetManager
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& parameters);

    juce::File getPresetFolder() const;
    void rescan();
    const std::vector<PresetEntry>& getPresets() const;

    bool savePreset (const juce::String& name);
    void loadPreset (int index);
    void loadPresetFile (const juce::File& file);
    void applyPresetState (juce::ValueTree state, const juce::String& name);

    int getCurrentPresetIndex() const;
    juce::String getCurrentPresetName() const;
    void setCurrentPresetName (const juce::String& name);

    static bool compareNames (const PresetEntry& a, const PresetEntry& b);

    std::function<void()> onListChanged;
    std::function<void()> onPresetLoaded;

private:
    juce::AudioProcessorValueTreeState& parameters;
    std::vector<PresetEntry> presets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
