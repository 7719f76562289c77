#pragma once

#include "processor/PresetManager.h"
#include "processor/engine/SaturationEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The plug-in's audio processor: two buses, seven parameters, the tape engine, a latency-matched dry
// path for the bypass cross-fade, and the state handed to the host.
class QuillonAudioProcessor : public juce::AudioProcessor
{
public:
    QuillonAudioProcessor();
    ~QuillonAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Message thread: the editor and the control surface reach the audio side through these.
    juce::AudioProcessorValueTreeState parameters;
    PresetManager presetManager;

    // The output gain the engine applied last, in dB (floor -100). Written by the audio thread after
    // every piece with a relaxed store; the surface's timer reads it with a relaxed load.
    std::atomic<float> outputGainDb { 0.0f };

private:
    void processInBlocks (juce::AudioBuffer<float>& buffer, bool hostBypass);
    void processSubBlock (juce::AudioBuffer<float>& piece, bool hostBypass);
    void captureDry (float* const* channels, int numChannels, int numSamples);

    // Looked up once in the constructor; the audio thread never searches parameters by name.
    std::atomic<float>* driveValue = nullptr;
    std::atomic<float>* warmthValue = nullptr;
    std::atomic<float>* wowFlutterValue = nullptr;
    std::atomic<float>* outputDbValue = nullptr;
    std::atomic<float>* characterValue = nullptr;
    std::atomic<float>* autoGainValue = nullptr;
    std::atomic<float>* bypassValue = nullptr;
    juce::RangedAudioParameter* bypassParameter = nullptr;

    SaturationEngine engine;

    // Audio thread only, between two prepareToPlay calls.
    juce::AudioBuffer<float> dryDelay;
    int dryDelayLength = 0;
    int dryWritePosition = 0;
    juce::AudioBuffer<float> dryScratch;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> bypassRamp;
    float smoothedAutoGainDb = 0.0f;

    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillonAudioProcessor)
};
