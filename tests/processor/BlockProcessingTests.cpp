#include "ProcessingTestSupport.h"

using namespace processing_test;

namespace
{
constexpr double rate = 48000.0;
constexpr int latency48k = 321;
constexpr int rampFrames48k = 960;

// A prepared processor with a strong tape colour, so that the processed and dry signals differ clearly.
struct Prepared
{
    explicit Prepared (int blockSize = 512, bool bypassOnAtStart = false, double sampleRate = rate)
    {
        set (processor, ParamIDs::drive, 100.0f);
        set (processor, ParamIDs::bypass, bypassOnAtStart ? 1.0f : 0.0f);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    QuillonAudioProcessor processor;
};

// The input delayed by the latency: what the bypassed output must be.
juce::AudioBuffer<float> delayed (const juce::AudioBuffer<float>& input, int delay)
{
    juce::AudioBuffer<float> result (input.getNumChannels(), input.getNumSamples());
    result.clear();

    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        result.copyFrom (channel, delay, input, channel, 0, input.getNumSamples() - delay);

    return result;
}

// The processed signal alone, never bypassed. With steady controls it does not depend on the blocks.
juce::AudioBuffer<float> processed (const juce::AudioBuffer<float>& input, double sampleRate = rate)
{
    Prepared reference (512, false, sampleRate);
    auto wet = input;
    run (reference.processor, wet, { 512 });
    return wet;
}

// Per frame, how far the output has moved from the processed signal toward the dry one (0 processed,
// 1 dry), measured on channel 0 where the two differ clearly; -1 where they are too close to tell.
std::vector<double> mixPerFrame (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry)
{
    std::vector<double> mix ((size_t) output.getNumSamples(), -1.0);

    for (int i = 0; i < output.getNumSamples(); ++i)
    {
        const auto difference = (double) dry.getSample (0, i) - wet.getSample (0, i);

        if (std::abs (difference) > 0.05)
            mix[(size_t) i] = ((double) output.getSample (0, i) - wet.getSample (0, i)) / difference;
    }

    return mix;
}

// Checks a fade of `rampFrames` frames that starts at frame `start`: frame start + k carries step
// k + 1 of the ramp.
void expectFade (const std::vector<double>& mix, int start, bool towardDry, const std::string& context, int rampFrames = rampFrames48k)
{
    for (int i = start - 200; i < start + rampFrames + 200; ++i)
    {
        if (mix[(size_t) i] < 0.0)
            continue;

        const auto step = juce::jlimit (0, rampFrames, i - start + 1);
        const auto expected = towardDry ? (double) step / rampFrames : 1.0 - (double) step / rampFrames;
        ASSERT_NEAR (mix[(size_t) i], expected, 1.0e-4) << context << " at frame " << i << " (fade from " << start << ")";
    }
}

// Switches bypass on after 4000 frames and off after 12000, at the first block boundary after each,
// and checks both fades and the untouched processed signal after the second.
void expectBypassFades (double sampleRate, int latency, int rampFrames, const std::vector<std::vector<int>>& blockPatterns)
{
    const auto input = sine (2, 24000, sampleRate, 220.0, 0.8f);
    const auto dry = delayed (input, latency);
    const auto wet = processed (input, sampleRate);

    for (const auto& blocks : blockPatterns)
    {
        const auto context = std::to_string ((int) sampleRate) + " Hz, host blocks starting " + std::to_string (blocks[0]);
        Prepared prepared (512, false, sampleRate);
        ASSERT_EQ (prepared.processor.getLatencySamples(), latency);
        auto output = input;
        int onAt = -1, offAt = -1;

        run (prepared.processor,
             output,
             blocks,
             [&] (int start)
             {
                 if (onAt < 0 && start >= 4000)
                 {
                     onAt = start;
                     set (prepared.processor, ParamIDs::bypass, 1.0f);
                 }
                 else if (offAt < 0 && start >= 12000)
                 {
                     offAt = start;
                     set (prepared.processor, ParamIDs::bypass, 0.0f);
                 }
             });

        const auto mix = mixPerFrame (output, wet, dry);
        expectFade (mix, onAt, true, context, rampFrames);
        expectFade (mix, offAt, false, context, rampFrames);

        // Frames after the fade back are the processed signal, untouched.
        for (int i = offAt + rampFrames; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (0, i), wet.getSample (0, i)) << context << " at " << i;
    }
}
} // namespace

TEST (BlockProcessing, BeforePrepareEveryOutputChannelIsSilenced)
{
    QuillonAudioProcessor processor;
    auto buffer = noise (2, 256, 0.5f);
    run (processor, buffer, { 256 });
    EXPECT_EQ (maxMagnitude (buffer), 0.0f);
}

TEST (BlockProcessing, BypassOnBeforeActivationDelaysAnImpulseByTheLatency)
{
    Prepared prepared (512, true);
    juce::AudioBuffer<float> buffer (2, 2048);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, -0.5f);

