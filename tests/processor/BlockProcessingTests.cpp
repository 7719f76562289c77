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
    explicit Prepared (int blockSize = 512, bool bypassOnAtStart = false)
    {
        set (processor, ParamIDs::drive, 100.0f);
        set (processor, ParamIDs::bypass, bypassOnAtStart ? 1.0f : 0.0f);
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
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
juce::AudioBuffer<float> processed (const juce::AudioBuffer<float>& input)
{
    Prepared reference;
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

// Checks a fade that starts at frame `start`: frame start + k carries step k + 1 of the ramp.
void expectFade (const std::vector<double>& mix, int start, bool towardDry, const std::string& context)
{
    for (int i = start - 200; i < start + rampFrames48k + 200; ++i)
    {
        if (mix[(size_t) i] < 0.0)
            continue;

        const auto step = juce::jlimit (0, rampFrames48k, i - start + 1);
        const auto expected = towardDry ? (double) step / rampFrames48k : 1.0 - (double) step / rampFrames48k;
        ASSERT_NEAR (mix[(size_t) i], expected, 1.0e-4) << context << " at frame " << i << " (fade from " << start << ")";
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
    const auto input = sine (2, 24000, rate, 220.0, 0.8f);
    const auto dry = delayed (input, latency48k);
    const auto wet = processed (input);

    for (const auto& blocks : std::vector<std::vector<int>> { { 512 }, { 1 }, { 17 }, { 480 }, { 1000 }, { 100, 3, 700 } })
    {
        const auto context = "host blocks starting " + std::to_string (blocks[0]);
        Prepared prepared;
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
        expectFade (mix, onAt, true, context);
        expectFade (mix, offAt, false, context);

        // Frames after the fade back are the processed signal, untouched.
        for (int i = offAt + rampFrames48k; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (0, i), wet.getSample (0, i)) << context << " at " << i;
    }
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
