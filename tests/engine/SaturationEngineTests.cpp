/*
 * Measures SaturationEngine from outside: each test prepares an engine, processes a known signal
 * and compares latency, gain, distortion, control smoothing or the auto gain estimate with numbers
 * worked out by hand or from a closed form. Most tests let the engine settle first and measure the
 * end of the buffer, over whole periods where a tone is used. Several compare two engines bit for
 * bit, which works because the signals are seeded and the engine starts from the same state after
 * prepare. The parameterised tests take rates, levels and settings from the tables below them.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine_test;

namespace
{
struct RateAndLatency
{
    double rate;
    int latency;
};

class EngineLatency : public ::testing::TestWithParam<RateAndLatency>
{
};

TEST_P (EngineLatency, ImpulseComesOutAfterTheReportedLatency)
{
    const auto [rate, expected] = GetParam();
    SaturationEngine engine;
    engine.prepare (rate, 512, 2);
    ASSERT_EQ (engine.getLatencySamples(), expected);

    juce::AudioBuffer<float> b (2, 4096);
    b.clear();
    b.setSample (0, 0, 0.5f);
    b.setSample (1, 0, 0.5f);
    // With drive, warmth and wow at 0 the path is as near to a plain delay as the controls allow,
    // so the impulse keeps a clear peak.
    processInPieces (engine, b, controls (0.0f, 0.0f, 0.0f), 512);

    for (int ch = 0; ch < 2; ++ch)
    {
        int peak = 0;

        for (int i = 1; i < b.getNumSamples(); ++i)
            if (std::abs (b.getSample (ch, i)) > std::abs (b.getSample (ch, peak)))
                peak = i;

        EXPECT_EQ (peak, expected);

        double sum = 0.0;

        for (int i = 0; i < b.getNumSamples(); ++i)
            sum += b.getSample (ch, i);

        // The peak's position says nothing about level; the sum shows that the impulse, spread
        // over many samples by the filters, arrives with its full weight.
        EXPECT_NEAR (sum, 0.5, 0.005) << "the whole impulse arrives";

        double before = 0.0;

        // The 80 samples ahead of the peak are left out, as the filters ring before it. At 44100
        // Hz samples 0 to 221 are checked.
        for (int i = 0; i < expected - 80; ++i)
            before = juce::jmax (before, (double) std::abs (b.getSample (ch, i)));

        EXPECT_LT (before, 1.0e-6) << "nothing may come out well before the latency";
    }
}

// The three latencies fit 81 samples plus 5 ms of the rate: 81 + 240 = 321 at 48 kHz, 81 + 480 =
// 561 at 96 kHz, and 81 + 220.5 rounded up to 302 at 44.1 kHz.
INSTANTIATE_TEST_SUITE_P (Rates, EngineLatency, ::testing::Values (RateAndLatency { 44100.0, 302 }, RateAndLatency { 48000.0, 321 }, RateAndLatency { 96000.0, 561 }));

struct GainCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold letters and
    // digits only.
    const char* name;
    float drive;
    juce::int32 vintage;
    double expectedDb;
};

class EngineSmallSignalGain : public ::testing::TestWithParam<GainCase>
{
};

TEST_P (EngineSmallSignalGain, MidBandGainFollowsTheSaturatorSlope)
{
    const auto& c = GetParam();
    constexpr double rate = 48000.0;
    SaturationEngine engine;
    engine.prepare (rate, 512, 2);

    // -40 dBFS at 1 kHz: small enough for the slope at the origin, far from the bump and the low-passes
    auto b = sine (2, 48000, 1000.0, rate, 0.01f);
    const auto in = rms (b, 0, 0, 48000);
    processInPieces (engine, b, controls (c.drive, 0.5f, 0.2f, c.vintage), 512);

    // Both windows hold whole periods, 1000 for the input and 500 for the output, so the two
    // levels compare directly. The output is taken from the second half, after the latency and the
    // filters' settling.
    const auto gainDb = toDb (rms (b, 0, 24000, 24000) / in);
    EXPECT_NEAR (gainDb, c.expectedDb, 0.3) << c.name;
    // Checked twice, against the table's number and the closed form. For drive 0.35 the form has g
    // near 1.21 and b near 0.18, a gain of about 1.416 or 3.0 dB. Should the saturator's curve
    // change, both have to change with it.
    EXPECT_NEAR (gainDb, toDb (saturatorSmallSignalGain (c.drive, c.vintage == 1 ? 1.0 : 0.0)), 0.3) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Settings,
                          EngineSmallSignalGain,
                          ::testing::Values (GainCase { "Defaults", 0.35f, 0, 3.0 },
                                             GainCase { "FullDriveModern", 1.0f, 0, 12.3 },
                                             GainCase { "FullDriveVintage", 1.0f, 1, 13.9 }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

// Finds the bump by trying one tone after another, each on a fresh engine so that no ringing from
// the previous tone is measured. At drive 0 the saturator does not distort the result.
double bumpPeakFrequency (juce::int32 vintage)
{
    constexpr double rate = 44100.0;
    double bestFrequency = 0.0, bestGain = 0.0;

    // a fine logarithmic sweep; each tone is measured once the bump has settled
    for (double f = 30.0; f < 200.0; f *= 1.015)
    {
        SaturationEngine engine;
        engine.prepare (rate, 1024, 1);
        auto b = sine (1, 22050, f, rate, 0.01f);
        processInPieces (engine, b, controls (0.0f, 1.0f, 0.0f, vintage), 1024);

        // Takes as many whole periods as fit into the last 11025 samples, since toneAmplitude is
        // exact for whole periods only. At 30 Hz 7.5 periods would fit, so 7 are used, 10290
        // samples; the window ends with the buffer.
        const auto periods = std::floor (11025.0 * f / rate);
        const auto length = (int) std::round (periods * rate / f);
        const auto gain = toneAmplitude (b, 0, 22050 - length, length, f, rate) / 0.01;

        if (gain > bestGain)
        {
            bestGain = gain;
            bestFrequency = f;
        }
    }

    return bestFrequency;
}

TEST (SaturationEngine, HeadBumpPeaksAtNinetyHertzModernAndFortyFiveVintage)
{
    EXPECT_NEAR (bumpPeakFrequency (0), 90.0, 3.0);
    EXPECT_NEAR (bumpPeakFrequency (1), 45.0, 1.5);
}

// The root of the harmonics' summed squares over the fundamental's amplitude, so 0.01 means one
// percent.
double totalHarmonicDistortion (float drive)
{
    constexpr double rate = 48000.0;
    SaturationEngine engine;
    engine.prepare (rate, 512, 1);
    auto b = sine (1, 48000, 1000.0, rate, 0.25f); // -12 dBFS
    processInPieces (engine, b, controls (drive, 0.5f, 0.0f), 512);

    // 24000 samples hold 500 periods of 1 kHz and a whole number of periods of every harmonic, so
    // the strong fundamental does not leak into the harmonics' readings.
    const auto fundamental = toneAmplitude (b, 0, 24000, 24000, 1000.0, rate);
    double harmonics = 0.0;

    // The highest harmonic measured is at 15 kHz, well below the 24 kHz limit of this rate.
    for (int h = 2; h <= 15; ++h)
        harmonics += std::pow (toneAmplitude (b, 0, 24000, 24000, 1000.0 * h, rate), 2.0);

    return std::sqrt (harmonics) / fundamental;
}

TEST (SaturationEngine, DistortionRisesWithDrive)
{
    double previous = 0.0;

    // The drives must stay in rising order: each distortion is compared with the one before, and
    // after the loop previous holds the value for full drive, which the last check uses.
    for (auto drive : { 0.1f, 0.35f, 0.6f, 0.8f, 1.0f })
    {
        const auto thd = totalHarmonicDistortion (drive);
        EXPECT_GT (thd, previous) << "drive " << drive;
        previous = thd;
    }

    EXPECT_LT (totalHarmonicDistortion (0.0f), 1.0e-3) << "no drive, no saturator";
    EXPECT_GT (previous, 0.01) << "full drive audibly distorts at -12 dBFS";
}

TEST (SaturationEngine, ResetLeavesNothingOfEarlierSignal)
{
    const auto signal = noise (2, 4000, 0.3f, 99);
    const auto settings = controls (0.6f, 0.4f, 0.5f);

    SaturationEngine fresh;
    fresh.prepare (44100.0, 256, 2);
    juce::AudioBuffer<float> expected (signal);
    processInPieces (fresh, expected, settings, 256);

    SaturationEngine used;
    used.prepare (44100.0, 256, 2);
    auto earlier = noise (2, 9000, 0.9f, 5);
    // Louder, longer and with other controls, character and output level than the signal that
    // follows, so that any filter state, delay content or smoothed control left over would change
    // the bits of the next output.
    processInPieces (used, earlier, controls (1.0f, 1.0f, 1.0f, 1, 6.0f), 256);

    used.reset();
    juce::AudioBuffer<float> afterReset (signal);
    processInPieces (used, afterReset, settings, 256);
    EXPECT_TRUE (identical (afterReset, expected));

    // Dirties the engine again so that prepare is tested on its own; without this pass the earlier
    // reset could hide what prepare leaves behind. The buffer already holds processed noise, which
    // serves as well.
    processInPieces (used, earlier, controls (1.0f, 1.0f, 1.0f, 1, 6.0f), 256);
    used.prepare (44100.0, 256, 2);
    juce::AudioBuffer<float> afterPrepare (signal);
    processInPieces (used, afterPrepare, settings, 256);
    EXPECT_TRUE (identical (afterPrepare, expected));
    EXPECT_EQ (used.getAutoGainDb(), fresh.getAutoGainDb());
}

struct SmoothingCase
{
    double rate;
    float from, to;
};

class EngineSmoothing : public ::testing::TestWithParam<SmoothingCase>
{
};

// Follows the smoothing tick by tick with blocks of 16 samples, so that each process call moves
// the controls by one step. Every step must shrink the distance by the same factor until the value
// snaps onto its target.
TEST_P (EngineSmoothing, ControlsEndExactlyOnTheirTargets)
{
    const auto c = GetParam();
    SaturationEngine engine;
    engine.prepare (c.rate, 16, 2);
    juce::AudioBuffer<float> b (2, 16);
    b.clear();

    // The first block after prepare takes its controls at once, without a glide. The expected
    // distance below starts from c.from and depends on that.
    engine.process (b, controls (c.from, c.from, c.from));
    const auto target = controls (c.to, c.to, c.to, 1);
    // The share of the distance left after 16 samples. At 44100 Hz it is exp (-16 / 882), about
    // 0.982, so a control 0.65 away from its target is about 0.638 away after one tick.
    const auto coefficient = std::exp (-16.0 / (0.02 * c.rate));
    auto distance = (double) std::abs (c.to - c.from);

    // a 20 ms glide: after 2 s (100 time constants) every value must sit on its target
    const int ticks = (int) (2.0 * c.rate / 16.0);
    // Stays -1 if drive never reaches the target, and would be 0 if it jumped there in the first
    // tick; the last check rejects both.
    int ticksToArrive = -1;

    for (int t = 0; t < ticks; ++t)
    {
        b.clear();
        engine.process (b, target);
        const auto now = engine.getSmoothedControls();
        const auto d = (double) std::abs (now.drive - c.to);

        if (d > 0.0)
        {
            // The tolerance has a fixed part for float rounding close to the target and a part in
            // proportion to the distance for the early, large steps.
            EXPECT_NEAR (d, distance * coefficient, 1.0e-6 + 1.0e-4 * distance) << "tick " << t;
            // A plain exponential glide in floats can stop just short of its target. A distance
            // under half a millionth that is not 0 means the value should have been set to the
            // target already.
            EXPECT_GE (d, 1.0e-6 * 0.5) << "left within the snap distance at tick " << t;
        }
        else if (ticksToArrive < 0)
        {
            ticksToArrive = t;
        }

        // The next step is judged from the distance really reached, so rounding errors do not add
        // up over thousands of ticks.
        distance = d;
    }

    const auto end = engine.getSmoothedControls();
    EXPECT_EQ (end.drive, c.to);
    EXPECT_EQ (end.warmth, c.to);
    EXPECT_EQ (end.wowAmount, c.to);
    // The glide went from the modern to the vintage setting, so the character has travelled from 0
    // to 1 along with the other controls.
    EXPECT_EQ (end.character, 1.0f);
    EXPECT_GT (ticksToArrive, 0);
}

INSTANTIATE_TEST_SUITE_P (TargetsAndRates,
                          EngineSmoothing,
                          ::testing::Values (SmoothingCase { 44100.0, 0.35f, 1.0f },
                                             SmoothingCase { 48000.0, 0.35f, 1.0f },
                                             SmoothingCase { 44100.0, 0.0f, 0.5f },
                                             SmoothingCase { 48000.0, 0.1f, 0.75f },
                                             SmoothingCase { 96000.0, 0.9f, 0.6f },
                                             SmoothingCase { 192000.0, 1.0f, 0.0f },
                                             SmoothingCase { 22050.0, 0.2f, 0.9f }));

TEST (SaturationEngine, OutputGainStartsAtOnceThenRampsAndLandsExactly)
{
    SaturationEngine engine;
    engine.prepare (44100.0, 512, 1);
    juce::AudioBuffer<float> b (1, 512);
    b.clear();

    engine.process (b, controls (0.35f, 0.5f, 0.2f, 0, -6.0f));
    EXPECT_FLOAT_EQ (engine.getOutputGain(), std::pow (10.0f, -0.3f));

    int samples = 0;

    // One-sample blocks make the count exact. The limit of 4000 ends the loop if the gain comes
    // close to 1 but does not land on it, and the count then fails the check.
    while (engine.getOutputGain() != 1.0f && samples < 4000)
    {
        juce::AudioBuffer<float> one (1, 1);
        one.clear();
        engine.process (one, controls (0.35f, 0.5f, 0.2f, 0, 0.0f));
        ++samples;
    }

    EXPECT_EQ (samples, 882);
}

TEST (SaturationEngine, ChannelsBeyondThePreparedOnesPassUntouched)
{
    SaturationEngine engine;
    // Although six channels are asked for, channels 2 and 3 of the buffer must come back bit for
    // bit; processing covers the first two at most.
    engine.prepare (48000.0, 256, 6);
    auto b = noise (4, 1024, 0.5f);
    const juce::AudioBuffer<float> original (b);
    processInPieces (engine, b, controls (0.7f, 0.5f, 0.5f), 256);

    for (int ch = 2; ch < 4; ++ch)
        EXPECT_EQ (std::memcmp (b.getReadPointer (ch), original.getReadPointer (ch), sizeof (float) * 1024), 0) << ch;

    // Channel 0 has to change, or an engine that does nothing at all would pass.
    EXPECT_NE (std::memcmp (b.getReadPointer (0), original.getReadPointer (0), sizeof (float) * 1024), 0);
}

TEST (SaturationEngine, AMonoBufferOnAStereoEngineIsProcessedLikeOnAMonoEngine)
{
    const auto settings = controls (0.8f, 0.6f, 0.7f, 1);

    for (bool stereoFirst : { false, true })
    {
        SaturationEngine stereo, mono;
        stereo.prepare (48000.0, 256, 2);
        mono.prepare (48000.0, 256, 1);

        if (stereoFirst)
        {
            // the second channel's stage and oversampler state must not leak into channel 0
            auto warmUp = noise (2, 2000, 0.7f, 3);
            // noise fills channel 0 first, so with the same seed the mono engine hears exactly
            // what channel 0 of the stereo engine hears.
            auto warmUpMono = noise (1, 2000, 0.7f, 3);
            processInPieces (stereo, warmUp, settings, 256);
            processInPieces (mono, warmUpMono, settings, 256);
        }

        auto a = noise (1, 6000, 0.5f, 8);
        juce::AudioBuffer<float> b (a);
        processInPieces (stereo, a, settings, 256);
        processInPieces (mono, b, settings, 256);
        EXPECT_TRUE (identical (a, b)) << stereoFirst;

        // Compared only without the warm-up: after it the stereo engine's level averages still
        // contain the second channel's noise, which the mono engine never received, so the
        // estimates may differ although the audio does not.
        if (! stereoFirst)
            EXPECT_EQ (stereo.getAutoGainDb(), mono.getAutoGainDb()) << "levels averaged over the one channel";
    }
}

// Without a call to prepare, process has to return before it touches a sample, and the estimate
// stays at its starting value of 0 dB.
TEST (SaturationEngine, UnpreparedOrEmptyCallsLeaveTheBufferAlone)
{
    SaturationEngine engine;
    auto b = noise (2, 64, 0.5f);
    const juce::AudioBuffer<float> original (b);
    engine.process (b, controls (1.0f, 1.0f, 1.0f));
    EXPECT_TRUE (identical (b, original));
    EXPECT_EQ (engine.getAutoGainDb(), 0.0f);
}

TEST (SaturationEngine, AutoGainRestoresTheInputLevel)
{
    SaturationEngine engine;
    engine.prepare (48000.0, 512, 2);

    juce::AudioBuffer<float> silence (2, 4800);
    silence.clear();
    processInPieces (engine, silence, controls (1.0f, 0.5f, 0.2f), 512);
    // Exactly 0, not merely close: with no power on either side there is no ratio to form, and the
    // estimate must not drift or become NaN.
    EXPECT_EQ (engine.getAutoGainDb(), 0.0f) << "silence leaves the estimate alone";

    auto quiet = sine (2, 96000, 1000.0, 48000.0, 0.01f);
    processInPieces (engine, quiet, controls (1.0f, 0.5f, 0.0f), 512);
    // The two seconds of tone are eight time constants of 0.25 s, so the averages have settled. At
    // full drive the path lifts the quiet tone by about 12.3 dB and the estimate must be the
    // opposite, about -12.3 dB.
    EXPECT_NEAR (engine.getAutoGainDb(), -toDb (saturatorSmallSignalGain (1.0, 0.0)), 0.4);
}

// The signal is held as a function, so its buffer is built when the test runs and not when the
// table is registered. A lambda fits as long as it captures nothing.
struct RangeCase
{
    const char* name;
    juce::AudioBuffer<float> (*signal)(); // two seconds at 48 kHz
    SaturationEngine::Snapshot settings;
};

class EngineAutoGainRange : public ::testing::TestWithParam<RangeCase>
{
};

// The estimate is the input power over the tape path's own output power, held within +-24 dB. Each
// signal is measured on the rendered buffers (output gain 0 dB, so the output is the path's own):
// the input over the last 32000 samples before the latency, the output over the last 32000. The path
// lifts a signal by about 17 dB at most (full drive, Vintage, at the head bump), so no signal takes
// the estimate down to -24 dB; the strongest lift shows that the low side is reported unlimited.
TEST_P (EngineAutoGainRange, TheEstimateStopsAtTheLimitAndNowhereElse)
{
    const auto& c = GetParam();
    constexpr int window = 32000; // 30 periods of 45 Hz
    SaturationEngine engine;
    engine.prepare (48000.0, 512, 2);

    const auto input = c.signal();
    auto output = input;
    processInPieces (engine, output, c.settings, 512);

    const auto end = output.getNumSamples();
    // The input window lies one latency earlier, so both windows cover the same stretch of signal:
    // at 48 kHz the input from 63679 and the output from 64000, 32000 samples each.
    const auto inputRms = rms (input, 0, end - engine.getLatencySamples() - window, window);
    // The floor keeps the division defined when the output has died away to 0; an input level of
    // 0.1 over 1.0e-30 then reads 580 dB, far beyond the limit.
    const auto measuredDb = toDb (inputRms / juce::jmax (rms (output, 0, end - window, window), 1.0e-30));

    if (std::abs (measuredDb) < 24.0)
    {
        // A steady tone: both quarter-second averages have settled to within exp (-8) of the powers
        // measured here, and their ripple at twice the tone frequency is below 0.01 dB.
        EXPECT_NEAR (engine.getAutoGainDb(), measuredDb, 0.05) << c.name << ": inside the range nothing is limited";
    }
    else
    {
        // The 6 dB beyond the limit leave room for averages that have not fully settled. A signal
        // measured between 24 and 30 dB, or below -24 dB, fails here, so new cases must stay clear
        // of those ranges.
        ASSERT_GT (measuredDb, 30.0) << c.name << ": the signal must drive the estimate well past the limit";
        EXPECT_EQ (engine.getAutoGainDb(), 24.0f) << c.name << " (measured " << measuredDb << " dB)";
    }
}

INSTANTIATE_TEST_SUITE_P (Signals,
                          EngineAutoGainRange,
                          ::testing::Values (
                              // 60 dB above full scale: the tape path's output stays near full scale
                              RangeCase { "LoudNoise", []
                                          { return noise (2, 96000, 1000.0f); },
                                          controls (1.0f, 1.0f, 1.0f, 1) },
                              // the DC blocker removes a steady offset, so the path's output dies away
                              RangeCase { "SteadyOffset",
                                          []
                                          {
                                              juce::AudioBuffer<float> b (2, 96000);
                                              for (int ch = 0; ch < 2; ++ch)
                                                  juce::FloatVectorOperations::fill (b.getWritePointer (ch), 0.1f, b.getNumSamples());
                                              return b;
                                          },
                                          controls (0.35f, 0.5f, 0.2f) },
                              // the strongest lift the path gives: full drive, Vintage, at the 45 Hz head bump
                              RangeCase { "QuietToneAtTheHeadBump", []
                                          { return sine (2, 96000, 45.0, 48000.0, 0.01f); },
                                          controls (1.0f, 1.0f, 0.0f, 1) }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

struct LevelStep
{
    double rate;
    float from, to; // sine amplitudes before and after the step
};

class EngineAutoGainDynamics : public ::testing::TestWithParam<LevelStep>
{
};

// The estimate is the ratio of two mean-square averages with a 0.25 s time constant. After a step in
// level at time 0 each average moves from its settled value P0 to its settled value P1 as
// P1 + (P0 - P1) exp (-t / 0.25); with the tape path's settled gains G0 and G1 (output power over
// input power) at the two levels that gives the estimate's course.
TEST_P (EngineAutoGainDynamics, AfterAStepInLevelTheEstimateFollowsTheQuarterSecondAverages)
{
    const auto [rate, from, to] = GetParam();
    const auto settings = controls (1.0f, 0.0f, 0.0f);
    // Three seconds are 12 time constants of 0.25 s, which leaves about 6 millionths of the
    // starting value. Ending on a whole period also lets the next tone, which starts at phase 0,
    // join on without a jump.
    const auto settleLength = (int) (3.0 * rate); // whole periods of the 1 kHz tone

    auto settledGain = [&] (float amplitude)
    {
        SaturationEngine engine;
        engine.prepare (rate, 512, 2);
        auto b = sine (2, settleLength, 1000.0, rate, amplitude);
        processInPieces (engine, b, settings, 512);
        // The estimate is the path's power gain in dB with its sign turned, so -12 dB gives back a
        // gain of about 15.8. This holds only while the estimate is inside its limits.
        return std::pow (10.0, -engine.getAutoGainDb() / 10.0);
    };

    const auto g0 = settledGain (from), g1 = settledGain (to);
    ASSERT_GT (g1 / g0, 2.0) << "the quieter level is driven harder, so the estimate has far to go";

    SaturationEngine engine;
    engine.prepare (rate, 512, 2);
    auto before = sine (2, settleLength, 1000.0, rate, from);
    processInPieces (engine, before, settings, 512);

    // the step reaches the level measurement, like the output, after the engine latency
    auto after = sine (2, (int) (1.5 * rate), 1000.0, rate, to);
    // The step in units of the new input power: from 0.5 down to 0.05 the old power is 100 times
    // the new one.
    const auto powerRatio = (double) from * from / ((double) to * to);
    int done = 0;

    for (const auto seconds : { 0.25, 0.5, 1.0 })
    {
        // The latency is added because the averages see the step that much later: 0.25 s at 48 kHz
        // ends at sample 321 + 12000 = 12321.
        const auto end = engine.getLatencySamples() + (int) std::round (seconds * rate);
        // A view on the part of the tone not yet processed. Each piece continues where the last
        // one ended, so the times above must rise and the longest, plus the latency, must fit into
        // the 1.5 s of signal.
        juce::AudioBuffer<float> piece (after.getArrayOfWritePointers(), 2, done, end - done);
        processInPieces (engine, piece, settings, 512);
        done = end;

        const auto fading = std::exp (-seconds / 0.25);
        // The new input power counts as 1 and the old one as powerRatio. With a ratio of 100,
        // after 0.25 s the fading term is 0.368 and the average 1 + 99 * 0.368, about 37.4.
        const auto inputPower = 1.0 + (powerRatio - 1.0) * fading;
        // The output average starts from the old input power times the old gain and moves towards
        // g1. The gains differ, so the two averages do not fade in proportion and the estimate
        // moves during the transition.
        const auto outputPower = g1 + (powerRatio * g0 - g1) * fading;
        EXPECT_NEAR (engine.getAutoGainDb(), 10.0 * std::log10 (inputPower / outputPower), 0.05) << seconds << " s after the step at " << rate << " Hz";
    }
}

// The test names are made from the rate alone, so each rate may appear only once in this table.
INSTANTIATE_TEST_SUITE_P (RatesAndLevels,
                          EngineAutoGainDynamics,
                          ::testing::Values (LevelStep { 48000.0, 0.5f, 0.05f }, LevelStep { 44100.0, 0.7f, 0.07f }, LevelStep { 96000.0, 0.4f, 0.04f }),
                          [] (const auto& info)
                          { return "At" + std::to_string ((int) info.param.rate); });
} // namespace
