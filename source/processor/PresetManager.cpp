#include "PresetManager.h"

// Placeholder so that the processor builds; the preset library replaces it.
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& p)
    : parameters (p) { rescan(); }
juce::File PresetManager::getPresetFolder() const { return {}; }
void PresetManager::rescan() { presets = { PresetEntry { "Init", true, {} } }; }
const std::vector<PresetEntry>& PresetManager::getPresets() const { return presets; }
bool PresetManager::savePreset (const juce::String&) { return false; }
void PresetManager::loadPreset (int) {}
void PresetManager::loadPresetFile (const juce::File&) {}
void PresetManager::applyPresetState (juce::ValueTree, const juce::String&) {}
int PresetManager::getCurrentPresetIndex() const { return 0; }
juce::String PresetManager::getCurrentPresetName() const { return "Init"; }
void PresetManager::setCurrentPresetName (const juce::String&) {}
bool PresetManager::compareNames (const PresetEntry& a, const PresetEntry& b) { return a.name.compareIgnoreCase (b.name) < 0; }
