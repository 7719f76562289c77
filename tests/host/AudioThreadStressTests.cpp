// The built plug-in under a hostile host: random block sizes, automation of every parameter on every
// block, and input that holds NaN, infinity, huge values and denormals, at several sample rates.
// Allocations are counted in this process (the plug-in is loaded into it) on the thread that calls
// the plug-in, while it processes.

#include "Vst3Plugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <new>

namespace
{
// Only the thread that calls into the plug-in counts: the plug-in's and the host's message threads
// may allocate at any time, and that is no fault of the audio path.
thread_local bool countingAllocations = false;
std::atomic<long> allocationCount { 0 };

void* allocate (std::size_t size)
{
    if (countingAllocations)
        allocationCount.fetch_add (1, std::memory_order_relaxed);

    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

struct CountAllocations
{
    CountAllocations() { countingAllocations = true; }
    ~CountAllocations() { countingAllocations = false; }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }

namespace
{
std::unique_ptr<ql::host::Vst3Plugin> loadPlugin()
{
    juce::String error;
    auto plugin = ql::host::Vst3Plugin::load (juce::File (QUILLON_VST3_BUNDLE), error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

enum class Input
{
    sine,
    noise,
    silence,
    notANumber,
    infinity,
    huge,
    denormal
};

bool isFinite (Input kind) { return kind != Input::notANumber && kind != Input::infinity; }

float sampleOf (Input kind, juce::Random& random, double phase)
{
    switch (kind)
    {
        case Input::sine:
            return 0.5f * (float) std::sin (phase);
        case Input::noise:
            return random.nextFloat() * 2.0f - 1.0f;
        case Input::silence:
            return 0.0f;
        case Input::notANumber:
            return random.nextBool() ? std::numeric_limits<float>::quiet_NaN() : 0.25f;
        case Input::infinity:
            return random.nextBool() ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        case Input::huge:
            return (random.nextBool() ? 1.0f : -1.0f) * 1.0e30f;
        case Input::denormal:
            return (random.nextBool() ? 1.0f : -1.0f) * 1.0e-40f;
    }
    return 0.0f;
}

Input randomInput (juce::Random& random)
{
    const auto roll = random.nextInt (100);
    if (roll < 4)
        return Input::notANumber;
    if (roll < 7)
        return Input::infinity;
    if (roll < 10)
        return Input::huge;
    if (roll < 15)
        return Input::denormal;
    if (roll < 25)
        return Input::silence;
    if (roll < 60)
        return Input::noise;
    return Input::sine;
}

// The largest magnitude among the finite input samples of the blocks that still reach the output
// (the plug-in delays its input by its latency, and bypass passes the input through).
class RecentPeak
{
public:
    explicit RecentPeak (int samplesToKeep)
        : keep (samplesToKeep) {}

    void add (int numSamples, float peak)
    {
        blocks.push_back ({ numSamples, peak });
        held += numSamples;
        while (! blocks.empty() && held - blocks.front().first > keep)
        {
            held -= blocks.front().first;
            blocks.pop_front();
        }
    }

    float get() const
    {
        float peak = 0.0f;
        for (auto& block : blocks)
            peak = std::max (peak, block.second);
        return peak;
    }

private:
    int keep;
    int held = 0;
    std::deque<std::pair<int, float>> blocks;
};
} // namespace

class AudioThreadStress : public ::testing::TestWithParam<double>
{
};

TEST_P (AudioThreadStress, StaysFiniteBoundedAndAllocationFree)
{
    const double sampleRate = GetParam();
    constexpr int maximumBlockSize = 1024;

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    {
        // The counter sees the plug-in's own allocations: preparing allocates its buffers.
        CountAllocations counting;
        plugin->prepare (sampleRate, maximumBlockSize);
    }
    ASSERT_GT (allocationCount.load(), 0) << "the allocation counter does not see this process";

    const int latency = plugin->getLatencySamples();
    const int recoverySamples = (int) std::ceil (0.05 * sampleRate);
    RecentPeak recentPeak (latency + maximumBlockSize + recoverySamples);

    juce::Random random (0x5eed + (int) sampleRate);
    juce::AudioBuffer<float> buffer (2, maximumBlockSize);

    // JUCE's hosting side sizes its channel-pointer lists on the first blocks; what is counted
    // below is the steady state a host runs in.
    for (int i = 0; i < 4; ++i)
    {
        buffer.clear();
        plugin->process (buffer);
    }
    double phase = 0.0;
    const double phaseStep = juce::MathConstants<double>::twoPi * 440.0 / sampleRate;

    const int totalSamples = (int) (sampleRate * 3.0);
    long samplesSinceNonFinite = std::numeric_limits<int>::max();
    long allocationsWhileProcessing = 0;
    int blocksChecked = 0;
    bool heardSignalAfterRecovery = false;

    for (int done = 0; done < totalSamples;)
    {
        const int numSamples = 1 + random.nextInt (maximumBlockSize);
        const auto kind = randomInput (random);

        float inputPeak = 0.0f;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto value = sampleOf (kind, random, phase);
            phase += phaseStep;
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, value);
            if (std::isfinite (value))
                inputPeak = std::max (inputPeak, std::abs (value));
        }
        recentPeak.add (numSamples, inputPeak);

        for (int index = 0; index < plugin->getNumParameters(); ++index)
            if (random.nextInt (3) == 0)
                plugin->setValue (index, random.nextFloat());

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, numSamples);
        const auto before = allocationCount.load();
        {
            CountAllocations counting;
            plugin->process (block);
        }
        allocationsWhileProcessing += allocationCount.load() - before;

        samplesSinceNonFinite = isFinite (kind) ? samplesSinceNonFinite + numSamples : 0;

        if (isFinite (kind))
        {
            // The automatic gain may add up to 24 dB to a saturated signal; bypass passes the input.
            const float bound = std::max (64.0f, 4.0f * recentPeak.get());
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < numSamples; ++i)
                {
                    const auto y = block.getSample (channel, i);
                    ASSERT_TRUE (std::isfinite (y)) << "sample " << done + i << " at " << sampleRate << " Hz";
                    ASSERT_LE (std::abs (y), bound) << "sample " << done + i << " at " << sampleRate << " Hz";
                }
            ++blocksChecked;

            if (kind == Input::sine && samplesSinceNonFinite > recoverySamples + latency + numSamples
                && block.getMagnitude (0, numSamples) > 1.0e-3f)
                heardSignalAfterRecovery = true;
        }

        done += numSamples;
    }

