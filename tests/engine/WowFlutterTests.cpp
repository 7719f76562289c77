#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "EngineTestSupport.h"

#include "processor/engine/TapeKernels.h"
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

/** The momentary delay, in samples, of each sample of a short ramp sent through the unit. */
std::vector<double> delayOfARamp (WowFlutter& unit, int samples)
{
    juce::AudioBuffer<float> b (1, samples);

    for (int i = 0; i < samples; ++i)
        b.setSample (0, i, (float) i);

    unit.process (b);
    std::vector<double> delay ((size_t) samples);

    for (int i = 0; i < samples; ++i)
        delay[(size_t) i] = (double) i - (double) b.getSample (0, i);

    return delay;
}

TEST (WowFlutter, ModulationStartsFromTheSeededSourceAfterEveryReset)
{
    // After a reset both generators start their first segment from 0 on the first sample, towards
    // 2 r1 - 1 with a phase step of (base step) (1 + 0.4 (2 r2 - 1)): wow takes the first two draws of
    // the seeded source, flutter the next two. Within the first flutter segment the delay is known.
    // The draws of the 48-bit linear congruential source from the seed 20260721, worked out by hand:
    constexpr double draws[] = { 0.982416107552126, 0.30113821593113244, 0.33154061413370073, 0.37058355542831123 };
    constexpr double rate = 44100.0;
    constexpr int length = 12000;

    WowFlutter unit;
    unit.prepare (rate, 1);
    unit.setAmount (1.0f, 0.0f);
    const auto depthTarget = (double) unit.getDepthTarget();
    const auto smoothing = std::exp (-1.0 / (0.02 * rate));
    const auto firstRate = unit.getRateTarget() + (0.4 - unit.getRateTarget()) * smoothing;
    const auto wowStep = firstRate / rate * (1.0 + 0.4 * (2.0 * draws[1] - 1.0));
    const auto flutterStep = 8.0 * firstRate / rate * (1.0 + 0.4 * (2.0 * draws[3] - 1.0));
    ASSERT_LT (length * flutterStep, 1.0) << "the window stays inside the first flutter segment";

    auto expectedDelay = [&] (int i)
    {
        const auto ease = [] (double t)
        { return t * t * (3.0 - 2.0 * t); };
        const auto modulation = 0.78 * (2.0 * draws[0] - 1.0) * ease (i * wowStep) + 0.22 * (2.0 * draws[2] - 1.0) * ease (i * flutterStep);
        const auto depth = depthTarget * (1.0 - std::pow (smoothing, i + 1));
        return unit.getBaseDelay() + modulation * depth;
    };

    auto worstDeviation = [&] (const std::vector<double>& delay)
    {
        double worst = 0.0, furthest = 0.0;

        // the first samples of the ramp still have zeros from before it under the interpolator
        for (int i = unit.getBaseDelay() + 200; i < length; ++i)
        {
            worst = juce::jmax (worst, std::abs (delay[(size_t) i] - expectedDelay (i)));
            furthest = juce::jmax (furthest, std::abs (expectedDelay (i) - unit.getBaseDelay()));
        }

        EXPECT_GT (furthest, 2.0) << "the window sees a clear modulation";
        return worst;
    };

    EXPECT_LT (worstDeviation (delayOfARamp (unit, length)), 0.01) << "after prepare";

    // Another unit, and this one after a while of other signal and a reset, follow the same course.
    WowFlutter other;
    other.prepare (rate, 1);
    other.setAmount (1.0f, 0.0f);
    EXPECT_LT (worstDeviation (delayOfARamp (other, length)), 0.01) << "a second unit";

    auto elsewhere = noise (1, 3 * 44100, 0.5f);
    unit.process (elsewhere);
    unit.reset();
    unit.setAmount (1.0f, 0.0f);
    EXPECT_LT (worstDeviation (delayOfARamp (unit, length)), 0.01) << "after a reset";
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

struct ReadCase
{
    int ringSize, writePosition, n;
};

class WowFlutterRead : public ::testing::TestWithParam<ReadCase>
{
};

// Each instruction set's read-out must give every sample the bits of the plain scalar sum, for
// windows inside the ring, across its end and ending on the sample just written. Sums of products
// near 1 hardly ever hang on their order, so on every other sample each partial sum climbs and
// descends a ladder of products of +-2^60 (the taps set against a window of +-1) with a product near
// 1 after every rung: only the last of those survives, and only if the products come in the order of k.
// On every fourth sample the first partial sum ends on +2^60 and the third on -2^60, which swallow the
// small terms of their pairs: the sample is zero only if the four are added as two pairs.
TEST_P (WowFlutterRead, EveryInstructionSetSumsAsTheScalarLoop)
{
    constexpr auto taps = tape_kernels::sincTaps;
    const auto c = GetParam();
    const auto mask = c.ringSize - 1;
    std::mt19937 random ((unsigned) (c.ringSize + c.n));
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::uniform_int_distribution<int> coin (0, 1), anywhere (0, mask);
    const auto sign = [&]
    { return coin (random) == 0 ? 1.0f : -1.0f; };

    std::vector<float> ring ((size_t) c.ringSize), kernels ((size_t) (taps * c.n)), input ((size_t) c.n);
    std::vector<int> firsts ((size_t) c.n);

    for (auto& v : ring)
        v = sign();

    for (auto& v : input)
        v = sign();

    for (int i = 0; i < c.n; ++i)
    {
        // every third window ends on the sample just written, every third crosses the ring's end
        const auto written = (c.writePosition + i) & mask;
        firsts[(size_t) i] = i % 3 == 0 ? (written - taps + 1) & mask : i % 3 == 1 ? c.ringSize - 1 - i % (taps - 1)
                                                                                   : anywhere (random);
    }

    auto expectedRing = ring;
    auto expected = input;

    for (int i = 0; i < c.n; ++i)
    {
        expectedRing[(size_t) ((c.writePosition + i) & mask)] = input[(size_t) i];
        const auto sample = [&] (int k)
        { return expectedRing[(size_t) ((firsts[(size_t) i] + k) & mask)]; };
        auto* kernel = kernels.data() + taps * i;

        for (int k = 0; k < taps; ++k)
        {
            // the ladder's steps are the even terms of each partial sum: +, -, +, -
            const auto step = k / 4;
            const auto up = step % 4 == 0 ? 1.0f : -1.0f;
            kernel[k] = i % 2 == 0 && step % 2 == 0 ? std::ldexp (up * sample (k), 60) : uniform (random);

            if (i % 4 == 1 && (k == taps - 4 || k == taps - 2))
                kernel[k] = std::ldexp ((k == taps - 4 ? 1.0f : -1.0f) * sample (k), 60);
        }

        double partial[4] = {};

        for (int k = 0; k < taps; ++k)
            partial[k % 4] += (double) (kernel[k] * sample (k));

        expected[(size_t) i] = (float) ((partial[0] + partial[1]) + (partial[2] + partial[3]));
    }

    const auto check = [&] (auto read, const char* name)
    {
        auto actualRing = ring;
        auto actual = input;
        read (kernels.data(), firsts.data(), actualRing.data(), mask, c.writePosition, actual.data(), c.n);
        EXPECT_EQ (std::memcmp (actual.data(), expected.data(), sizeof (float) * (size_t) c.n), 0) << name;
        EXPECT_EQ (actualRing, expectedRing) << name;
    };

    check ([] (auto... a)
           { tape_kernels::SincRead {}(xsimd::sse2 {}, a...); },
           "SSE2");

    if (xsimd::available_architectures().avx2)
        check ([] (auto... a)
               { tape_kernels::SincRead {}(xsimd::avx2 {}, a...); },
               "AVX2");

    check ([] (auto... a)
           { tape_kernels::sincRead (a...); },
           "the best path");
}

INSTANTIATE_TEST_SUITE_P (Windows,
                          WowFlutterRead,
                          ::testing::Values (ReadCase { 512, 0, 1 },
                                             ReadCase { 512, 500, 32 },
                                             ReadCase { 1024, 1000, 17 },
                                             ReadCase { 2048, 7, 300 },
                                             ReadCase { 4096, 4090, 64 }));
} // namespace
