#pragma once

#include "Vst3Plugin.h"

#include <gtest/gtest.h>

#include <cmath>

// Loading the built bundle and driving it through the host library, for the tests in this folder.
namespace bundle_test
{
inline juce::File bundle()
{
    return juce::File (QUILLON_VST3_BUNDLE);
}

// The plug-in loaded from the built bundle; fails the test when that is not possible.
inline std::unique_ptr<ql::host::Vst3Plugin> load()
{
    juce::String error;
    auto plugin = ql::host::Vst3Plugin::load (bundle(), error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// Sets a parameter found by name to a value typed as a user would ("80", "Vintage", "On").
inline void set (ql::host::Vst3Plugin& plugin, const juce::String& name, const juce::String& text)
{
    const auto index = plugin.findParameter (name);
    ASSERT_GE (index, 0) << name;
    plugin.setParameterText (index, text);
}

inline juce::AudioBuffer<float> sine (int channels, int length, double sampleRate, double frequency, float amplitude)
{
    juce::AudioBuffer<float> buffer (channels, length);

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));

    return buffer;
}

// Processes `signal` in place in host blocks whose sizes repeat `blockSizes`; `beforeBlock` runs
// before each block with its start frame.
template <typename BeforeBlock>
void run (ql::host::Vst3Plugin& plugin, juce::AudioBuffer<float>& signal, const std::vector<int>& blockSizes, BeforeBlock&& beforeBlock)
{
    size_t next = 0;

    for (int start = 0; start < signal.getNumSamples();)
    {
        const auto length = juce::jmin (blockSizes[next++ % blockSizes.size()], signal.getNumSamples() - start);
        beforeBlock (start);
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);
        plugin.process (block);
        start += length;
    }
}

inline void run (ql::host::Vst3Plugin& plugin, juce::AudioBuffer<float>& signal, const std::vector<int>& blockSizes)
{
    run (plugin, signal, blockSizes, [] (int) {});
}
} // namespace bundle_test
