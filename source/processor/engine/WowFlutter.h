#pragma once

#include <array>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

/** Tape speed instability: a multichannel delay line whose read position drifts around a fixed
    base delay, driven by a slow (wow) and a fast (flutter) smooth random segment generator shared
    by all channels, read through a 32-tap windowed-sinc interpolator.
*/
class WowFlutter
{
public:
    WowFlutter() = default;

    /** Sizes the rings, the base delay and the smoothing, builds the kernel table, then resets. */
    void prepare (double newSampleRate, int numChannels);

    /** Clears the signal state and restarts the random sequence. */
    void reset();

    /** Sets the modulation rate and depth from the amount 0..1 and the character 0..1. */
    void setAmount (float amount, float character);

    /** Delays and modulates the buffer in place. */
    void process (juce::AudioBuffer<float>& buffer);

    /** The delay in samples around which the read position moves. */
    int getBaseDelay() const noexcept { return baseDelay; }

    /** The depth the modulation heads for, in samples. */
    float getDepthTarget() const noexcept { return depthTarget; }

    /** The modulation rate the generators head for, in Hz. */
    float getRateTarget() const noexcept { return rateTarget; }

    /** The ring length in samples (a power of two). */
    int getRingSize() const noexcept { return size; }

    /** The seed the random source starts from after every reset. */
    static constexpr juce::int64 randomSeed = 20260721;

private:
    /** A smooth random segment generator: eases from `previous` to `next` as `phase` runs 0..1. */
    struct Segment
    {
        double previous = 0.0, next = 0.0, phase = 1.0, increment = 0.0;
    };

    double advance (Segment& segment, double baseIncrement);

    std::vector<std::vector<float>> rings;
    int writePosition = 0;
    double sampleRate = 44100.0;
    float depthTarget = 0.0f;
    double depth = 0.0;
    double rate = 0.4;
    double smoothingCoefficient = 0.0;
    int baseDelay = 256;
    std::vector<std::array<float, 32>> kernelTable;
    float rateTarget = 0.4f;
    Segment slow, fast;
    juce::Random random { randomSeed };
    int size = 4096;
    int mask = 4095;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WowFlutter)
};
