#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "EngineTestSupport.h"

#include "processor/engine/SaturationStage.h"
#include "processor/engine/TapeMath.h"

using namespace engine_test;

namespace
{
constexpr double oversampledRate = 8.0 * 44100.0;

std::vector<float> stageInput (int length, juce::int64 seed, float amplitude)
{
    // band-limited noise plus a low tone: every branch of the saturator and the soft clip gets used
    juce::Random random (seed);
    std::vector<float> x ((size_t) length);
    double smooth = 0.0;

    for (int i = 0; i < length; ++i)
    {
        smooth += (random.nextDouble() * 2.0 - 1.0 - smooth) * 0.05;
        x[(size_t) i] = amplitude * (float) (0.6 * smooth + 0.4 * std::sin (2.0 * pi * 60.0 * i / oversampledRate));
    }

    return x;
}

SaturationStage preparedStage (float drive, float character, float warmth)
{
    SaturationStage stage;
    stage.prepare (oversampledRate);
    stage.setCharacter (character);
    stage.setDrive (drive);
    stage.warmth = warmth;
    return stage;
}

struct StageSetting
{
    float drive, character, warmth, amplitude;
};

class StageFastPath : public ::testing::TestWithParam<StageSetting>
{
};

// The block paths compute the transcendentals with their own vectorised arithmetic and fold two
// channels into vector lanes; they must agree with the sample-by-sample path using the standard
// library to 1e-7 of the signal's peak (about -140 dB).
TEST_P (StageFastPath, BlockAndPairPathsAgreeWithTheSampleBySamplePath)
{
    const auto c = GetParam();
    constexpr int length = 40000;
    const auto left = stageInput (length, 3, c.amplitude);
    const auto right = stageInput (length, 4, c.amplitude * 0.7f);

    auto plainL = preparedStage (c.drive, c.character, c.warmth);
    auto plainR = preparedStage (c.drive, c.character, c.warmth);
    auto blockL = preparedStage (c.drive, c.character, c.warmth);
    auto pairL = preparedStage (c.drive, c.character, c.warmth);
    auto pairR = preparedStage (c.drive, c.character, c.warmth);

    std::vector<float> expectedL (left), expectedR (right), block (left), pairedL (left), pairedR (right);

    for (int i = 0; i < length; ++i)
    {
        expectedL[(size_t) i] = plainL.processSample (left[(size_t) i]);
        expectedR[(size_t) i] = plainR.processSample (right[(size_t) i]);
    }

    // uneven run lengths, including runs longer than the internal one
    for (int start = 0, run = 1; start < length; start += run, run = run * 3 % 301 + 1)
    {
        const auto n = juce::jmin (run, length - start);
        blockL.processBlock (block.data() + start, n);
        SaturationStage::processPair (pairL, pairR, pairedL.data() + start, pairedR.data() + start, n);
    }

    double peak = 0.0, worstBlock = 0.0, worstPair = 0.0;

    for (size_t i = 0; i < (size_t) length; ++i)
    {
        peak = juce::jmax (peak, (double) std::abs (expectedL[i]), (double) std::abs (expectedR[i]));
        worstBlock = juce::jmax (worstBlock, (double) std::abs (block[i] - expectedL[i]));
        worstPair = juce::jmax (worstPair, (double) std::abs (pairedL[i] - expectedL[i]), (double) std::abs (pairedR[i] - expectedR[i]));
    }

    ASSERT_GT (peak, 0.0);
    EXPECT_LE (worstBlock, 1.0e-7 * peak);
    EXPECT_LE (worstPair, 1.0e-7 * peak);
}

INSTANTIATE_TEST_SUITE_P (Settings,
                          StageFastPath,
                          ::testing::Values (StageSetting { 0.0f, 0.0f, 0.0f, 0.5f },
                                             StageSetting { 0.02f, 0.0f, 0.5f, 0.5f },
                                             StageSetting { 0.35f, 0.0f, 0.5f, 0.5f },
                                             StageSetting { 1.0f, 0.0f, 1.0f, 1.0f },
                                             StageSetting { 1.0f, 1.0f, 1.0f, 2.0f },
                                             StageSetting { 0.6f, 0.4f, 0.3f, 0.01f }));

TEST (TapeMath, AgreesWithTheStandardLibrary)
{
    std::mt19937_64 generator (11);
    std::uniform_real_distribution<double> mantissa (0.0, 1.0);
    std::uniform_int_distribution<int> exponent (-40, 9);
    double worstExpm1 = 0.0, worstTanh = 0.0, worstLogCosh = 0.0, worstOneMinusExp = 0.0;

    for (int i = 0; i < 400000; ++i)
    {
        const auto x = std::ldexp (mantissa (generator), exponent (generator)); // 1e-12 .. 512
        const auto relative = [] (double a, double b)
        { return std::abs (a - b) / std::abs (b); };

        worstExpm1 = juce::jmax (worstExpm1, relative (tape_math::expm1Negative (-x), std::expm1 (-x)));
        worstOneMinusExp = juce::jmax (worstOneMinusExp, relative (tape_math::oneMinusExp (x), -std::expm1 (-x)));
        worstTanh = juce::jmax (worstTanh, relative (tape_math::tanh (x), std::tanh (x)), relative (tape_math::tanh (-x), std::tanh (-x)));

        // the saturator's anti-derivative numerator, as written without the faster arithmetic
        const auto plain = x + std::log1p (std::exp (-2.0 * x)) - tape_math::ln2;
        worstLogCosh = juce::jmax (worstLogCosh, std::abs (tape_math::logCosh (-x) - plain) / (1.0 + x));
    }

    EXPECT_LT (worstExpm1, 1.0e-14);
    EXPECT_LT (worstOneMinusExp, 1.0e-14);
    EXPECT_LT (worstTanh, 1.0e-14);
    EXPECT_LT (worstLogCosh, 1.0e-14);

    EXPECT_EQ (tape_math::tanh (0.0), 0.0);
    EXPECT_EQ (tape_math::tanh (1.0e6), 1.0);
    EXPECT_EQ (tape_math::tanh (-1.0e6), -1.0);
    EXPECT_EQ (tape_math::expm1Negative (-1.0e6), -1.0);
    EXPECT_TRUE (std::isfinite (tape_math::logCosh (1.0e300)));
}

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi" // packs stay inside this function
#endif

TEST (TapeMath, PackLanesGiveExactlyThePlainResult)
{
#if defined(__GNUC__)
    const double values[] = { 0.0, 1.0e-9, -0.3, 0.55, -4.0, 19.9, 250.0, -0.0 };

    for (size_t first = 0; first < 8; first += 4)
    {
        tape_math::Pack p;
        std::memcpy (&p, values + first, sizeof (p));
        const auto t = tape_math::tanh (p);
        const auto l = tape_math::logCosh (p);

        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ (t[k], tape_math::tanh (values[first + (size_t) k]));
            EXPECT_EQ (l[k], tape_math::logCosh (values[first + (size_t) k]));
        }
    }
#endif
}