    run (prepared.processor, buffer, { 512 });

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // Before and after the impulse the dry signal is exactly zero; the impulse itself is blended
        // as wet + (dry - wet), exact up to float rounding.
        ASSERT_NEAR (buffer.getSample (0, i), i == latency48k ? 1.0f : 0.0f, i == latency48k ? 1.0e-6f : 0.0f) << i;
        ASSERT_NEAR (buffer.getSample (1, i), i == latency48k ? -0.5f : 0.0f, i == latency48k ? 1.0e-6f : 0.0f) << i;
    }
}

TEST (BlockProcessing, BypassReachesFullyDryAfter960FramesWhereverTheBlocksFall)
{
    expectBypassFades (rate, latency48k, rampFrames48k, { { 512 }, { 1 }, { 17 }, { 480 }, { 1000 }, { 100, 3, 700 } });
}

TEST (BlockProcessing, At44100HzTheBypassFadeLasts882Frames)
{
    // 20 ms: 882 frames, against a latency of 302
    expectBypassFades (44100.0, 302, 882, { { 512 }, { 1 }, { 441 }, { 100, 3, 700 } });
}

TEST (BlockProcessing, ProcessBlockBypassedFadesToDryAndTheNextProcessBlockFadesBack)
{
    const auto input = sine (2, 16000, rate, 330.0, 0.8f);
    const auto dry = delayed (input, latency48k);
    const auto wet = processed (input);

    Prepared prepared;
    auto output = input;
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += 400)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, 400);
        const auto hostBypass = start >= 4000 && start < 8000;

        if (hostBypass)
            prepared.processor.processBlockBypassed (block, midi);
        else
            prepared.processor.processBlock (block, midi);
    }

    const auto mix = mixPerFrame (output, wet, dry);
    expectFade (mix, 4000, true, "processBlockBypassed");
    expectFade (mix, 8000, false, "back to processBlock");
}

TEST (BlockProcessing, AHostBlockLongerThanThePreparedSizeIsCutIntoPreparedSizePieces)
{
    const auto input = noise (2, 10000, 0.5f);

    // Auto Gain makes every piece boundary audible: the engine takes the smoothed gain once per piece.
    auto render = [&] (const std::vector<int>& blocks)
    {
        Prepared prepared (256);
        set (prepared.processor, ParamIDs::autoGain, 1.0f);
        auto output = input;
        run (prepared.processor, output, blocks);
        return output;
    };

    const auto oneBlock = render ({ 1000 });
    EXPECT_TRUE (identical (oneBlock, render ({ 256, 256, 256, 232 })));
    EXPECT_FALSE (identical (oneBlock, render ({ 500 })));
    EXPECT_LT (maxMagnitude (oneBlock), 4.0f);
}

TEST (BlockProcessing, AutoGainReplacesTheOutputLevel)
{
    const auto input = sine (2, 48000, rate, 440.0, 0.25f);

    auto render = [&] (float outputDb)
    {
        Prepared prepared;
        set (prepared.processor, ParamIDs::autoGain, 1.0f);
        set (prepared.processor, ParamIDs::outputDb, outputDb);
        auto output = input;
        run (prepared.processor, output, { 512 });
        return output;
    };

    EXPECT_TRUE (identical (render (-12.0f), render (12.0f)));
}

TEST (BlockProcessing, TheDisplayedOutputGainFollowsTheOutputParameter)
{
    Prepared prepared;
    EXPECT_EQ (prepared.processor.outputGainDb.load(), 0.0f);

    set (prepared.processor, ParamIDs::outputDb, -6.0f);
    auto buffer = sine (2, 9600, rate, 440.0, 0.25f);
    run (prepared.processor, buffer, { 512 });
    EXPECT_NEAR (prepared.processor.outputGainDb.load(), -6.0f, 1.0e-3f);

    set (prepared.processor, ParamIDs::outputDb, 12.0f);
    run (prepared.processor, buffer, { 512 });
    EXPECT_NEAR (prepared.processor.outputGainDb.load(), 12.0f, 1.0e-3f);
}

TEST (BlockProcessing, ExtraHostChannelsAreCleared)
{
    QuillonAudioProcessor processor;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (mono));
    processor.prepareToPlay (rate, 512);

    auto buffer = noise (2, 512, 0.5f);
    run (processor, buffer, { 512 });

    EXPECT_EQ (buffer.getMagnitude (1, 0, 512), 0.0f);
    EXPECT_GT (buffer.getMagnitude (0, 0, 512), 0.0f);
}

