#pragma once

// What the benchmark programs share: the signal, the host blocks it is handed over in, and the bare
// 8x oversampling round trips: the framework's, which the engine is measured against, and the
// engine's own.

#include <benchmark/benchmark.h>

#include <chrono>

#include <juce_dsp/juce_dsp.h>

#include "processor/engine/HalfBandOversampler.h"

namespace quillon_benchmark
{
constexpr int hostBlock = 512;
constexpr int seconds = 10;

/** Ten seconds of stereo white noise at half scale, the same at every call for a rate. */
inline juce::AudioBuffer<float> makeNoise (double rate)
{
    const auto samples = (int) (rate * seconds);
    juce::AudioBuffer<float> b (2, samples);
    juce::Random random (7);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

    return b;
}

/** Milliseconds that `process` takes over the whole signal, handed over in blocks of this length. */
template <typename Process>
double timeInBlocks (juce::AudioBuffer<float>& signal, Process&& process, int blockLength = hostBlock)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto start = std::chrono::steady_clock::now();

    for (int offset = 0; offset < signal.getNumSamples(); offset += blockLength)
    {
        const auto n = juce::jmin (blockLength, signal.getNumSamples() - offset);
        juce::AudioBuffer<float> piece (signal.getArrayOfWritePointers(), 2, offset, n);
        process (piece);
    }

    benchmark::DoNotOptimize (signal.getReadPointer (0));
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

/** A stereo 8x up and down round trip through an oversampler, prepared for whole host blocks. */
template <typename Oversampler>
class RoundTrip
{
public:
    template <typename... Arguments>
    explicit RoundTrip (Arguments... arguments)
        : oversampler (arguments...)
    {
        oversampler.initProcessing (hostBlock);
    }

    void operator() (juce::AudioBuffer<float>& piece)
    {
        juce::dsp::AudioBlock<float> block (piece);
        oversampler.processSamplesUp (block);
        oversampler.processSamplesDown (block);
    }

private:
    Oversampler oversampler;
};

/** Through juce::dsp::Oversampling with the engine's settings (three half-band equiripple FIR
    stages, maximum quality, integer latency). */
struct OversamplingRoundTrip : RoundTrip<juce::dsp::Oversampling<float>>
{
    OversamplingRoundTrip()
        : RoundTrip (2, 3, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true) {}
};

/** Through the engine's own oversampler, which gives the same samples. */
struct EngineOversamplerRoundTrip : RoundTrip<HalfBandOversampler>
{
    EngineOversamplerRoundTrip()
        : RoundTrip (2) {}
};
} // namespace quillon_benchmark
