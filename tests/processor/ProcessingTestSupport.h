/*
 * Sets parameters, makes test signals, feeds them through a processor block by block and compares
 * the results. The processor has to be prepared by the caller. Processing overwrites the buffer it
 * is given, so a test that still needs the input keeps a copy. Both signal makers are repeatable:
 * equal arguments give equal samples.
 */
#pragma once

#include "processor/ParamIDs.h"
#include "processor/QuillonAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Helpers for the in-process processing tests: setting parameters by identifier, making signals and
// running them through a processor in host blocks of chosen sizes.
namespace processing_test
{
inline void set (QuillonAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    // The assertion returns from this helper alone, so the calling test carries on after the
    // recorded failure.
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline juce::AudioBuffer<float> sine (int channels, int length, double sampleRate, double frequency, float amplitude)
{
    juce::AudioBuffer<float> buffer (channels, length);

    // The channel number is added to the phase in radians, so channels differ and a swap between
    // them shows.
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate + channel));

    return buffer;
}

inline juce::AudioBuffer<float> noise (int channels, int length, float amplitude, juce::int64 seed = 7)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, length);

    // nextFloat gives 0 up to but not including 1, which becomes -amplitude up to amplitude. One
    // generator serves the channels in turn, so each gets different noise.
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

// Processes `signal` in place, in host blocks whose sizes repeat `blockSizes`; `beforeBlock` runs before
// each block with the block's start frame (to switch parameters at a block boundary).
template <typename BeforeBlock>
void run (QuillonAudioProcessor& processor, juce::AudioBuffer<float>& signal, const std::vector<int>& blockSizes, BeforeBlock&& beforeBlock, bool bypassed = false)
{
    juce::MidiBuffer midi;
    size_t next = 0;

    for (int start = 0; start < signal.getNumSamples();)
    {
        // Sizes {64, 100} over 200 frames give blocks of 64, 100 and 36. The list must hold at
        // least one size above zero, or the loop could not advance.
        const auto length = juce::jmin (blockSizes[next++ % blockSizes.size()], signal.getNumSamples() - start);
        beforeBlock (start);
        // This buffer refers to the caller's samples without copying, so the output lands in
        // signal.
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);

        if (bypassed)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);

        start += length;
    }
}

inline void run (QuillonAudioProcessor& processor, juce::AudioBuffer<float>& signal, const std::vector<int>& blockSizes)
{
    run (processor, signal, blockSizes, [] (int) {});
}

inline float maxMagnitude (const juce::AudioBuffer<float>& buffer)
{
    // After one NaN or infinity the result stays infinite, because the maximum with any later
    // finite sample is still infinity.
    auto result = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            result = std::isfinite (buffer.getSample (channel, i)) ? juce::jmax (result, std::abs (buffer.getSample (channel, i)))
                                                                   : std::numeric_limits<float>::infinity();

    return result;
}

inline bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    // Comparing bytes is stricter than comparing values: 0.0 and -0.0 differ, while NaNs with the
    // same bits match.
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}
} // namespace processing_test
