#include "processor/engine/SaturationEngine.h"

#include <cmath>

namespace
{
constexpr int controlInterval = 16;

// Far above any real signal, far below where the oversampler's single-precision sums could overflow.
constexpr float inputLimit = 1.0e4f;

// A NaN or an infinity would stay in the recursive filters until the next prepare: such samples
// become silence and absurd levels are clamped, before anything keeps state from them. Two
// comparisons and two selects per sample; x - x is zero for every finite x and NaN otherwise.
void sanitiseInput (float* const* channels, int numChannels, int numSamples) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* data = channels[ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = data[i];
            const auto clamped = x < -inputLimit ? -inputLimit : (x > inputLimit ? inputLimit : x);
            data[i] = (x - x == 0.0f) ? clamped : 0.0f;
        }
    }
}
} // namespace

void SaturationEngine::prepare (double newSampleRate, int maximumBlockSize, int channelCount)
{
    sampleRate = newSampleRate;
    numChannels = juce::jlimit (1, 2, channelCount);
    controlBlockSize = juce::jlimit (1, controlInterval, maximumBlockSize);

    stages.assign ((size_t) numChannels, SaturationStage {});
    wowFlutter.prepare (sampleRate, numChannels);

    oversampler = std::make_unique<HalfBandOversampler> (numChannels);
    oversampler->initProcessing (controlBlockSize);
    oversamplingLatency = juce::roundToInt (oversampler->getLatencyInSamples());

    const auto oversampledRate = (double) oversampler->getOversamplingFactor() * sampleRate;

    for (auto& stage : stages)
        stage.prepare (oversampledRate);

    if (referenceBlock.getNumChannels() != numChannels || referenceBlock.getNumSamples() != controlBlockSize)
        referenceBlock.setSize (numChannels, controlBlockSize);

    const auto referenceLength = oversamplingLatency + wowFlutter.getBaseDelay();

    if (referenceDelay.getNumChannels() != numChannels || referenceDelay.getNumSamples() != referenceLength)
        referenceDelay.setSize (numChannels, referenceLength);

    smoothingCoefficient = (float) std::exp (-16.0 / (0.02 * sampleRate));
    powerCoefficient = std::exp (-1.0 / (0.25 * sampleRate));
    outputGain.reset ((int) std::floor (0.02 * sampleRate));

    reset();
}

void SaturationEngine::reset()
{
    for (auto& stage : stages)
        stage.reset();

    wowFlutter.reset();

    if (oversampler != nullptr)
        oversampler->reset();

    referenceDelay.clear();
    referenceWritePosition = 0;
    samplesUntilTick = 0;
    inputPower = outputPower = 0.0;
    autoGainDb = 0.0f;
    started = false;
    outputGain.setCurrentAndTargetValue (1.0f);
}

int SaturationEngine::getLatencySamples() const noexcept
{
    return wowFlutter.getBaseDelay() + oversamplingLatency;
}

float SaturationEngine::smoothTowards (float current, float target) const noexcept
{
    const auto y = target + (current - target) * smoothingCoefficient;

    // In single precision the step can round back onto the current value a few ulps short of the
    // target; a step that no longer moves has arrived.
    if (std::abs (y - target) < 1.0e-6f || y == current)
        return target;

    return y;
}

void SaturationEngine::controlTick (const Snapshot& snapshot)
{
    const auto characterTarget = snapshot.vintage == 1 ? 1.0f : 0.0f;

    drive = smoothTowards (drive, snapshot.drive);
    warmth = smoothTowards (warmth, snapshot.warmth);
    wowAmount = smoothTowards (wowAmount, snapshot.wowFlutter);
    character = smoothTowards (character, characterTarget);

    wowFlutter.setAmount (wowAmount, character);

    for (auto& stage : stages)
    {
        stage.setCharacter (juce::jlimit (0.0f, 1.0f, character));
        stage.setDrive (drive);
        stage.warmth = juce::jlimit (0.0f, 1.0f, warmth);
    }
}

