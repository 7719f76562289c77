/*
 * Checks sample by sample that the bypassed output is the input delayed by the reported latency,
 * with non-finite samples replaced by zero. Each case renders the same input in the same blocks
 * twice, without and with bypass, because the expected value is computed from the processed signal
 * as well as the dry one.
 */
#include "ProcessingTestSupport.h"

#include <limits>

using namespace processing_test;

namespace
{
// Noise with non-finite samples scattered through it, which both paths take as silence.
juce::AudioBuffer<float> noiseWithHoles (int channels, int length, juce::int64 seed)
{
    auto buffer = noise (channels, length, 0.8f, seed);
    juce::Random random (seed + 1);
    const float holes[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };

    // Cycles through the three values, giving 14 NaN, 13 positive and 13 negative infinities.
    // Positions may repeat, so 40 is the most holes there can be.
    for (int k = 0; k < 40; ++k)
        buffer.setSample (random.nextInt (channels), random.nextInt (length), holes[k % 3]);

    return buffer;
}

// Host block sizes from 1 to twice the prepared size: pieces shorter than, as long as and longer
// than the dry delay, starting anywhere in it.
std::vector<int> randomBlocks (int preparedSize, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<int> blocks;

    // Every eighth entry, the first included, is exactly the prepared size. For a size of 100 the
    // others run from 1 to 200.
    for (int k = 0; k < 64; ++k)
        blocks.push_back (k % 8 == 0 ? preparedSize : 1 + random.nextInt (2 * preparedSize));

    return blocks;
}

juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, double rate, int preparedSize, const std::vector<int>& blocks, bool bypassed, int& latency)
{
    QuillonAudioProcessor processor;
    set (processor, ParamIDs::drive, 90.0f);
    // Set before prepareToPlay so that the render starts fully dry; switching later would begin
    // with a fade and break the comparison from frame 0.
    set (processor, ParamIDs::bypass, bypassed ? 1.0f : 0.0f);

    // The layout has to match the buffer's channel count before the processor is prepared.
    if (input.getNumChannels() == 1)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        EXPECT_TRUE (processor.setBusesLayout (mono));
    }

    processor.setRateAndBufferSizeDetails (rate, preparedSize);
    processor.prepareToPlay (rate, preparedSize);
    latency = processor.getLatencySamples();

    auto output = input;
    run (processor, output, blocks);
    return output;
}
} // namespace

TEST (DryPath, BypassedOutputIsTheCleanInputDelayedByTheLatencyWhereverTheBlocksFall)
{
    juce::int64 seed = 11;

    for (const auto rate : { 44100.0, 96000.0 })
    {
        for (const auto channels : { 1, 2 })
        {
            for (const auto preparedSize : { 100, 512, 2048 })
            {
                const auto context = "at " + std::to_string (rate) + " Hz, " + std::to_string (channels) + " channels, prepared for " + std::to_string (preparedSize);
                // The seed moves on twice per case, so each case has its own noise and its own
                // block pattern: 12 and 13 for the first.
                const auto input = noiseWithHoles (channels, 9000, ++seed);
                const auto blocks = randomBlocks (preparedSize, ++seed);

                // The same blocks without bypass give the processed signal that the bypass blends from.
                int latency = 0;
                const auto wet = render (input, rate, preparedSize, blocks, false, latency);
                const auto output = render (input, rate, preparedSize, blocks, true, latency);
                // Makes the smallest prepared size, 100, shorter than the delay.
                ASSERT_GT (latency, 100) << context;

                for (int channel = 0; channel < channels; ++channel)
                {
                    for (int i = 0; i < input.getNumSamples(); ++i)
                    {
                        const auto source = i - latency >= 0 ? input.getSample (channel, i - latency) : 0.0f;
                        const auto dry = std::isfinite (source) ? source : 0.0f;
                        const auto processed = wet.getSample (channel, i);
                        // Not shortened to dry, since the blend rounds in single precision: with
                        // processed 1 and dry 1e-9 the difference rounds to -1 and the result is
                        // 0. The exact comparison below needs the same rounding.
                        const auto expected = processed + (dry - processed) * 1.0f;

                        ASSERT_EQ (output.getSample (channel, i), expected) << context << ", channel " << channel << ", frame " << i;
                    }
                }
            }
        }
    }
}
