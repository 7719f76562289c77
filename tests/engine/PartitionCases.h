#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "processor/engine/SaturationEngine.h"

/** Seeded random cases for the tests that the output does not depend on where host blocks fall: a
    rate, a channel count, a prepared block size, a signal and two sets of controls, the second taking
    over at a block boundary part-way through.
*/
namespace partition_test
{
enum class Signal
{
    noise,
    sines,
    silence,
    fullScale
};

struct Case
{
    double rate;
    int channels;
    int preparedBlock;
    int length;
    int changeAt; // the first sample processed with `second`
    Signal signal;
    SaturationEngine::Snapshot first, second;
    std::uint32_t seed;

    std::string describe() const
    {
        const char* names[] { "noise", "sines", "silence", "full scale" };
        const auto settings = [] (const SaturationEngine::Snapshot& s)
        {
            return "drive " + std::to_string (s.drive) + " warmth " + std::to_string (s.warmth) + " wow " + std::to_string (s.wowFlutter)
                   + " output " + std::to_string (s.outputDb) + (s.vintage == 1 ? " vintage" : " modern");
        };

        return std::to_string (rate) + " Hz, " + std::to_string (channels) + " ch, prepared " + std::to_string (preparedBlock) + ", "
               + names[(int) signal] + ", " + settings (first) + ", from " + std::to_string (changeAt) + ": " + settings (second)
               + ", seed " + std::to_string (seed);
    }
};

inline const std::vector<double>& rates()
{
    static const std::vector<double> all { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    return all;
}

/** Output levels in dB on the processor's Output range. */
inline SaturationEngine::Snapshot randomControls (std::mt19937& random, bool vintage)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    SaturationEngine::Snapshot s;
    s.drive = unit (random);
    s.warmth = unit (random);
    s.wowFlutter = unit (random);
    s.outputDb = -12.0f + 24.0f * unit (random);
    s.vintage = vintage ? 1 : 0;

    // the ends of the ranges, where the stage switches parts of itself off
    if (random() % 5 == 0)
        s.drive = (float) (random() % 2);

    if (random() % 5 == 0)
        s.wowFlutter = 0.0f;

    return s;
}

/** `count` cases from `seed`: every rate, both channel counts, every signal and both characters. */
inline std::vector<Case> makeCases (int count, std::uint32_t seed)
{
    std::mt19937 random (seed);
    std::vector<Case> cases;
    const int blocks[] { 1, 16, 64, 100, 256, 512, 1024, 4096 };

    for (int i = 0; i < count; ++i)
    {
        Case c {};
        c.rate = rates()[(size_t) i % rates().size()];
        // over 32 cases every rate gets both channel counts, every signal and both characters
        c.channels = 1 + (i / 8) % 2;
        c.signal = (Signal) ((i + i / 8) % 4);
        c.preparedBlock = blocks[random() % std::size (blocks)];
        c.length = (int) (c.rate * 0.05) + (int) (random() % 6000);
        c.changeAt = (int) (random() % (std::uint32_t) c.length);
        const auto vintage = (i / 8 + i / 2) % 2 == 1;
        c.first = randomControls (random, vintage);
        c.second = randomControls (random, random() % 3 == 0 ? ! vintage : vintage);
        c.seed = (std::uint32_t) random();
        cases.push_back (c);
    }

    return cases;
}

inline juce::AudioBuffer<float> makeSignal (const Case& c)
{
    std::mt19937 random (c.seed);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    juce::AudioBuffer<float> b (c.channels, c.length);
    b.clear();

    for (int ch = 0; ch < c.channels; ++ch)
    {
        auto* x = b.getWritePointer (ch);

        switch (c.signal)
        {
            case Signal::noise:
            {
                const auto amplitude = 0.02 + unit (random);

                for (int i = 0; i < c.length; ++i)
                    x[i] = (float) (amplitude * (2.0 * unit (random) - 1.0));
                break;
            }
            case Signal::sines:
                for (int k = 0; k < 3; ++k)
                {
                    const auto frequency = 20.0 * std::pow (0.45 * c.rate / 20.0, unit (random));
                    const auto amplitude = 0.4 * unit (random);
                    const auto phase = 6.283185307179586 * unit (random);

                    for (int i = 0; i < c.length; ++i)
                        x[i] += (float) (amplitude * std::sin (6.283185307179586 * frequency * i / c.rate + phase));
                }
                break;
            case Signal::silence:
                break;
            case Signal::fullScale:
                // runs of +-1 of random lengths: the largest steps a host can send
                for (int i = 0; i < c.length;)
                {
                    const auto run = 1 + (int) (random() % 200);
                    const auto level = random() % 2 == 0 ? 1.0f : -1.0f;

                    for (int j = 0; j < run && i < c.length; ++j, ++i)
                        x[i] = level;
                }
                break;
        }
    }

    return b;
}

/** Random block lengths of 1 to `longest` covering `length` samples, with one block starting at
    `boundary`; short and long blocks alike.
*/
inline std::vector<int> randomBlocks (std::mt19937& random, int length, int longest, int boundary)
{
    std::vector<int> blocks;
    const auto shortest = random() % 2 == 0;

    for (int start = 0; start < length;)
    {
        const auto limit = shortest ? juce::jmin (longest, 24) : longest;
        auto n = 1 + (int) (random() % (std::uint32_t) limit);

        if (start < boundary && start + n > boundary)
            n = boundary - start;

        n = juce::jmin (n, length - start);
        blocks.push_back (n);
        start += n;
    }

    return blocks;
}
} // namespace partition_test
