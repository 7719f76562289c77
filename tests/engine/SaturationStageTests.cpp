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

TEST (SaturationStage, RepeatedSettingsKeepTheStateAndVintageThenModernMatchesAFreshModernStage)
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

// How the tape path sounds, one figure per case, each worked out by hand from the stage's own
// formulas. The stage runs at the rate the engine gives it (eight times the host rate). Notation:
// fs the stage rate; L(f, fc) = a / (1 - (1 - a) e^-jw) the one-pole low-pass with
// a = 1 - exp (-2 pi fc / fs) and w = 2 pi f / fs; m the saturator's slope at the origin
// ((1 - tanh^2 b) g n, the drive terms); A(f) = (1 + e^-jw) / 2 the anti-aliased saturator's
// response to a quiet tone (the mean of two neighbouring samples); D(f) = (1 - e^-jw) / (1 - p e^-jw)
// the DC blocker with p = exp (-2 pi 10 / fs). A quiet tone sees the path as linear, and the
// emphasis and de-emphasis around the saturator cancel exactly.
enum class Heard
{
    toneGainDb, // the tone's level out over its level in, in dB
    peak, // the largest output magnitude
    secondHarmonicDb, // the output's level at twice the tone's frequency over its level at the tone's, in dB
    probeAfterStepDb // the tone's gain in a short window after the input steps from `before` to `held`, in dB
};

struct SoundCase
{
    const char* name;
    double rate;
    float drive, character, warmth;
    float held; // a constant the tone rides on: it holds the high-frequency envelope still
    double frequency;
    float amplitude;
    Heard heard;
    double expected, tolerance;

    // a step: `before` is held (without the tone) until everything has settled, then the input
    // changes to `held` with the tone on top, and the tone is read over whole periods from `after`
    // seconds after the change, for at least `span` seconds
    float before = 0.0f;
    double after = 0.0, span = 0.0;
};

class TapeStageSound : public ::testing::TestWithParam<SoundCase>
{
};

/** The length of a whole number of periods, at least `minimum` samples long. A case whose period
    never fits a whole number of samples within a second beyond the minimum fails instead of
    searching on. */
int wholePeriods (double frequency, double rate, int minimum)
{
    for (int periods = 1; periods * rate / frequency <= minimum + rate; ++periods)
    {
        const auto length = periods * rate / frequency;

        if (std::abs (length - std::round (length)) < 1.0e-6 && length >= minimum)
            return (int) std::round (length);
    }

    ADD_FAILURE() << frequency << " Hz has no whole number of periods in whole samples at " << rate << " Hz";
    return minimum;
}

TEST_P (TapeStageSound, ATestSignalComesOutAsTheFormulasPredict)
{
    const auto& c = GetParam();
    const auto prepared = [&c]
    {
        SaturationStage stage;
        stage.prepare (c.rate);
        stage.setCharacter (c.character);
        stage.setDrive (c.drive);
        stage.warmth = c.warmth;
        return stage;
    };

    // 0.3 s settles the slowest part reached (the DC blocker's 16 ms time constant, 19 times over)
    const auto settle = (int) (0.3 * c.rate);
    const auto tone = [&c] (int i)
    { return c.amplitude * (float) std::sin (2.0 * pi * c.frequency * i / c.rate); };

    if (c.heard == Heard::probeAfterStepDb)
    {
        const auto start = settle + (int) std::round (c.after * c.rate);
        const auto window = wholePeriods (c.frequency, c.rate, (int) (c.span * c.rate));

        // the same step without the tone, subtracted sample by sample, takes the step's own
        // transient (the DC blocker's tail) out of the window
        auto run = [&] (bool withTone)
        {
            auto stage = prepared();
            juce::AudioBuffer<float> out (1, start + window);

            for (int i = 0; i < out.getNumSamples(); ++i)
                out.setSample (0, i, stage.processSample (i < settle ? c.before : c.held + (withTone ? tone (i - settle) : 0.0f)));

            return out;
        };

        auto difference = run (true);
        difference.addFrom (0, 0, run (false), 0, 0, difference.getNumSamples(), -1.0f);
        EXPECT_NEAR (toDb (toneAmplitude (difference, 0, start, window, c.frequency, c.rate) / c.amplitude), c.expected, c.tolerance);
        return;
    }

    auto stage = prepared();
    const auto window = wholePeriods (c.frequency, c.rate, (int) (0.1 * c.rate));
    juce::AudioBuffer<float> out (1, settle + window);

    for (int i = 0; i < out.getNumSamples(); ++i)
        out.setSample (0, i, stage.processSample (c.held + tone (i)));

    const auto level = [&] (double frequency)
    { return toneAmplitude (out, 0, settle, window, frequency, c.rate); };

    double measured = 0.0;

    if (c.heard == Heard::toneGainDb)
        measured = toDb (level (c.frequency) / c.amplitude);
    else if (c.heard == Heard::secondHarmonicDb)
        measured = toDb (level (2.0 * c.frequency) / level (c.frequency));
    else
        measured = (double) out.getMagnitude (0, settle, window);

    EXPECT_NEAR (measured, c.expected, c.tolerance);
}

