#include "processor/engine/HalfBandOversampler.h"

#include <algorithm>
#include <cmath>

#include "processor/engine/TapeKernels.h"

// The stages' filters and the latency are worked out as juce::dsp::Oversampling<float> works them
// out for these settings, in the same single-precision steps, so that both agree exactly.
//
// A stage's filter has order 4n + 2: n + 1 distinct even taps, each shared by a pair of samples,
// the centre tap 0.5 and zeros between. Upsampling, the framework keeps the last 2n + 2 inputs h
// (doubled) and gives for input i
//     out[2i]     = sum for j = 0..n of (h[i - (2n + 1) + j] + h[i - j]) * tap[2j]
//     out[2i + 1] = h[i - n] * tap[2n + 1]
// and downsampling, with e and o the even and odd samples of the high-rate input,
//     out[i] = (sum for j = 0..n of (e[i - (2n + 1) + j] + e[i - j]) * tap[2j]) + o[i - n - 1] * tap[2n + 1]
// Here each history is kept in front of the current samples and moved once per call rather than
// once per sample, and the sums are worked out for neighbouring outputs together.

HalfBandOversampler::HalfBandOversampler (int channels)
    : numChannels (juce::jlimit (1, maxChannels, channels))
{
    auto uncompensated = 0.0f;
    auto order = 1;

    for (int n = 0; n < numStages; ++n)
    {
        const auto widthUp = 0.10f * (n == 0 ? 0.5f : 1.0f);
        const auto widthDown = 0.12f * (n == 0 ? 0.5f : 1.0f);
        auto& stage = stages[(size_t) n];
        stage.up = design (widthUp, -90.0f + 10.0f * (float) n);
        stage.down = design (widthDown, -75.0f + 10.0f * (float) n);

        order *= 2;
        uncompensated += (float) (stage.up.order + stage.down.order) * 0.5f / (float) order;
    }

    // an integer latency: the fractional part is made up by a delay of 0.618 to 1.618 samples
    fractionalDelay = 1.0f - (uncompensated - std::floor (uncompensated));

    if (fractionalDelay == 1.0f)
        fractionalDelay = 0.0f;
    else if (fractionalDelay < 0.618f)
        fractionalDelay += 1.0f;

    latency = uncompensated + fractionalDelay;
}

HalfBandOversampler::HalfBandFilter HalfBandOversampler::design (float normalisedTransitionWidth, float stopbandAmplitudedB)
{
    auto coefficients = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (normalisedTransitionWidth, stopbandAmplitudedB);
    const auto* taps = coefficients->getRawCoefficients();

    HalfBandFilter filter;
    filter.order = (int) coefficients->getFilterOrder();
    filter.span = (filter.order + 1) / 2;
    filter.centre = taps[filter.span];

    for (int k = 0; k < filter.span; k += 2)
        filter.evenTaps.push_back (taps[k]);

    return filter;
}

void HalfBandOversampler::initProcessing (int maximumNumberOfSamplesBeforeOversampling)
{
    maxInput = juce::jmax (1, maximumNumberOfSamplesBeforeOversampling);
    auto length = maxInput; // at each stage's low rate
    const auto padding = tape_kernels::floatPadding;

    for (auto& stage : stages)
    {
        const auto oddSpan = (int) stage.down.evenTaps.size();

        for (int ch = 0; ch < maxChannels; ++ch)
        {
            // room for whole vectors of sums past the last sample; what they read there is unused
            const auto live = ch < numChannels;
            stage.upHistory[(size_t) ch].assign (live ? (size_t) (stage.up.span + length + padding) : 0, 0.0f);
            stage.downEven[(size_t) ch].assign (live ? (size_t) (stage.down.span + length + padding) : 0, 0.0f);
            stage.downOdd[(size_t) ch].assign (live ? (size_t) (oddSpan + length) : 0, 0.0f);
            stage.output[(size_t) ch].assign (live ? (size_t) (2 * length) : 0, 0.0f);
        }

        length *= 2;
    }

    sums.assign ((size_t) (length / 2 + padding), 0.0f);

    delay.prepare ({ 0.0, (juce::uint32) maxInput, (juce::uint32) numChannels });
    delay.setDelay (fractionalDelay);

    reset();
}