    EXPECT_EQ (allocationsWhileProcessing, 0) << "allocations in the audio path at " << sampleRate << " Hz";
    EXPECT_GT (blocksChecked, 10);
    EXPECT_TRUE (heardSignalAfterRecovery) << "the output never came back after non-finite input";
}

// After the last non-finite sample, a steady sine is back at the output, finite, within 50 ms.
TEST_P (AudioThreadStress, RecoversWithinFiftyMillisecondsOfNonFiniteInput)
{
    const double sampleRate = GetParam();
    constexpr int blockSize = 256;

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepare (sampleRate, blockSize);
    const int latency = plugin->getLatencySamples();

    juce::AudioBuffer<float> buffer (2, blockSize);
    double phase = 0.0;
    const double phaseStep = juce::MathConstants<double>::twoPi * 440.0 / sampleRate;
    auto sineBlock = [&]
    {
        for (int i = 0; i < blockSize; ++i, phase += phaseStep)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, 0.5f * (float) std::sin (phase));
    };

    for (int i = 0; i < 20; ++i)
    {
        sineBlock();
        plugin->process (buffer);
    }

    sineBlock();
    buffer.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 20, std::numeric_limits<float>::infinity());
    plugin->process (buffer);

    const int recovered = latency + (int) std::ceil (0.05 * sampleRate);
    int position = blockSize;
    float levelAfterRecovery = 0.0f;
    for (int block = 0; block < (recovered + 4 * blockSize) / blockSize + 4; ++block, position += blockSize)
    {
        sineBlock();
        plugin->process (buffer);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i))) << "block " << block;

        if (position > recovered)
            levelAfterRecovery = std::max (levelAfterRecovery, buffer.getRMSLevel (0, 0, blockSize));
    }

    EXPECT_GT (levelAfterRecovery, 0.1f) << "the signal did not come back within 50 ms";
}

INSTANTIATE_TEST_SUITE_P (SampleRates, AudioThreadStress, ::testing::Values (44100.0, 96000.0, 192000.0));
