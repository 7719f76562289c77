#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include "processor/engine/WowFlutter.h"

using namespace engine_test;

namespace
{
struct Excursion
{
    double largest = 0.0; // furthest the delay strays from the base delay, samples
    double steepest = 0.0; // largest change of the delay from one sample to the next
};

/** Reads the momentary delay off a ramp: a delayed ramp is the ramp minus the delay. */
Excursion measureExcursion (WowFlutter& unit, int samples)
{
    constexpr int wrap = 32768;
    juce::AudioBuffer<float> b (1, samples);

    for (int i = 0; i < samples; ++i)
        b.setSample (0, i, (float) (i % wrap));

    unit.process (b);

    Excursion result;
    double previous = 0.0;
    bool havePrevious = false;

    for (int i = 0; i < samples; ++i)
    {
        // the interpolator's window must lie inside one stretch of the ramp
        const auto phase = i % wrap;

        if (phase < 1024 || phase > wrap - 64)
        {
            havePrevious = false;
            continue;
        }

        const auto delay = (double) phase - (double) b.getSample (0, i);
        const auto excursion = delay - unit.getBaseDelay();
        result.largest = juce::jmax (result.largest, std::abs (excursion));

        if (havePrevious)
            result.steepest = juce::jmax (result.steepest, std::abs (excursion - previous));

        previous = excursion;
        havePrevious = true;
    }

    return result;
}

TEST (WowFlutter, DelayStaysWithinTheComputedDepthAndVintageSwingsFurther)
{
    double largest[2] {};

    for (int vintage = 0; vintage < 2; ++vintage)
    {
        WowFlutter unit;
        unit.prepare (44100.0, 1);
        unit.setAmount (1.0f, (float) vintage);
        const auto depth = unit.getDepthTarget();

        const auto e = measureExcursion (unit, 44100 * 20);
        EXPECT_LE (e.largest, depth + 0.05) << "vintage " << vintage;
        EXPECT_GT (e.largest, 0.3 * depth) << "the modulation is used";
        EXPECT_LT (e.steepest, 0.05) << "the read position glides, never jumps";
        largest[vintage] = e.largest;
    }

    EXPECT_GT (largest[1], 1.5 * largest[0]);
}

struct Geometry
{
    double rate;
    int ringSize, baseDelay;
};

class WowFlutterGeometry : public ::testing::TestWithParam<Geometry>
{
};

TEST_P (WowFlutterGeometry, RingAndBaseDelayFollowTheRate)
{
    const auto g = GetParam();
    WowFlutter unit;
    unit.prepare (g.rate, 2);
    EXPECT_EQ (unit.getRingSize(), g.ringSize);
    EXPECT_EQ (unit.getBaseDelay(), g.baseDelay);

    // at any amount the 32 taps stay between the newest sample and the oldest one of the ring
    for (auto character : { 0.0f, 1.0f })
    {
        unit.setAmount (1.0f, character);
        EXPECT_LE (unit.getDepthTarget(), unit.getBaseDelay() - 17);
        EXPECT_LE (unit.getDepthTarget(), unit.getRingSize() - unit.getBaseDelay() - 17);
        EXPECT_LE (unit.getDepthTarget(), 0.005 * g.rate);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates,
                          WowFlutterGeometry,
                          ::testing::Values (Geometry { 22050.0, 512, 127 },
                                             Geometry { 44100.0, 512, 237 },
                                             Geometry { 48000.0, 1024, 256 },
                                             Geometry { 96000.0, 1024, 496 },
                                             Geometry { 192000.0, 2048, 976 },
                                             Geometry { 384000.0, 4096, 1936 }));

TEST (WowFlutter, FullAmountRateAndDepthPerCharacter)
{
    WowFlutter unit;
    unit.prepare (44100.0, 1);

    unit.setAmount (1.0f, 0.0f);
    EXPECT_FLOAT_EQ (unit.getRateTarget(), 1.35f);
    EXPECT_NEAR (unit.getDepthTarget(), 72.45, 0.01);

    unit.setAmount (1.0f, 1.0f);
    EXPECT_FLOAT_EQ (unit.getRateTarget(), 1.08f);
    EXPECT_NEAR (unit.getDepthTarget(), 158.95, 0.01);

    unit.setAmount (0.0f, 0.0f);
    EXPECT_FLOAT_EQ (unit.getRateTarget(), 0.25f);
    EXPECT_EQ (unit.getDepthTarget(), 0.0f);
}

TEST (WowFlutter, WithoutModulationItIsAPlainDelayOfTheBaseDelay)
{
    WowFlutter unit;
    unit.prepare (44100.0, 2);
    unit.setAmount (0.0f, 0.0f);

    auto b = noise (2, 4096, 0.8f);
    const juce::AudioBuffer<float> input (b);
    unit.process (b);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
        {
            const auto expected = i >= 237 ? input.getSample (ch, i - 237) : 0.0f;
            ASSERT_NEAR (b.getSample (ch, i), expected, 1.0e-6f) << ch << " " << i;
        }
}

TEST (WowFlutter, SeededSourceGivesItsKnownFirstDraws)
{
    // the draws of the 48-bit linear congruential source from the seed, worked out by hand
    juce::Random random (WowFlutter::randomSeed);
    EXPECT_EQ (WowFlutter::randomSeed, 20260721);
    EXPECT_DOUBLE_EQ (random.nextDouble(), 0.982416107552126);
    EXPECT_DOUBLE_EQ (random.nextDouble(), 0.30113821593113244);
    EXPECT_DOUBLE_EQ (random.nextDouble(), 0.33154061413370073);
    EXPECT_DOUBLE_EQ (random.nextDouble(), 0.37058355542831123);
}

TEST (WowFlutter, SameSettingsAndInputGiveTheSameOutputAfterAnyReset)
{
    const auto input = noise (2, 30000, 0.5f, 42);

    auto run = [&] (WowFlutter& unit)
    {
        juce::AudioBuffer<float> b (input);
        unit.setAmount (0.8f, 1.0f);
        unit.process (b);
        return b;
    };

    WowFlutter first, second;
    first.prepare (48000.0, 2);
    second.prepare (48000.0, 2);
    const auto reference = run (first);
    EXPECT_TRUE (identical (run (second), reference));

    run (first);
    first.reset();
    EXPECT_TRUE (identical (run (first), reference)) << "reset restarts the random sequence";
}

TEST (WowFlutter, ExtraChannelsAreLeftAlone)
{
    WowFlutter unit;
    unit.prepare (44100.0, 1);
    auto b = noise (2, 512, 0.5f);
    const juce::AudioBuffer<float> input (b);
    unit.process (b);
    EXPECT_EQ (std::memcmp (b.getReadPointer (1), input.getReadPointer (1), sizeof (float) * 512), 0);
}
} // namespace
