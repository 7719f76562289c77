/*
 * Renders seeded random cases twice through fresh engines, once cut only where the controls change
 * and once in random block lengths, and asks for the same output bits and the same auto gain. A
 * case fixes the signal and both sets of controls, so the block lengths are all that differs
 * between its two renders.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "PartitionCases.h"

using namespace partition_test;

namespace
{
/** The case's signal through a fresh engine in the given blocks, the second controls from changeAt on. */
juce::AudioBuffer<float> render (const Case& c, const juce::AudioBuffer<float>& input, const std::vector<int>& blocks, float& autoGainDb)
{
    SaturationEngine engine;
    engine.prepare (c.rate, c.preparedBlock, c.channels);
    juce::AudioBuffer<float> b (input);
    int start = 0;

    for (auto n : blocks)
    {
        juce::AudioBuffer<float> view (b.getArrayOfWritePointers(), c.channels, start, n);
        // The settings go by the block's first sample, so no block may straddle changeAt; both
        // block lists have a cut there.
        engine.process (view, start < c.changeAt ? c.first : c.second);
        start += n;
    }

    autoGainDb = engine.getAutoGainDb();
    return b;
}

// Compares bits, not values: 0.0f and -0.0f count as different. b must be at least as large as a.
int differingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    int count = 0;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            count += std::memcmp (a.getReadPointer (ch) + i, b.getReadPointer (ch) + i, sizeof (float)) != 0 ? 1 : 0;

    return count;
}

TEST (EnginePartition, OutputIsBitIdenticalWhereverTheBlocksFall)
{
    std::mt19937 random (20261230);

    for (const auto& c : makeCases (32, 1207))
    {
        const auto input = makeSignal (c);
        std::vector<int> whole { c.changeAt, c.length - c.changeAt };
        // changeAt can be 0, which would put an empty block first.
        whole.erase (std::remove (whole.begin(), whole.end(), 0), whole.end());

        float wholeGain = 0.0f, piecesGain = 0.0f;
        const auto expected = render (c, input, whole, wholeGain);
        const auto blocks = randomBlocks (random, c.length, c.preparedBlock, c.changeAt);
        const auto actual = render (c, input, blocks, piecesGain);

        EXPECT_EQ (differingSamples (expected, actual), 0) << c.describe() << ", " << blocks.size() << " blocks";
        EXPECT_EQ (wholeGain, piecesGain) << c.describe();
    }
}
} // namespace
