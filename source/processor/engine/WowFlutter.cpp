#include "processor/engine/WowFlutter.h"

#include <cmath>

#include "processor/engine/TapeKernels.h"

namespace
{
float clamp01 (float v) { return std::fmin (std::fmax (v, 0.0f), 1.0f); }
double smoothstep (double t) { return t * t * (3.0 - 2.0 * t); }

constexpr int kernelRows = 1024;
constexpr int kernelTaps = tape_kernels::sincTaps;
constexpr int kernelCentre = 15;

// samples whose kernels are worked out before the channels read with them: 4 KB on the stack
constexpr int readChunk = 32;
} // namespace

void WowFlutter::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;

    auto v = (int) std::ceil (0.01 * sampleRate) + 63;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    size = v + 1;
    mask = size - 1;

    rings.assign ((size_t) juce::jmax (0, numChannels), std::vector<float> ((size_t) size, 0.0f));
    baseDelay = (int) std::ceil (0.005 * sampleRate) + 16;
    smoothingCoefficient = std::exp (-1.0 / (0.02 * sampleRate));

    // a 32-point Blackman-windowed sinc per fractional position, each row normalised to unity gain
    kernelTable.resize (kernelRows + 1);

    for (int p = 0; p <= kernelRows; ++p)
    {
        auto& row = kernelTable[(size_t) p];
        double sum = 0.0;

        for (int k = 0; k < kernelTaps; ++k)
        {
            const auto x = (double) (k - kernelCentre) - (double) p / (double) kernelRows;
            const auto w = 0.42 + 0.5 * std::cos (juce::MathConstants<double>::pi * x / 16.0)
                           + 0.08 * std::cos (juce::MathConstants<double>::twoPi * x / 16.0);
            const auto px = juce::MathConstants<double>::pi * x;
            const auto sinc = std::abs (x) < 1.0e-12 ? 1.0 : std::sin (px) / px;
            const auto h = sinc * w;
            row[(size_t) k] = (float) h;
            sum += h;
        }

        const auto norm = (float) sum;

        for (auto& tap : row)
            tap /= norm;
    }

    reset();
}

void WowFlutter::reset()
{
    for (auto& ring : rings)
        std::fill (ring.begin(), ring.end(), 0.0f);

    writePosition = 0;
    depth = 0.0;
    depthTarget = 0.0f;
    rate = 0.4;
    slow = {};
    fast = {};
    random.setSeed (randomSeed);
}

void WowFlutter::setAmount (float amount, float character)
{
    const auto w = clamp01 (amount);
    rateTarget = (1.0f - 0.2f * character) * (1.1f * w + 0.25f);

    const auto x = clamp01 (2.0f * (w - 0.5f));
    const auto r = (double) rateTarget / sampleRate;
    const auto blendedIncrement = r * 8.0 * 0.22 + r * 0.78;

    double d = 0.0;

    if (blendedIncrement > 1.0e-12)
    {
        // peak pitch deviation in cents over 1200, up to 23.8 cents at full amount and Vintage
        const auto sx = x * x * (3.0f - 2.0f * x);
        const auto e = std::sqrt (w) * w * (1.0f + 0.7f * sx) * (6.0f * character + 8.0f) / 1200.0f;
        const auto ratio = std::exp2 (e);
        d = ((double) ratio - 1.0) / blendedIncrement;
    }

    d /= 1.4;

    // keep the 32 taps between the sample being written and the oldest one, and at most 5 ms
    const auto limit = std::fmin ((double) juce::jmin (size - baseDelay - 17, baseDelay - 17), 0.005 * sampleRate);
    depthTarget = (float) std::fmin (limit, d);
}

double WowFlutter::advance (Segment& segment, double baseIncrement)
{
    segment.phase += segment.increment;

    if (segment.phase >= 1.0)
    {
        segment.previous = segment.next;
        segment.phase -= 1.0;
        segment.next = 2.0 * random.nextDouble() - 1.0;
        segment.increment = std::fmax (baseIncrement * (1.0 + 0.4 * (2.0 * random.nextDouble() - 1.0)), 1.0e-9);
    }

    return segment.previous + (segment.next - segment.previous) * smoothstep (segment.phase);
}

void WowFlutter::process (juce::AudioBuffer<float>& buffer)
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), (int) rings.size());
    const auto numSamples = buffer.getNumSamples();

    if (numChannels == 0 || numSamples == 0)
        return;

    // The kernels are shared by all channels, which read a chunk of samples at a time with them.
    float kernels[readChunk * kernelTaps];
    int firsts[readChunk];

    for (int i = 0; i < numSamples; ++i)
    {
        depth = (double) depthTarget + (depth - (double) depthTarget) * smoothingCoefficient;
        rate = (double) rateTarget + (rate - (double) rateTarget) * smoothingCoefficient;
        const auto increment = rate / sampleRate;

        double modulation = 0.0;

        if (depth > 1.0e-12)
        {
            const auto wow = advance (slow, increment);
            const auto flutter = advance (fast, 8.0 * increment);
            modulation = 0.78 * wow + 0.22 * flutter;
        }

        auto readPosition = (double) writePosition - (modulation * depth + (double) baseDelay);

        while (readPosition < 0.0)
            readPosition += (double) size;

        const auto i0 = (int) readPosition;
        const auto f = readPosition - (double) i0;
        const auto row = juce::jmin ((int) (f * kernelRows), kernelRows - 1);
        const auto t = (float) (f * kernelRows - (double) row);

        const auto& lower = kernelTable[(size_t) row];
        const auto& upper = kernelTable[(size_t) row + 1];
        const auto slot = i % readChunk;
        auto* kernel = kernels + kernelTaps * slot;

        for (size_t k = 0; k < kernelTaps; ++k)
            kernel[k] = lower[k] + t * (upper[k] - lower[k]);

        firsts[slot] = (i0 - kernelCentre) & mask;

        // Four interleaved partial sums instead of one chain of 32 additions: the single-precision
        // products are exact in double, so this only moves the rounding of the sum, far below float
        // resolution.
        if (slot == readChunk - 1 || i == numSamples - 1)
            for (int ch = 0; ch < numChannels; ++ch)
                tape_kernels::sincRead (kernels, firsts, rings[(size_t) ch].data(), mask, (writePosition - slot) & mask, buffer.getWritePointer (ch, i - slot), slot + 1);

        writePosition = (writePosition + 1) & mask;
    }
}