TEST (BlockProcessing, TheAutomaticGainMovesWithAHalfSecondTimeConstantHoweverTheBlocksAreCut)
{
    // A quiet steady tone holds the engine's estimate at one value E from the end of the first piece
    // on. The smoothed automatic gain then moves from 0 toward E as 1 - exp (-t / 0.5), whatever the
    // pieces: 0.393 of the way after 0.25 s, 0.632 after 0.5 s, 1 - exp (-2) = 0.865 after 1 s. The
    // displayed gain shows it one piece later: the output gain ramp (20 ms) ends within a piece of 25 ms.
    struct Cuts
    {
        double sampleRate;
        std::vector<std::vector<int>> blocks; // host blocks after a first one of a full piece
    };

    const Cuts cuts[] = { { rate, { { 1200 }, { 1 }, { 7, 500, 1200, 64 }, { 333 } } }, { 96000.0, { { 2400 }, { 1000, 17 } } } };

    for (const auto& [sampleRate, patterns] : cuts)
    {
        const auto piece = (int) (0.025 * sampleRate);

        auto displayedAfter = [&, sampleRate = sampleRate] (double seconds, const std::vector<int>& blocks)
        {
            QuillonAudioProcessor processor;
            set (processor, ParamIDs::drive, 100.0f);
            set (processor, ParamIDs::warmth, 0.0f);
            set (processor, ParamIDs::autoGain, 1.0f);
            processor.setRateAndBufferSizeDetails (sampleRate, piece);
            processor.prepareToPlay (sampleRate, piece);

            const auto length = (int) std::round (seconds * sampleRate);
            auto tone = sine (2, length + piece, sampleRate, 1000.0, 0.01f);
            juce::AudioBuffer<float> first (tone.getArrayOfWritePointers(), 2, 0, piece);
            juce::AudioBuffer<float> rest (tone.getArrayOfWritePointers(), 2, piece, length - piece);
            juce::AudioBuffer<float> reading (tone.getArrayOfWritePointers(), 2, length, piece);
            run (processor, first, { piece });
            run (processor, rest, blocks);
            run (processor, reading, { piece });
            return (double) processor.outputGainDb.load();
        };

        const auto settled = displayedAfter (6.0, { piece });
        ASSERT_LT (settled, -6.0) << "the tape path lifts a quiet tone, so the automatic gain lowers it";

        for (const auto& blocks : patterns)
            for (const auto seconds : { 0.25, 0.5, 1.0 })
                EXPECT_NEAR (displayedAfter (seconds, blocks) / settled, 1.0 - std::exp (-seconds / 0.5), 0.001)
                    << seconds << " s at " << sampleRate << " Hz in blocks starting " << blocks[0];
    }
}

TEST (BlockProcessing, SwitchingAutoGainOnStartsFromTheEstimateSmoothedWhileItWasOff)
{
    // A quiet steady tone holds the engine's estimate at one value E from the end of the first piece
    // on, whether or not Auto Gain is on. The smoothing runs all the while, so after t seconds with
    // Auto Gain off it has moved 1 - exp (-t / 0.5) of the way from 0 to E, and the first piece with
    // Auto Gain on takes that value: not 0, not E, not the Output level (+6 dB) that was in use. The
    // displayed gain shows it at the end of that piece, the output gain ramp (20 ms) ending within a
    // piece of 25 ms. The tolerance is that of the smoothing test above: E settles within the first
    // piece to a part in a thousand.
    constexpr int piece = 1200;

    auto prepared = [] (QuillonAudioProcessor& processor, bool autoGainOn)
    {
        set (processor, ParamIDs::drive, 100.0f);
        set (processor, ParamIDs::warmth, 0.0f);
        set (processor, ParamIDs::outputDb, 6.0f);
        set (processor, ParamIDs::autoGain, autoGainOn ? 1.0f : 0.0f);
        processor.setRateAndBufferSizeDetails (rate, piece);
        processor.prepareToPlay (rate, piece);
    };

    QuillonAudioProcessor settledProcessor;
    prepared (settledProcessor, true);
    auto longTone = sine (2, (int) (6.0 * rate), rate, 1000.0, 0.01f);
    run (settledProcessor, longTone, { piece });
    const auto settled = (double) settledProcessor.outputGainDb.load();
    ASSERT_LT (settled, -6.0) << "the tape path lifts a quiet tone, so the automatic gain lowers it";

    for (const auto secondsOff : { 0.25, 0.5, 1.0 })
    {
        QuillonAudioProcessor processor;
        prepared (processor, false);
        const auto offLength = (int) std::round (secondsOff * rate);
        auto tone = sine (2, offLength + piece, rate, 1000.0, 0.01f);
        juce::AudioBuffer<float> off (tone.getArrayOfWritePointers(), 2, 0, offLength);
        juce::AudioBuffer<float> firstOn (tone.getArrayOfWritePointers(), 2, offLength, piece);

        // the Output level's gain and its logarithm in single precision differ from 6 dB by about 1e-6 dB
        run (processor, off, { piece });
        EXPECT_NEAR (processor.outputGainDb.load(), 6.0f, 1.0e-3f) << "while off, the Output level is applied";

        set (processor, ParamIDs::autoGain, 1.0f);
        run (processor, firstOn, { piece });
        EXPECT_NEAR (processor.outputGainDb.load() / settled, 1.0 - std::exp (-secondsOff / 0.5), 0.001)
            << "first piece after " << secondsOff << " s with Auto Gain off";
    }
}