// Tolerances: a tone of 1e-3 or less moves the saturator off its slope by under 1e-5 and the
// level-dependent cutoff by under 15 Hz (its own envelope), together under 0.001 dB; the windows
// hold whole periods, so nothing else leaks in. 0.01 dB is kept where a tenth's change of the
// constant the case holds moves the figure by 0.08 dB or more. On a held level the tone's own
// ripple lifts the envelope a little (under 0.002 dB), and a tenth's change moves those figures
// by 0.02 dB or more, so they are held to 0.005 dB.
constexpr double fs = oversampledRate;

INSTANTIATE_TEST_SUITE_P (
    Cases,
    TapeStageSound,
    ::testing::Values (
        // Static low-pass, Vintage, no drive: the cutoff is 40000 - 24000 = 16 kHz and nothing
        // else touches a 16 kHz tone; |L (16 k, 16 k)| at fs = 352.8 kHz is 0.70950, -2.981 dB.
        SoundCase { "StaticLowPassVintageNoDrive", fs, 0.0f, 1.0f, 0.0f, 0.0f, 16000.0, 1.0e-3f, Heard::toneGainDb, -2.981, 0.01 },
        // Full drive, Modern: the static cutoff is 20 kHz, the level-dependent one 40 kHz for a quiet
        // tone; a 20 kHz tone comes out at |m A L (20 k, 40 k) L (20 k, 20 k) D| = 2.59116 with
        // m = 4.11932, +8.270 dB.
        SoundCase { "StaticAndDynamicLowPassModernFullDrive", fs, 1.0f, 0.0f, 0.0f, 0.0f, 20000.0, 1.0e-4f, Heard::toneGainDb, 8.270, 0.01 },
        // Full drive, Vintage: static cutoff 9 kHz, level-dependent 24 kHz when quiet; a 10 kHz
        // tone: |m A L (10 k, 24 k) L (10 k, 9 k) D| = 3.04789 with m = 4.94198, +9.680 dB.
        SoundCase { "StaticAndDynamicLowPassVintageFullDrive", fs, 1.0f, 1.0f, 0.0f, 0.0f, 10000.0, 1.0e-4f, Heard::toneGainDb, 9.680, 0.01 },
        // Held at -0.9, the emphasis settles and the detector sees e = |u - 0.85 u| = 0.135, so the
        // envelope settles there and the level-dependent cutoff sits at
        // 40000 - 33000 x 1.4 x 0.135 = 33763 Hz. The saturator's slope at the held point is
        // (1 - tanh^2 (4.5 x -0.9 + 0.3)) x 4.5 n = 0.0099473; a quiet 20 kHz tone on top comes out
        // at |0.0099473 A L (20 k, 33763) L (20 k, 20 k) D| = 0.0060190, -44.4092 dB.
        SoundCase { "HeldEnvelopeClosesTheLowPassModern", fs, 1.0f, 0.0f, 0.0f, -0.9f, 20000.0, 1.0e-4f, Heard::toneGainDb, -44.4092, 0.005 },
        // The same for Vintage held at -0.75: envelope 0.1125, cutoff 24000 - 20000 x 1.4 x 0.1125
        // = 20850 Hz, slope (1 - tanh^2 (5.4 x -0.75 + 0.3)) x 5.4 n = 0.011934, static cutoff
        // 9 kHz; the 20 kHz tone comes out at 0.0035155, -49.0803 dB.
        SoundCase { "HeldEnvelopeClosesTheLowPassVintage", fs, 1.0f, 1.0f, 0.0f, -0.75f, 20000.0, 1.0e-4f, Heard::toneGainDb, -49.0803, 0.005 },
        // The head bump at its 90 Hz centre, where its band-pass is 1 with no phase: without drive
        // the tone comes out at 1 + 0.8 = 1.8 (the static low-pass and the bump's tanh take under
        // 1e-5 off), +5.105 dB.
        SoundCase { "HeadBumpGainModern", fs, 0.0f, 0.0f, 1.0f, 0.0f, 90.0, 1.0e-3f, Heard::toneGainDb, 5.105, 0.01 },
        // An octave above the centre the band-pass with Q = 0.7 is 1 / (1 + j 0.7 (2 - 0.5)) in
        // the analogue prototype, the bilinear map moving it by under 1e-5 here; 1 + 0.8 times that
        // is 1.43800, +3.155 dB.
        SoundCase { "HeadBumpWidth", fs, 0.0f, 0.0f, 1.0f, 0.0f, 180.0, 1.0e-3f, Heard::toneGainDb, 3.155, 0.01 },
        // Vintage: the bump sits at 45 Hz with gain 0.8 + 0.2 = 1, so a 45 Hz tone doubles, +6.021 dB.
        SoundCase { "HeadBumpGainVintage", fs, 0.0f, 1.0f, 1.0f, 0.0f, 45.0, 1.0e-3f, Heard::toneGainDb, 6.021, 0.01 },
        // At full drive the bump is scaled by the makeup min (2, m) = 2: a 90 Hz tone comes out at
        // |(m + 0.8 x 2) D (90)| = 5.68477 with m = 4.11932 (the low-passes shift its phase by
        // under 0.3 degrees), +15.094 dB.
        SoundCase { "HeadBumpMakeupAtFullDrive", fs, 1.0f, 0.0f, 1.0f, 0.0f, 90.0, 1.0e-3f, Heard::toneGainDb, 15.094, 0.01 },
        // The DC blocker's 10 Hz corner: at drive 0.35 the slope is m = 1.41588 (+3.020 dB) and
        // |D (10)| = 0.70712, so a 10 Hz tone comes out at 1.00126, +0.011 dB.
        SoundCase { "DcBlockerCorner", fs, 0.35f, 0.0f, 0.0f, 0.0f, 10.0, 1.0e-3f, Heard::toneGainDb, 0.011, 0.01 },
        // Half-way through the fade-in (drive 0.02 is half of 0.04, smoothstep 0.5): the DC blocker
        // counts half, 1 + 0.5 (D (10) - 1), and the saturator's slope m = 1.00038 half as well;
        // a 10 Hz tone comes out at 0.79075, -2.039 dB.
        SoundCase { "DriveFadeIn", fs, 0.02f, 0.0f, 0.0f, 0.0f, 10.0, 1.0e-3f, Heard::toneGainDb, -2.039, 0.01 },
        // At an 8 kHz host rate (a stage rate of 64 kHz) the static cutoff is limited to
        // 0.45 x 64000 = 28800 Hz instead of 40 kHz: |L (10 k, 28.8 k)| at 64 kHz is -0.251 dB.
        SoundCase { "CutoffLimitAtALowRate", 8.0 * 8000.0, 0.0f, 0.0f, 0.0f, 0.0f, 10000.0, 1.0e-3f, Heard::toneGainDb, -0.251, 0.01 },
        // Soft clip: without drive a slow sine of peak 1.2 reaches the clip unchanged (the 40 kHz
        // low-pass takes 4e-6 off at 100 Hz) and comes out at 0.9 + 0.5 tanh (0.3 / 0.5) = 1.16852.
        // The peak sample lies within 4e-7 of the crest and the float output within 1e-7, so 1e-5.
        SoundCase { "SoftClipAboveNineTenths", fs, 0.0f, 0.0f, 0.0f, 0.0f, 100.0, 1.2f, Heard::peak, 1.16852, 1.0e-5 },
        // The emphasis shapes the distortion although a quiet tone's level goes through it unchanged.
        // Full drive, Modern: the 3 kHz tone reaches the saturator |Pre (3 k)| = 2.14724 times as
        // large, Pre (f) = G - (G - 1) L (f, 3180) with G = 3. Its steps are then all under 0.001 / g,
        // so the saturator is f ((u1 + u) / 2), which around the bias is c1 v + c2 v^2 with
        // c2 / c1 = -g tanh b = -1.31091: the fundamental c1 A cos (w/2), the 2nd harmonic
        // (c2 / 2) A^2 cos^2 (w/2). The de-emphasis divides the harmonic by |Pre (6 k)| = 2.64312,
        // and H = L (f, 40 k) L (f, 20 k) D gives |H (6 k)| / |H (3 k)| = 0.961195; so the 2nd
        // harmonic is 1.31091 x 5e-4 x 2.14724^2 / 2.64312 x cos (w/2) / 2 x 0.961195 = 5.4931e-4
        // of the fundamental, -65.2037 dB. The next terms of the saturator and the tone's own
        // envelope (under 30 Hz on the 40 kHz cutoff) grow with the level and stay under 0.001 dB
        // here; the emphasis constants move the figure by 0.27 dB or more, so 0.005 dB.
        SoundCase { "EmphasisShapesTheSecondHarmonicModern", fs, 1.0f, 0.0f, 0.0f, 0.0f, 3000.0, 5.0e-4f, Heard::secondHarmonicDb, -65.2037, 0.005 },
        // The same for Vintage at 5 kHz: G = 2 (1 + 0.3) + 1 = 3.6, |Pre (5 k)| = 3.02430,
        // |Pre (10 k)| = 3.37503, g tanh b = 1.57309 (g = 5.4), |H (10 k)| / |H (5 k)| = 0.722994 with
        // the 24 kHz and 9 kHz low-passes: 1.57309 x 2.5e-4 x 3.02430^2 / 3.37503 x cos (w/2) / 2
        // x 0.722994 = 3.8489e-4, -68.2932 dB. The level is halved against Modern to keep the larger
        // emphasised steps under 0.001 / g; same tolerance, the Vintage blend of the emphasis moving
        // the figure by 0.27 dB per tenth.
        SoundCase { "EmphasisShapesTheSecondHarmonicVintage", fs, 1.0f, 1.0f, 0.0f, 0.0f, 5000.0, 2.5e-4f, Heard::secondHarmonicDb, -68.2932, 0.005 },
        // A step from 0 to L = -0.2 at full drive, Modern, read with a quiet probe at fs / 4. The
        // emphasis gives u[n] = L (1 + 2 q^(n+1)) with q = 1 - a (3180), and with the detector's
        // one-pole (p = 1 - a (1200)) e[n] = |L| (0.15 + 3.00150 q^(n+1) - 0.151504 p^(n+1)) (the
        // weights (G - 1) (1 - 0.85 k) and 0.85 (1 + (G - 1) k), k = a (1200) q / (q - p)). e stays
        // above the envelope, which is therefore e through the attack's one-pole r = exp (-1 / 2 ms):
        // env[n] = (1 - r) |L| (0.15 (1 - r^(n+1)) / (1 - r) + sum of c q (q^(n+1) - r^(n+1)) / (q - r)
        // over the two terms) = 0.020812 at the middle of the window (n = 439.5, 1.0-1.5 ms after
        // the step). The cutoff is then 40000 - 46200 x 0.020812 = 39038 Hz, and the probe comes
        // out at |s A L (fs / 4, 39038) L (fs / 4, 20 k) D| = 0.249266 with the saturator's slope at
        // L s = (1 - tanh^2 (4.5 L + 0.3)) 4.5 n = 3.20304, -12.0667 dB. The probe's own share of
        // the envelope averages out while the envelope attacks; its cubic term, the reading at the
        // window's middle of an envelope that curves and the float output stay under 0.0005 dB. A
        // slower attack moves the figure by 0.024 dB, a higher detector corner by 0.0095 dB: 0.002.
        SoundCase { "EnvelopeAttacksAfterAStepUp", fs, 1.0f, 0.0f, 0.0f, -0.2f, 88200.0, 1.0e-3f, Heard::probeAfterStepDb, -12.0667, 0.002, 0.0f, 1.0e-3, 0.5e-3 },
        // Held at 2 the envelope sits at 0.15 x 2 = 0.3; after a step to 0, u = -2 (G - 1) q^(n+1)
        // and e = 2 |3.00150 q^(n+1) - 0.151504 p^(n+1)|, far above the envelope at first: it
        // attacks, env[n] = 0.3 r^(n+1) + (1 - r) 2 (sum of the two terms as above), until e falls
        // below it at n = 43, at 0.398512. From there it releases with r' = exp (-1 / 60 ms):
        // env[n] = r'^(n-42) 0.398512 + (1 - r') sum of r'^(n-k) e[k] for k >= 43 (e changes sign at
        // n = 84) = 0.281586 in the middle of the window 20-22 ms after the step. The cutoff is
        // 40000 - 46200 x 0.281586 = 26991 Hz, and the probe, on u = 0 with slope m = 4.11932, comes
        // out at |m A L (fs / 4, 26991) L (fs / 4, 20 k) D| = 0.232093, -12.6867 dB. Once the step
        // has faded e is the rectified probe, which lifts the envelope by under 1e-4 (5e-5 probe,
        // 0.0005 dB). A slower release moves the figure by 0.28 dB, a slower attack by 0.18 dB and
        // a higher detector corner by 0.085 dB: 0.003.
        SoundCase { "EnvelopeReleasesAfterAStepDown", fs, 1.0f, 0.0f, 0.0f, 0.0f, 88200.0, 5.0e-5f, Heard::probeAfterStepDb, -12.6867, 0.003, 2.0f, 20.0e-3, 2.0e-3 }),
    [] (const auto& info)
    { return std::string (info.param.name); });
} // namespace