void SaturationEngine::process (juce::AudioBuffer<float>& buffer, const Snapshot& snapshot)
{
    const auto n = buffer.getNumSamples();
    const auto c = juce::jmin (buffer.getNumChannels(), numChannels);

    if (oversampler == nullptr || n == 0 || c < 1)
        return;

    const juce::ScopedNoDenormals noDenormals;

    // A host can hand over a parameter value that is no number. Smoothed towards, it would stay in
    // the controls until the next prepare; such a control holds where it is instead.
    const auto held = [] (float value, float current)
    { return std::isfinite (value) ? value : current; };
    auto controls = snapshot;
    controls.drive = held (snapshot.drive, drive);
    controls.warmth = held (snapshot.warmth, warmth);
    controls.wowFlutter = held (snapshot.wowFlutter, wowAmount);

    const auto g = ! std::isfinite (snapshot.outputDb) ? outputGain.getTargetValue()
                   : snapshot.outputDb > -100.0f       ? std::pow (10.0f, 0.05f * snapshot.outputDb)
                                                       : 0.0f;

    if (! started)
    {
        drive = controls.drive;
        warmth = controls.warmth;
        wowAmount = controls.wowFlutter;
        character = snapshot.vintage == 1 ? 1.0f : 0.0f;
        outputGain.setCurrentAndTargetValue (g);
        started = true;
    }

    outputGain.setTargetValue (g);

    auto* const* channels = buffer.getArrayOfWritePointers();
    sanitiseInput (channels, c, n);

    for (int position = 0; position < n;)
    {
        if (samplesUntilTick == 0)
        {
            controlTick (controls);
            samplesUntilTick = controlInterval;
        }

        const auto m = juce::jmin (samplesUntilTick, controlBlockSize, n - position);
        juce::AudioBuffer<float> chunk (channels, c, position, m);

        processChunk (chunk, m, c);

        samplesUntilTick -= m;
        position += m;
    }

    if (inputPower > 1.0e-10 && outputPower > 1.0e-16)
        autoGainDb = (float) juce::jlimit (-24.0, 24.0, 10.0 * std::log10 (inputPower / outputPower));
}

void SaturationEngine::processChunk (juce::AudioBuffer<float>& chunk, int m, int c)
{
    captureReference (chunk, m, c);
    wowFlutter.process (chunk);

    juce::dsp::AudioBlock<float> block (chunk);
    auto oversampled = oversampler->processSamplesUp (block);
    runTapeStages (oversampled, c);
    oversampler->processSamplesDown (block);

    applyOutputGainAndMeasure (chunk, m, c);
}

void SaturationEngine::captureReference (const juce::AudioBuffer<float>& chunk, int m, int c)
{
    // the input, delayed by the engine latency, for the level comparison
    const auto ringLength = referenceDelay.getNumSamples();

    for (int i = 0; i < m; ++i)
    {
        for (int k = 0; k < c; ++k)
        {
            auto* ring = referenceDelay.getWritePointer (k);
            referenceBlock.setSample (k, i, ring[referenceWritePosition]);
            ring[referenceWritePosition] = chunk.getSample (k, i);
        }

        referenceWritePosition = (referenceWritePosition + 1) % ringLength;
    }
}

void SaturationEngine::runTapeStages (juce::dsp::AudioBlock<float>& oversampled, int c)
{
    // the oversampler hands back the chunk's own channels, eight times as long
    const auto length = (int) oversampled.getNumSamples();

    if (c == 2)
        SaturationStage::processPair (stages[0], stages[1], oversampled.getChannelPointer (0), oversampled.getChannelPointer (1), length);
    else
        stages[0].processBlock (oversampled.getChannelPointer (0), length);
}

void SaturationEngine::applyOutputGainAndMeasure (juce::AudioBuffer<float>& chunk, int m, int c)
{
    const auto a = powerCoefficient;

    for (int i = 0; i < m; ++i)
    {
        const auto gi = outputGain.getNextValue();
        double sIn = 0.0, sOut = 0.0;

        for (int k = 0; k < c; ++k)
        {
            const auto ref = (double) referenceBlock.getSample (k, i);
            auto* data = chunk.getWritePointer (k);
            const auto out = (double) data[i];
            sIn += ref * ref;
            sOut += out * out;
            data[i] *= gi;
        }

        inputPower = a * inputPower + (1.0 - a) * sIn / c;
        outputPower = a * outputPower + (1.0 - a) * sOut / c;
    }
}
