#pragma once

#include <memory>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "processor/engine/HalfBandOversampler.h"
#include "processor/engine/SaturationStage.h"
#include "processor/engine/WowFlutter.h"

/** The whole wet path: level reference, wow and flutter, 8x oversampling, one tape stage per
    channel, oversampling down and a ramped output gain, with an automatic gain estimate.

    prepare() runs while no audio is processed; process() and the accessors run on the audio thread.
*/
class SaturationEngine
{
public:
    /** The control values handed over once per piece of a host block. */
    struct Snapshot
    {
        float drive = 0.35f; // 0..1
        float warmth = 0.5f; // 0..1
        float wowFlutter = 0.2f; // 0..1
        float outputDb = 0.0f; // output gain in dB
        juce::int32 vintage = 0; // 1 selects Vintage, anything else Modern
    };

    SaturationEngine() = default;

    /** Discards all signal state and rebuilds everything for the given rate, block size and channels. */
    void prepare (double newSampleRate, int maximumBlockSize, int channelCount);

    /** Processes the buffer in place; any length. */
    void process (juce::AudioBuffer<float>& buffer, const Snapshot& snapshot);

    /** Clears all signal state. */
    void reset();

    /** Wow and flutter base delay plus the oversampler's latency, in host samples; valid after prepare. */
    int getLatencySamples() const noexcept;

    /** The linear output gain applied to the last processed sample. */
    float getOutputGain() const noexcept { return outputGain.getCurrentValue(); }

    /** The automatic gain estimate in dB, -24..24. */
    float getAutoGainDb() const noexcept { return autoGainDb; }

    /** The control values as smoothed so far, after the last control tick. */
    struct SmoothedControls
    {
        float drive, warmth, wowAmount, character;
    };

    SmoothedControls getSmoothedControls() const noexcept { return { drive, warmth, wowAmount, character }; }

private:
    float smoothTowards (float current, float target) const noexcept;
    void controlTick (const Snapshot& snapshot);
    void processChunk (juce::AudioBuffer<float>& chunk, int numSamples, int numChannelsToProcess);
    void captureReference (const juce::AudioBuffer<float>& chunk, int numSamples, int numChannelsToProcess);
    void runTapeStages (juce::dsp::AudioBlock<float>& oversampled, int numChannelsToProcess);
    void applyOutputGainAndMeasure (juce::AudioBuffer<float>& chunk, int numSamples, int numChannelsToProcess);

    std::vector<SaturationStage> stages;
    WowFlutter wowFlutter;
    std::unique_ptr<HalfBandOversampler> oversampler;
    int oversamplingLatency = 0;
    juce::AudioBuffer<float> referenceBlock;
    juce::AudioBuffer<float> referenceDelay;
    int referenceWritePosition = 0;
    int controlBlockSize = 16;
    int samplesUntilTick = 0;
    bool started = false;
    double sampleRate = 44100.0;
    double powerCoefficient = 0.0;
    double inputPower = 0.0, outputPower = 0.0;
    float character = 0.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> outputGain { 1.0f };
    float drive = 0.35f, warmth = 0.5f, wowAmount = 0.2f;
    float smoothingCoefficient = 0.0f;
    float autoGainDb = 0.0f;
    int numChannels = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaturationEngine)
};