TEST (BlockProcessing, AfterAStepInLevelTheAutomaticGainFollowsTheLevelAveragesAndTheSmoothing)
{
    // A loud tone for 4 s, then one 20 dB quieter. The engine's estimate compares mean-square averages
    // of the input and of the tape path's output (0.25 s time constant); with the path's settled power
    // gains G0 and G1 at the two levels it moves as 10 log10 ((1 + (r - 1) f) / (G1 + (r G0 - G1) f)),
    // r being the input power ratio and f = exp (-t / 0.25), t counted from the step's arrival after
    // the latency. Each piece of 25 ms then moves the smoothed gain by 1 - exp (-0.025 / 0.5) of the way
    // to the estimate at its end, and the displayed gain shows the smoothed gain one piece later.
    constexpr int piece = 1200;
    constexpr float loud = 0.5f, quiet = 0.05f;
    const auto settings = [] (QuillonAudioProcessor& processor)
    {
        set (processor, ParamIDs::drive, 100.0f);
        set (processor, ParamIDs::warmth, 0.0f);
        set (processor, ParamIDs::autoGain, 1.0f);
        processor.setRateAndBufferSizeDetails (rate, piece);
        processor.prepareToPlay (rate, piece);
    };

    auto settledEstimateDb = [&] (float amplitude)
    {
        QuillonAudioProcessor processor;
        settings (processor);
        auto tone = sine (2, (int) (8.0 * rate), rate, 1000.0, amplitude);
        run (processor, tone, { piece });
        return (double) processor.outputGainDb.load();
    };

    const auto loudDb = settledEstimateDb (loud), quietDb = settledEstimateDb (quiet);
    ASSERT_GT (loudDb - quietDb, 3.0) << "the quieter tone is lifted more, so the gain has far to go";
    const auto g0 = std::pow (10.0, -loudDb / 10.0), g1 = std::pow (10.0, -quietDb / 10.0);
    const auto r = (double) loud * loud / ((double) quiet * quiet);

    QuillonAudioProcessor processor;
    settings (processor);
    const int stepAt = (int) (4.0 * rate), length = stepAt + (int) (1.1 * rate);
    auto signal = sine (2, length, rate, 1000.0, loud); // whole periods of the tone up to the step
    signal.applyGain (stepAt, length - stepAt, quiet / loud);
    const auto latency = processor.getLatencySamples();
    const auto coefficient = std::exp (-piece / (0.5 * rate));
    double smoothed = 0.0, expectedDisplay = 0.0;
    std::vector<std::pair<double, double>> displayed; // expected and displayed after each piece

    run (processor,
         signal,
         { piece },
         [&] (int start)
         {
             if (start > 0)
                 displayed.emplace_back (expectedDisplay, (double) processor.outputGainDb.load());

             expectedDisplay = smoothed;
             const auto t = (double) (start + piece - stepAt - latency) / rate;
             const auto f = std::exp (-juce::jmax (t, 0.0) / 0.25);
             const auto estimate = t <= 0.0 ? loudDb : 10.0 * std::log10 ((1.0 + (r - 1.0) * f) / (g1 + (r * g0 - g1) * f));
             smoothed = coefficient * smoothed + (1.0 - coefficient) * estimate;
         });

    for (const auto seconds : { 0.25, 0.5, 1.0 })
    {
        // the displayed gain after the piece that ends this long after the step
        const auto& [expected, actual] = displayed[(size_t) ((stepAt + (int) (seconds * rate)) / piece - 1)];
        EXPECT_NEAR (actual, expected, 0.05) << seconds << " s after the step";
    }
}
