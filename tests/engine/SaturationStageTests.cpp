#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "EngineTestSupport.h"

#include "processor/engine/SaturationStage.h"
#include "processor/engine/TapeKernels.h"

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

/** Values spread over the tape stage's whole range, 1e-12 to 512 in magnitude, both signs. */
std::vector<double> kernelArguments (int count)
{
    std::mt19937_64 generator (11);
    std::uniform_real_distribution<double> mantissa (0.0, 1.0);
    std::uniform_int_distribution<int> exponent (-40, 9);
    std::vector<double> x ((size_t) count);

    for (auto& v : x)
        v = std::ldexp (mantissa (generator), exponent (generator));

    return x;
}

std::vector<double> applied (tape_kernels::Function function, std::vector<double> values)
{
    const auto n = (int) values.size();
    values.resize ((size_t) (n + tape_kernels::padding), 0.0);
    tape_kernels::apply (function, values.data(), n);
    values.resize ((size_t) n);
    return values;
}

TEST (TapeKernels, AgreeWithTheStandardLibrary)
{
    using tape_kernels::Function;
    const auto x = kernelArguments (400000);
    std::vector<double> negated (x);

    for (auto& v : negated)
        v = -v;

    const auto oneMinusExp = applied (Function::oneMinusExp, x);
    const auto tanhPositive = applied (Function::tanh, x);
    const auto tanhNegative = applied (Function::tanh, negated);
    const auto logCosh = applied (Function::logCosh, negated);
    double worstOneMinusExp = 0.0, worstTanh = 0.0, worstLogCosh = 0.0;
    const auto relative = [] (double a, double b)
    { return std::abs (a - b) / std::abs (b); };

    for (size_t i = 0; i < x.size(); ++i)
    {
        worstOneMinusExp = juce::jmax (worstOneMinusExp, relative (oneMinusExp[i], -std::expm1 (-x[i])));
        worstTanh = juce::jmax (worstTanh, relative (tanhPositive[i], std::tanh (x[i])), relative (tanhNegative[i], std::tanh (-x[i])));

        // the saturator's anti-derivative numerator, as processSample writes it
        const auto plain = x[i] + std::log1p (std::exp (-2.0 * x[i])) - 0.693147180559945309417232121458;
        worstLogCosh = juce::jmax (worstLogCosh, std::abs (logCosh[i] - plain) / (1.0 + x[i]));
    }

    EXPECT_LT (worstOneMinusExp, 1.0e-14);
    EXPECT_LT (worstTanh, 1.0e-14);
    EXPECT_LT (worstLogCosh, 1.0e-14);

    EXPECT_EQ (applied (Function::tanh, { 0.0, 1.0e6, -1.0e6 }), (std::vector<double> { 0.0, 1.0, -1.0 }));
    EXPECT_EQ (applied (Function::oneMinusExp, { 1.0e6 }), std::vector<double> { 1.0 });
    EXPECT_TRUE (std::isfinite (applied (Function::logCosh, { 1.0e300 })[0]));
}

// Every build of the kernels must give the same bits, so that the output does not depend on the
// processor: the stage's recursions are built once, the kernels are all that differs between paths.
TEST (TapeKernels, EveryInstructionSetGivesTheSameBits)
{
    using tape_kernels::Function;
    auto x = kernelArguments (100000);

    for (size_t i = 0; i < x.size(); i += 2)
        x[i] = -x[i];

    x.insert (x.end(), { 0.0, -0.0, 19.9, 20.0, 0.625, -0.625, 354.0, 710.0, 1.0e300 });
    x.resize ((x.size() + tape_kernels::padding - 1) / tape_kernels::padding * tape_kernels::padding, 0.5);

    if (! xsimd::available_architectures().avx2)
        GTEST_SKIP() << "this processor has no AVX2";

    for (auto function : { Function::oneMinusExp, Function::tanh, Function::logCosh })
    {
        auto baseline = x, avx2 = x;
        tape_kernels::Apply {}(xsimd::sse2 {}, function, baseline.data(), (int) x.size());
        tape_kernels::Apply {}(xsimd::avx2 {}, function, avx2.data(), (int) x.size());
        EXPECT_EQ (std::memcmp (baseline.data(), avx2.data(), sizeof (double) * x.size()), 0) << (int) function;
        EXPECT_EQ (applied (function, x), baseline) << (int) function;
    }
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