void HalfBandOversampler::reset() noexcept
{
    for (auto& stage : stages)
        for (auto* buffers : { &stage.upHistory, &stage.downEven, &stage.downOdd, &stage.output })
            for (auto& b : *buffers)
                std::fill (b.begin(), b.end(), 0.0f);

    delay.reset();
}

void HalfBandOversampler::upsample (Stage& stage, int channel, const float* input, int numSamples) noexcept
{
    const auto& filter = stage.up;
    auto* history = stage.upHistory[(size_t) channel].data();
    auto* h = history + filter.span;
    auto* out = stage.output[(size_t) channel].data();
    const auto numTaps = (int) filter.evenTaps.size();

    for (int i = 0; i < numSamples; ++i)
        h[i] = 2.0f * input[i];

    tape_kernels::halfBandSum (h, filter.evenTaps.data(), numTaps, filter.span, sums.data(), numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        out[2 * i] = sums[(size_t) i];
        out[2 * i + 1] = h[i - (numTaps - 1)] * filter.centre;
    }

    std::copy (history + numSamples, history + numSamples + filter.span, history);
}

void HalfBandOversampler::downsample (Stage& stage, int channel, float* output, int numSamples) noexcept
{
    const auto& filter = stage.down;
    const auto* in = stage.output[(size_t) channel].data();
    auto* evenHistory = stage.downEven[(size_t) channel].data();
    auto* oddHistory = stage.downOdd[(size_t) channel].data();
    const auto numTaps = (int) filter.evenTaps.size();
    auto* e = evenHistory + filter.span;
    auto* o = oddHistory + numTaps; // the odd samples join the sum numTaps samples late

    for (int i = 0; i < numSamples; ++i)
    {
        e[i] = in[2 * i];
        o[i] = in[2 * i + 1];
    }

    tape_kernels::halfBandSum (e, filter.evenTaps.data(), numTaps, filter.span, sums.data(), numSamples);

    for (int i = 0; i < numSamples; ++i)
        output[i] = sums[(size_t) i] + oddHistory[i] * filter.centre;

    std::copy (evenHistory + numSamples, evenHistory + numSamples + filter.span, evenHistory);
    std::copy (oddHistory + numSamples, oddHistory + numSamples + numTaps, oddHistory);
}

juce::dsp::AudioBlock<float> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& inputBlock) noexcept
{
    const auto c = juce::jmin ((int) inputBlock.getNumChannels(), numChannels);
    const auto m = juce::jmin ((int) inputBlock.getNumSamples(), maxInput);

    for (int ch = 0; ch < c; ++ch)
    {
        upsample (stages[0], ch, inputBlock.getChannelPointer ((size_t) ch), m);
        upsample (stages[1], ch, stages[0].output[(size_t) ch].data(), 2 * m);
        upsample (stages[2], ch, stages[1].output[(size_t) ch].data(), 4 * m);
        upsampledChannels[(size_t) ch] = stages[2].output[(size_t) ch].data();
    }

    upsampledLength = m;
    return { upsampledChannels.data(), (size_t) c, (size_t) (factor * m) };
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<float>& outputBlock) noexcept
{
    const auto c = juce::jmin ((int) outputBlock.getNumChannels(), numChannels);
    const auto m = juce::jmin ((int) outputBlock.getNumSamples(), upsampledLength);

    for (int ch = 0; ch < c; ++ch)
    {
        auto* out = outputBlock.getChannelPointer ((size_t) ch);
        downsample (stages[2], ch, stages[1].output[(size_t) ch].data(), 4 * m);
        downsample (stages[1], ch, stages[0].output[(size_t) ch].data(), 2 * m);
        downsample (stages[0], ch, out, m);

        if (fractionalDelay > 0.0f)
            for (int i = 0; i < m; ++i)
            {
                delay.pushSample (ch, out[i]);
                out[i] = delay.popSample (ch);
            }
    }
}
