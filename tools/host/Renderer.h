#pragma once

#include "Vst3Plugin.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace ql::host
{
/** Streams audio through a plug-in in blocks and removes the plug-in's latency, so that output
    sample i lines up with input sample i, as a host's offline bounce with delay compensation does. */
class Renderer
{
public:
    struct Settings
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
        bool includeTail = false; // append the plug-in's tail after the input
    };

    /** Called now and then with the fraction done, 0..1. */
    using Progress = std::function<void (double)>;

    Renderer (Vst3Plugin& plugin, Settings settings);

    /** Sets the main buses to the input's channel count (mono or stereo) and prepares the plug-in.
        Returns false when the plug-in refuses that layout. */
    bool prepare (int numChannels);

    /** Renders a buffer held in memory; the result has the input's length (plus the tail if asked). */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, const Progress& progress = {});

    /** Renders an audio file (WAV or AIFF) to a WAV file with the given bit depth (16, 24 or 32 for
        float), at the file's sample rate. Returns an empty text on success, else the error. */
    static juce::String renderFile (Vst3Plugin& plugin,
                                    const juce::File& input,
                                    const juce::File& output,
                                    int blockSize,
                                    int bitsPerSample,
                                    bool includeTail,
                                    const Progress& progress = {});

private:
    // Reads `numSamples` samples from `position` on into the block's start (the rest is silence).
    using Source = std::function<void (juce::AudioBuffer<float>& block, juce::int64 position, int numSamples)>;
    // Takes `numSamples` finished samples from the block's `offset`, belonging at output `position`.
    using Sink = std::function<void (const juce::AudioBuffer<float>& block, int offset, juce::int64 position, int numSamples)>;

    void run (juce::int64 inputLength, const Source& source, const Sink& sink, const Progress& progress);

    Vst3Plugin& plugin;
    Settings settings;
    int numChannels = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Renderer)
};

} // namespace ql::host