TEST (SaturationStage, WithoutDriveOnlyTheStaticLowPassAndTheHeadBumpRemain)
{
    auto stage = preparedStage (0.0f, 0.0f, 0.0f);
    double worst = 0.0, low = 0.0;
    const auto coefficient = -std::expm1 (-2.0 * pi * 40000.0 / oversampledRate);

    for (int i = 0; i < 20000; ++i)
    {
        const auto x = 0.5 * std::sin (2.0 * pi * 1000.0 * i / oversampledRate);
        low += (x - low) * coefficient;
        worst = juce::jmax (worst, std::abs ((double) stage.processSample ((float) x) - low));
    }

    EXPECT_LT (worst, 1.0e-6);
}

TEST (SaturationStage, ConstantInputTakesTheMidpointFormAndStaysFinite)
{
    auto stage = preparedStage (1.0f, 0.0f, 0.5f);
    float last = 0.0f;

    for (int i = 0; i < 40000; ++i)
    {
        last = stage.processSample (0.25f);
        ASSERT_TRUE (std::isfinite (last)) << i;
    }

    // the DC blocker removes the constant once it has settled
    EXPECT_LT (std::abs (last), 1.0e-3f);
}

TEST (SaturationStage, OutputNeverReachesTheSoftClipCeiling)
{
    for (auto character : { 0.0f, 1.0f })
    {
        auto stage = preparedStage (1.0f, character, 1.0f);
        float worst = 0.0f;

        for (int i = 0; i < 20000; ++i)
        {
            const auto x = (i / 50) % 2 == 0 ? 1000.0f : -1000.0f;
            worst = juce::jmax (worst, std::abs (stage.processSample (x)));
        }

        EXPECT_GT (worst, 0.9f);
        EXPECT_LT (worst, 1.4f);
    }
}

