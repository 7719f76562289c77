#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/XmlInput.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ql::fuzz
{
// The fuzz programs run with JUCE's message manager and HOME in a fresh temporary folder, so that
// the preset folder the processor creates never lands in the real user's configuration.
inline void startJuce()
{
    static char homeTemplate[] = "/tmp/quillon-fuzz-home-XXXXXX";
    if (const char* home = ::mkdtemp (homeTemplate))
        ::setenv ("HOME", home, 1);

    // Never shut down: JUCE's own statics may be gone by the time ours would be destroyed.
    static auto* juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
}

[[noreturn]] inline void fail (const char* what)
{
    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check (bool condition, const char* what)
{
    if (! condition)
        fail (what);
}

// The normalised value of every parameter of a processor, in index order.
inline std::vector<float> parameterValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

inline void checkFinite (const std::vector<float>& values)
{
    for (auto value : values)
        check (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "parameter value not finite or out of range");
}

inline void checkFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            check (std::isfinite (buffer.getSample (channel, i)), "non-finite output sample");
}

// Some audio after a restore, so that a state that passes the checks but breaks the audio path is
// caught as well.
inline void processSomeNoise (juce::AudioProcessor& processor, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (1);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    checkFinite (buffer);
}

// Whether the processor is to apply this block: JUCE's binary XML frame holding a root element
// whose tag is the parameter tree's type in any letter case.
inline bool processorAccepts (const void* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return false;

    auto xml = XmlInput::parseBinaryFrame (data, (int) size);
    return xml != nullptr && xml->hasTagName ("PARAMETERS");
}
} // namespace ql::fuzz
