/*
 * Builds the engine's settings and test signals, runs a buffer through the engine in host-sized
 * pieces, and measures what comes out. A typical test makes a buffer with sine or noise, hands it
 * to processInPieces, which overwrites it, and then reads levels with rms or toneAmplitude, or
 * compares two buffers with identical. Tests that need the input afterwards must copy it first.
 */
#pragma once

#include <cmath>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "processor/engine/SaturationEngine.h"

namespace engine_test
{
constexpr double pi = 3.14159265358979323846;

inline SaturationEngine::Snapshot controls (float drive, float warmth, float wow, juce::int32 vintage = 0, float outputDb = 0.0f)
{
    SaturationEngine::Snapshot s;
    s.drive = drive;
    s.warmth = warmth;
    s.wowFlutter = wow;
    s.outputDb = outputDb;
    s.vintage = vintage;
    return s;
}

inline juce::AudioBuffer<float> sine (int channels, int samples, double frequency, double rate, float amplitude)
{
    juce::AudioBuffer<float> b (channels, samples);

    for (int i = 0; i < samples; ++i)
        for (int ch = 0; ch < channels; ++ch)
            b.setSample (ch, i, amplitude * (float) std::sin (2.0 * pi * frequency * i / rate));

    return b;
}

// One generator fills channel after channel, so channel 0 depends on the seed and not on the
// channel count: a mono and a stereo buffer of the same seed share it.
inline juce::AudioBuffer<float> noise (int channels, int samples, float amplitude, juce::int64 seed = 1234)
{
    juce::Random r (seed);
    juce::AudioBuffer<float> b (channels, samples);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, amplitude * (2.0f * r.nextFloat() - 1.0f));

    return b;
}

/** Runs the buffer through the engine in place, in pieces of at most `piece` samples. */
inline void processInPieces (SaturationEngine& engine, juce::AudioBuffer<float>& buffer, const SaturationEngine::Snapshot& s, int piece)
{
    for (int start = 0; start < buffer.getNumSamples(); start += piece)
    {
        const auto n = juce::jmin (piece, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        engine.process (view, s);
    }
}

// The length must be above 0, as 0 / 0 would give NaN.
inline double rms (const juce::AudioBuffer<float>& b, int channel, int start, int length)
{
    double sum = 0.0;

    for (int i = start; i < start + length; ++i)
        sum += (double) b.getSample (channel, i) * b.getSample (channel, i);

    return std::sqrt (sum / length);
}

/** Amplitude of one frequency over a window holding a whole number of its periods. */
inline double toneAmplitude (const juce::AudioBuffer<float>& b, int channel, int start, int length, double frequency, double rate)
{
    // Correlates with a cosine and a sine, so the tone's phase does not matter. Over whole periods
    // a tone of amplitude A gives a vector of length A * length / 2, which the return scales back
    // to A.
    double re = 0.0, im = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const auto x = (double) b.getSample (channel, start + i);
        const auto phase = 2.0 * pi * frequency * i / rate;
        re += x * std::cos (phase);
        im += x * std::sin (phase);
    }

    return 2.0 * std::sqrt (re * re + im * im) / length;
}

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }

/** Small-signal gain of the saturator for a drive and character, from its closed form. */
inline double saturatorSmallSignalGain (double drive, double character)
{
    // The slope at 0 of normalisation * tanh (b + g * x), scaled so that the outputs for x = 1 and
    // x = -1 lie 2 apart. Drive 1 and character 0 give g = 4.5 and b = 0.3, a gain of about 4.12
    // or 12.3 dB. Drive must be above 0: at 0 the span is 0 and the result NaN.
    const auto g = std::pow (drive, 1.25) * 4.5 * (1.0 + 0.2 * character);
    const auto b = 0.3 * std::sqrt (drive);
    const auto normalisation = 2.0 / (std::tanh (b + g) - std::tanh (b - g));
    return (1.0 - std::tanh (b) * std::tanh (b)) * g * normalisation;
}

// The sizes are compared first, since memcmp would otherwise read past the shorter buffer. Bits
// are compared, so 0.0f and -0.0f differ.
inline bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}
} // namespace engine_test