TEST (SaturationStage, UnchangedSettingsKeepTheStateAndAChangedCharacterRecomputes)
{
    const auto input = stageInput (4000, 8, 0.8f);

    auto run = [&] (SaturationStage& stage)
    {
        std::vector<float> out (input);

        for (auto& x : out)
            x = stage.processSample (x);

        return out;
    };

    // the same values again between two stretches of signal leave the filter and envelope states
    auto a = preparedStage (0.7f, 0.0f, 0.5f);
    auto b = preparedStage (0.7f, 0.0f, 0.5f);
    run (a);
    run (b);
    b.setDrive (0.7f);
    b.setCharacter (0.0f);
    EXPECT_EQ (run (a), run (b));

    // Vintage then back to Modern must land on the Modern terms again
    auto c = preparedStage (0.7f, 1.0f, 0.5f);
    c.setCharacter (0.0f);
    auto fresh = preparedStage (0.7f, 0.0f, 0.5f);
    EXPECT_EQ (run (c), run (fresh));

    auto vintage = preparedStage (0.7f, 1.0f, 0.5f);
    auto modern = preparedStage (0.7f, 0.0f, 0.5f);
    EXPECT_NE (run (vintage), run (modern));
}

// Small-signal gain of the stage, read off a quiet 200 Hz tone: the saturator's slope at the origin,
// the filters around it being flat there and the head bump off.
double quietToneGain (SaturationStage& stage)
{
    constexpr double frequency = 200.0;
    constexpr int period = (int) (oversampledRate / frequency);
    constexpr int settle = 20 * period, window = 20 * period;
    constexpr float amplitude = 1.0e-3f;
    juce::AudioBuffer<float> b (1, settle + window);

    for (int i = 0; i < b.getNumSamples(); ++i)
        b.setSample (0, i, stage.processSample (amplitude * (float) std::sin (2.0 * pi * frequency * i / oversampledRate)));

    return toneAmplitude (b, 0, settle, window, frequency, oversampledRate) / amplitude;
}

TEST (SaturationStage, ADriveOrCharacterChangeTakesEffectAtOnceWithTheNewTerms)
{
    // Each change is made in the middle of a signal; the tone that follows must already show the
    // saturator's slope for the new drive and character, so a change that is skipped, deferred or
    // worked out from the old character shows.
    struct Change
    {
        const char* name;
        float drive, character;
    };

    const Change changes[] = { { "start", 0.35f, 0.0f }, { "more drive", 0.7f, 0.0f }, { "vintage", 0.7f, 1.0f }, { "full drive", 1.0f, 1.0f }, { "modern", 1.0f, 0.0f }, { "less drive", 0.2f, 0.0f } };

    auto stage = preparedStage (0.35f, 0.0f, 0.0f);

    for (const auto& change : changes)
    {
        stage.setCharacter (change.character);
        stage.setDrive (change.drive);
        EXPECT_NEAR (quietToneGain (stage) / saturatorSmallSignalGain (change.drive, change.character), 1.0, 0.005) << change.name;
    }

    // Nothing of the earlier drive and character is left in the coefficients: with the states
    // cleared, the stage is the one prepared for its last settings.
    stage.reset();
    auto fresh = preparedStage (0.2f, 0.0f, 0.0f);
    const auto input = stageInput (4000, 9, 0.8f);

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (stage.processSample (input[i]), fresh.processSample (input[i])) << i;
}
} // namespace
