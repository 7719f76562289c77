/*
 * Runs HalfBandOversampler and the JUCE oversampler on identical chunks and counts the floats
 * whose bits differ, at the high rate and again after the way down. Two further tests stand
 * without the framework: an impulse must come back at the stated latency, and the vector kernels
 * that sum the filter taps must agree with a scalar loop written out in the test. Signals and
 * chunk lengths come from seeded generators, so a failing case can be repeated from its trace
 * text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include <juce_dsp/juce_dsp.h>

#include "processor/engine/HalfBandOversampler.h"
#include "processor/engine/TapeKernels.h"

// The engine's oversampler against the framework's with the same settings, run side by side on the
// same chunks: every sample up and down must be the same float, bit for bit.

namespace
{
using FrameworkOversampler = juce::dsp::Oversampling<float>;

// The 3 is an exponent: 2 to the power of 3 gives the factor of 8 that the tests count on. The
// last two arguments ask for maximum quality and for a latency padded to a whole number of
// samples, which makes the comparison with 65.0f exact.
FrameworkOversampler makeFrameworkOversampler (int channels)
{
    return FrameworkOversampler ((size_t) channels, 3, FrameworkOversampler::filterHalfBandFIREquiripple, true, true);
}

enum class Signal
{
    noise,
    loudNoise, // at the engine's input limit
    sines,
    tiny, // near the bottom of the normal range, where denormals begin
    silence
};

struct Case
{
    int channels;
    int maxBlock;
    Signal signal;
    std::uint32_t seed;
};

// The generator runs on from one channel to the next and the first sine is 997 Hz in channel 0 and
// 3997 Hz in channel 1, so swapped or shared channel state shows up as differing samples.
juce::AudioBuffer<float> makeSignal (const Case& c, int length)
{
    std::mt19937 random (c.seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    juce::AudioBuffer<float> b (c.channels, length);

    for (int ch = 0; ch < c.channels; ++ch)
        for (int i = 0; i < length; ++i)
        {
            const auto t = (double) i / 48000.0;
            auto x = 0.0f;

            switch (c.signal)
            {
                case Signal::noise:
                    x = 0.5f * uniform (random);
                    break;
                case Signal::loudNoise:
                    x = 1.0e4f * uniform (random);
                    break;
                case Signal::sines:
                    x = (float) (0.7 * std::sin (2.0 * 3.14159265358979 * (997.0 + 3000.0 * ch) * t) + 0.2 * std::sin (2.0 * 3.14159265358979 * 19000.0 * t));
                    break;
                case Signal::tiny:
                    x = 1.0e-37f * uniform (random);
                    break;
                case Signal::silence:
                    break;
            }

            b.setSample (ch, i, x);
        }

    return b;
}

// Compares bit patterns, so a zero of the wrong sign counts as a difference and equal NaNs do not.
int countDifferences (const float* a, const float* b, int n)
{
    auto differing = 0;

    for (int i = 0; i < n; ++i)
        if (std::memcmp (a + i, b + i, sizeof (float)) != 0)
            ++differing;

    return differing;
}

// something non-linear at the high rate, as the tape stage is, so that the way down sees more than
// what came up
void bend (float* samples, int n)
{
    // Symmetric about 0 and gentle: 1 becomes 1 - 0.2 / 2 = 0.9 and -1 becomes -0.9. Both
    // oversamplers get the same function, so equal input stays equal.
    for (int i = 0; i < n; ++i)
        samples[i] = samples[i] - 0.2f * samples[i] * std::abs (samples[i]) / (1.0f + std::abs (samples[i]));
}

std::string describe (const Case& c)
{
    // Indexed by the enum's value, so the names must keep the order of Signal.
    const char* names[] { "noise", "loud noise", "sines", "tiny", "silence" };
    return std::to_string (c.channels) + " ch, blocks up to " + std::to_string (c.maxBlock) + ", " + names[(int) c.signal] + ", seed "
           + std::to_string (c.seed);
}
} // namespace

TEST (HalfBandOversampler, LatencyAndFactorAreTheFrameworks)
{
    for (int channels : { 1, 2 })
    {
        auto framework = makeFrameworkOversampler (channels);
        framework.initProcessing (16);
        HalfBandOversampler ours (channels);
        ours.initProcessing (16);

        EXPECT_EQ (ours.getLatencyInSamples(), framework.getLatencyInSamples());
        EXPECT_EQ ((size_t) ours.getOversamplingFactor(), framework.getOversamplingFactor());
        // Pins the number itself, so a change on the framework's side cannot pass unnoticed; the
        // impulse test below relies on the same 65.
        EXPECT_EQ (ours.getLatencyInSamples(), 65.0f);
    }
}

TEST (HalfBandOversampler, EverySampleIsTheFrameworksBitForBit)
{
    // The block limits include 1 and odd lengths, so filter histories are carried over between
    // chunks of uneven size; 512 lets chunks grow much longer than the filters' spans.
    const Case cases[] {
        { 2, 16, Signal::noise, 1 },
        { 1, 16, Signal::noise, 2 },
        { 2, 7, Signal::sines, 3 },
        { 2, 1, Signal::noise, 4 },
        { 2, 16, Signal::loudNoise, 5 },
        { 1, 13, Signal::tiny, 6 },
        { 2, 16, Signal::silence, 7 },
        { 2, 3, Signal::loudNoise, 8 },
        { 1, 1, Signal::sines, 9 },
        { 2, 512, Signal::noise, 10 },
    };

    constexpr int length = 6000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c));
        auto framework = makeFrameworkOversampler (c.channels);
        framework.initProcessing ((size_t) c.maxBlock);
        HalfBandOversampler ours (c.channels);
        ours.initProcessing (c.maxBlock);

        const auto input = makeSignal (c, length);
        juce::AudioBuffer<float> theirs (input), mine (input);
        // A seed of its own, so the chunk lengths do not follow the random numbers that made the
        // signal.
        std::mt19937 random (c.seed * 7919u);
        std::uniform_int_distribution<int> pieceLength (1, c.maxBlock);
        auto differingUp = 0, differingDown = 0;

        // There is no increment here because the chunk length is drawn inside the loop; jmin trims
        // the last chunk to end exactly at length.
        for (int start = 0; start < length;)
        {
            const auto n = juce::jmin (pieceLength (random), length - start);

            // half-way through, both are reset with their histories full
            if (start <= length / 2 && start + n > length / 2)
            {
                // The condition holds once per case, for the chunk that contains sample 3000. Both
                // must be reset before that chunk, or their histories would differ from there on.
                framework.reset();
                ours.reset();
            }

            juce::dsp::AudioBlock<float> theirBlock (theirs.getArrayOfWritePointers(), (size_t) c.channels, (size_t) start, (size_t) n);
            juce::dsp::AudioBlock<float> myBlock (mine.getArrayOfWritePointers(), (size_t) c.channels, (size_t) start, (size_t) n);
            // The returned blocks refer to the oversamplers' own high-rate buffers. Bending them
            // in place is how the changed samples reach processSamplesDown, which is given just
            // the output block.
            auto theirUp = framework.processSamplesUp (theirBlock);
            auto myUp = ours.processSamplesUp (myBlock);
            ASSERT_EQ (myUp.getNumSamples(), (size_t) (8 * n));
            ASSERT_EQ (myUp.getNumChannels(), (size_t) c.channels);

            for (int ch = 0; ch < c.channels; ++ch)
            {
                // The comparison has to come before the bend, so that it judges the way up alone.
                differingUp += countDifferences (myUp.getChannelPointer ((size_t) ch), theirUp.getChannelPointer ((size_t) ch), 8 * n);
                bend (myUp.getChannelPointer ((size_t) ch), 8 * n);
                bend (theirUp.getChannelPointer ((size_t) ch), 8 * n);
            }

            // The way down overwrites the chunk it was read from, so after the loop theirs and
            // mine hold the complete outputs.
            framework.processSamplesDown (theirBlock);
            ours.processSamplesDown (myBlock);
            start += n;
        }

        for (int ch = 0; ch < c.channels; ++ch)
            differingDown += countDifferences (mine.getReadPointer (ch), theirs.getReadPointer (ch), length);

        EXPECT_EQ (differingUp, 0);
        EXPECT_EQ (differingDown, 0);
    }
}

TEST (HalfBandOversampler, AnImpulseComesBackAfterTheLatency)
{
    HalfBandOversampler ours (1);
    ours.initProcessing (16);
    juce::AudioBuffer<float> b (1, 256);
    b.clear();
    b.setSample (0, 0, 1.0f);

    // The 256 samples go through as 16 chunks of the prepared length, so the impulse comes out in
    // a later chunk than it went in: 65 lies in the fifth, which starts at 64.
    for (int start = 0; start < 256; start += 16)
    {
        juce::dsp::AudioBlock<float> block (b.getArrayOfWritePointers(), 1, (size_t) start, 16);
        ours.processSamplesUp (block);
        ours.processSamplesDown (block);
    }

    auto peak = 0;

    // The strict comparison keeps the earliest sample if two are equally large.
    for (int i = 1; i < 256; ++i)
        if (std::abs (b.getSample (0, i)) > std::abs (b.getSample (0, peak)))
            peak = i;

    EXPECT_EQ (peak, 65);
    EXPECT_GT (b.getSample (0, peak), 0.9f);
}

// Each instruction set's kernel must give every sum exactly as the plain scalar loop does, for any
// count (the vectors run past it) and for the tap counts of the three stages' filters.
TEST (HalfBandOversampler, EveryInstructionSetSumsAsTheScalarLoop)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);

    // The counts cover less than one vector, exact multiples and remainders: 5 is one SSE2 vector
    // of 4 floats and one more, 17 is two AVX2 vectors of 8 and one more.
    for (int numTaps : { 1, 8, 15, 33 })
        for (int n : { 1, 5, 16, 17, 64 })
        {
            // The distance from the newest to the oldest sample of a symmetric filter with 2 *
            // numTaps coefficients. With 8 taps it is 15: tap 0 takes samples i - 15 and i, tap 7
            // takes i - 8 and i - 7, and each of the 16 samples is used once.
            const auto span = 2 * numTaps - 1;
            // The sums look back by span, so current starts that far into x and the first sum
            // reads from x[0]. The padding at the end is for vector loads that run past the last
            // sample.
            std::vector<float> x ((size_t) (span + n + tape_kernels::floatPadding)), taps ((size_t) numTaps);

            for (auto& v : x)
                v = uniform (random);

            for (auto& t : taps)
                t = 0.3f * uniform (random);

            const auto* current = x.data() + span;
            std::vector<float> expected ((size_t) n);

            for (int i = 0; i < n; ++i)
            {
                auto sum = 0.0f;

                // The order is part of the expectation: each pair is added, then multiplied, then
                // accumulated from tap 0 upwards. Float rounding depends on it, so another order
                // or a fused multiply-add could change the last bit.
                for (int j = 0; j < numTaps; ++j)
                    sum += (current[i - span + j] + current[i - j]) * taps[(size_t) j];

                expected[(size_t) i] = sum;
            }

            const auto check = [&] (auto arch, const char* name)
            {
                // Padded as well, since the last vector store may write beyond n; the comparison
                // looks at the first n alone.
                std::vector<float> sums ((size_t) (n + tape_kernels::floatPadding));
                tape_kernels::HalfBandSum {}(arch, current, taps.data(), numTaps, span, sums.data(), n);
                EXPECT_EQ (countDifferences (sums.data(), expected.data(), n), 0) << name << ", " << numTaps << " taps, " << n << " sums";
            };

            check (xsimd::sse2 {}, "SSE2");

            // Asked at run time, because AVX2 instructions on a processor without them would stop
            // the whole test program.
            if (xsimd::available_architectures().avx2)
                check (xsimd::avx2 {}, "AVX2");
        }
}
