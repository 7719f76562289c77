/*
 * Checks that the way a host cuts audio into blocks does not change the output. For each generated
 * case the same input goes through two fresh processors, once cut only where the controls change
 * and once into random blocks, and the two outputs must match bit for bit. The first set of
 * controls is applied before preparing, the second from the callback that runs before a block, so
 * both cuts need a block boundary at the change frame.
 */
#include "ProcessingTestSupport.h"

#include <random>

#include "engine/PartitionCases.h"

using namespace processing_test;

namespace
{
void setControls (QuillonAudioProcessor& processor, const SaturationEngine::Snapshot& s)
{
    // The snapshot holds these amounts as fractions while the parameters take percent, so 0.35
    // becomes 35.
    set (processor, ParamIDs::drive, 100.0f * s.drive);
    set (processor, ParamIDs::warmth, 100.0f * s.warmth);
    set (processor, ParamIDs::wowFlutter, 100.0f * s.wowFlutter);
    set (processor, ParamIDs::outputDb, s.outputDb);
    set (processor, ParamIDs::character, (float) s.vintage);
}

/** The case's signal through a fresh processor in the given host blocks; Auto Gain stays off. */
juce::AudioBuffer<float> render (const partition_test::Case& c, const juce::AudioBuffer<float>& input, const std::vector<int>& blocks)
{
    QuillonAudioProcessor processor;
    const auto set = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    EXPECT_TRUE (processor.setBusesLayout (layout));

    setControls (processor, c.first);
    processor.setRateAndBufferSizeDetails (c.rate, c.preparedBlock);
    processor.prepareToPlay (c.rate, c.preparedBlock);

    auto output = input;
    run (processor,
         output,
         blocks,
         [&] (int start)
         {
             if (start == c.changeAt)
                 setControls (processor, c.second);
         });
    return output;
}

TEST (HostBlockPartition, OutputIsBitIdenticalWhereverTheHostBlocksFall)
{
    std::mt19937 random (4711);

    for (const auto& c : partition_test::makeCases (16, 2026))
    {
        const auto input = partition_test::makeSignal (c);
        std::vector<int> whole { c.changeAt, c.length - c.changeAt };
        // A change at frame 0 or at the very end gives a zero size, dropped here so that no empty
        // block is processed.
        whole.erase (std::remove (whole.begin(), whole.end(), 0), whole.end());

        const auto expected = render (c, input, whole);
        const auto blocks = partition_test::randomBlocks (random, c.length, c.preparedBlock, c.changeAt);
        EXPECT_TRUE (identical (expected, render (c, input, blocks))) << c.describe() << ", " << blocks.size() << " host blocks";
    }
}
} // namespace
