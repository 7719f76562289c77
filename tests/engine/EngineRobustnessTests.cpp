/*
 * Feeds the engine non-finite, huge and denormal samples, and then full-scale noise at many rates
 * and block sizes, and checks that what comes out is finite and within one shared bound.
 * largestMagnitude folds both checks into a single number to compare with outputBound. The tests
 * also look at what follows or lies beneath: the engine must work normally again after bad input,
 * and loud input must not come out as near silence.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EngineTestSupport.h"

using namespace engine_test;

namespace
{
// The tape stage never leaves +-1.4; the decimation filters' overshoot on a worst-case pattern
// stays well inside twice that.
constexpr float outputBound = 3.0f;

// A non-finite sample returns infinity at once, so one comparison with the bound fails for it. A
// NaN left to jmax could get lost, since comparisons with NaN are false. An empty range gives 0.
float largestMagnitude (const juce::AudioBuffer<float>& b, int start = 0)
{
    float largest = 0.0f;

    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = start; i < b.getNumSamples(); ++i)
        {
            const auto x = b.getSample (ch, i);

            if (! std::isfinite (x))
                return std::numeric_limits<float>::infinity();

            largest = juce::jmax (largest, std::abs (x));
        }

    return largest;
}

TEST (EngineRobustness, NonFiniteInputDoesNotPoisonTheEngine)
{
    constexpr double rate = 48000.0;
    const auto settings = controls (0.8f, 0.6f, 0.5f, 1);
    const auto clean = sine (2, 24000, 440.0, rate, 0.5f);

    // the same signal with a burst of NaN and infinities, against the signal with that stretch silent
    juce::AudioBuffer<float> poisoned (clean), silenced (clean);

    for (int i = 4000; i < 4100; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            // 4000 % 3 is 1, so the burst runs infinity, minus infinity, NaN, and repeats in that
            // order.
            const auto bad = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                        : (i % 3 == 1 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
            poisoned.setSample (ch, i, bad);
            silenced.setSample (ch, i, 0.0f);
        }

    SaturationEngine a, b;
    a.prepare (rate, 256, 2);
    b.prepare (rate, 256, 2);
    processInPieces (a, poisoned, settings, 256);
    processInPieces (b, silenced, settings, 256);

    EXPECT_LT (largestMagnitude (poisoned), outputBound);
    EXPECT_TRUE (std::isfinite (a.getAutoGainDb()));
    // The estimate must come out as if the bad samples had been zeros, to the last bit.
    EXPECT_EQ (a.getAutoGainDb(), b.getAutoGainDb());

    // back to normal within a few milliseconds of clean input
    const int settled = 4100 + a.getLatencySamples() + (int) (0.005 * rate);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = settled; i < 24000; ++i)
            ASSERT_EQ (poisoned.getSample (ch, i), silenced.getSample (ch, i)) << ch << " " << i;
}

TEST (EngineRobustness, HugeAndDenormalInputComesOutFiniteAndBounded)
{
    SaturationEngine engine;
    engine.prepare (44100.0, 512, 2);

    // One engine takes the values in turn without a reset, so whatever state one leaves behind is
    // carried into the next.
    for (auto value : { std::numeric_limits<float>::max(), 1.0e30f, 1.0e6f, std::numeric_limits<float>::denorm_min(), 1.0e-40f })
    {
        juce::AudioBuffer<float> b (2, 2048);

        for (int i = 0; i < 2048; ++i)
        {
            b.setSample (0, i, (i & 1) ? value : -value);
            b.setSample (1, i, value);
        }

        processInPieces (engine, b, controls (1.0f, 1.0f, 1.0f, 1), 512);
        EXPECT_LT (largestMagnitude (b), outputBound) << value;
    }

    // and the engine still works afterwards
    auto quiet = sine (2, 22050, 1000.0, 44100.0, 0.01f);
    processInPieces (engine, quiet, controls (0.35f, 0.5f, 0.2f), 512);
    // The second half of the one-second tone is measured, once the engine has settled; 3 dB is the
    // small-signal gain at drive 0.35.
    EXPECT_NEAR (toDb (rms (quiet, 0, 11025, 11025) / (0.01 / std::sqrt (2.0))), 3.0, 0.5);
}

TEST (EngineRobustness, EveryRateAndBlockSizeGivesFiniteBoundedOutput)
{
    for (auto rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 })
    {
        for (auto blockSize : { 1, 13, 64, 1000, 8192 })
        {
            SaturationEngine engine;
            engine.prepare (rate, blockSize, 2);
            // 8292 is a multiple of none of the sizes above 1, so their last piece is a short one,
            // for example 100 samples after a block of 8192.
            auto b = noise (2, 8192 + 100, 1.0f, (juce::int64) rate + blockSize);
            processInPieces (engine, b, controls (1.0f, 1.0f, 1.0f, 1, 0.0f), blockSize);
            const auto largest = largestMagnitude (b);
            EXPECT_LT (largest, outputBound) << rate << " Hz, blocks of " << blockSize;
            // The lower bound keeps an engine that puts out silence from passing.
            EXPECT_GT (largest, 0.1f) << rate << " Hz, blocks of " << blockSize;
        }
    }
}
} // namespace
