#pragma once

#include <array>
#include <vector>

#include <juce_dsp/juce_dsp.h>

/** 8x oversampling through three 2x half-band equiripple FIR stages at maximum quality, with an
    integer latency: juce::dsp::Oversampling<float> with filterHalfBandFIREquiripple, factor
    exponent 3, maximum quality and integer latency, sample for sample and bit for bit, at a
    fraction of its cost. The filters are the framework's own designs and the closing fractional
    delay is the framework's Thiran delay line; each output is the framework's sum, in its order,
    only worked out for neighbouring samples at once in the vector registers and without moving
    the filter histories sample by sample.

    Constructed and initialised while no audio is processed; reset and the processing calls
    allocate nothing and run on the audio thread.
*/
class HalfBandOversampler
{
public:
    static constexpr int factor = 8;

    /** For one or two channels. */
    explicit HalfBandOversampler (int numChannels);

    /** Sizes everything for blocks of at most this many samples at the base rate, then resets. */
    void initProcessing (int maximumNumberOfSamplesBeforeOversampling);

    /** The latency in samples at the base rate, the fractional delay included: a whole number. */
    float getLatencyInSamples() const noexcept { return latency; }

    int getOversamplingFactor() const noexcept { return factor; }

    /** Clears the filter histories and the fractional delay. */
    void reset() noexcept;

    /** Upsamples the block (at most the prepared length and channel count) and returns the
        oversampled block, eight times as long; it stays valid until the next call.
    */
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& inputBlock) noexcept;

    /** Downsamples the oversampled block, as processSamplesUp returned it, into this block: the
        same channels and the length that was upsampled.
    */
    void processSamplesDown (juce::dsp::AudioBlock<float>& outputBlock) noexcept;

private:
    static constexpr int numStages = 3;
    static constexpr int maxChannels = 2;

    /** One symmetric half-band filter: its even taps (tap 2j in evenTaps[j]) and centre tap. */
    struct HalfBandFilter
    {
        std::vector<float> evenTaps;
        float centre = 0.5f;
        int span = 0; // order / 2: how far back the oldest tap reaches, in samples at the low rate
        int order = 0;
    };

    struct Stage
    {
        HalfBandFilter up, down;

        // per channel, each with its history in front of the current samples
        std::array<std::vector<float>, maxChannels> upHistory, downEven, downOdd;
        std::array<std::vector<float>, maxChannels> output; // the stage's high-rate samples
    };

    static HalfBandFilter design (float normalisedTransitionWidth, float stopbandAmplitudedB);
    void upsample (Stage& stage, int channel, const float* input, int numSamples) noexcept;
    void downsample (Stage& stage, int channel, float* output, int numSamples) noexcept;

    int numChannels;
    int maxInput = 0; // samples per call at the base rate
    std::array<Stage, numStages> stages;
    std::vector<float> sums;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Thiran> delay { 8 };
    float fractionalDelay = 0.0f;
    float latency = 0.0f;
    std::array<float*, maxChannels> upsampledChannels {};
    int upsampledLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalfBandOversampler)
};
