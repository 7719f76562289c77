/*
 * Streams audio through a plug-in block by block and removes its latency from the result. The
 * central loop knows nothing about where audio comes from or goes to: it asks a source callback
 * for input and hands finished samples to a sink, in order and without gaps. Rendering from memory
 * and from file differ only in these callbacks. A successful prepare must come before either,
 * because it sets the channel count that the loop's buffer uses and makes the plug-in ready.
 */
#include "Renderer.h"

namespace ql::host
{
Renderer::Renderer (Vst3Plugin& pluginToUse, Settings settingsToUse)
    : plugin (pluginToUse), settings (settingsToUse)
{
    // At least 1, because the loop in run advances by this amount and would never end with 0.
    settings.blockSize = juce::jlimit (1, 65536, settings.blockSize);
}

// Input and output get the same layout. On refusal the plug-in is not prepared and the channel
// count keeps its former value.
bool Renderer::prepare (int channels)
{
    if (channels < 1 || channels > 2)
        return false;

    const auto set = juce::AudioChannelSet::canonicalChannelSet (channels);

    if (! plugin.setLayout (set, set))
        return false;

    numChannels = channels;
    plugin.prepare (settings.sampleRate, settings.blockSize);
    return true;
}

// Processes latency samples more than it delivers. With 1000 input samples, latency 100, no tail
// and blocks of 512, it processes 1100 samples in blocks of 512, 512 and 76. The sink receives
// 412, 512 and 76 samples, again 1000 in total.
void Renderer::run (juce::int64 inputLength, const Source& source, const Sink& sink, const Progress& progress)
{
    const auto latency = (juce::int64) juce::jmax (0, plugin.getLatencySamples());
    const auto tail = settings.includeTail ? (juce::int64) std::ceil (plugin.getTailSeconds() * settings.sampleRate) : 0;
    const auto outputLength = inputLength + tail;
    const auto toProcess = outputLength + latency;

    juce::AudioBuffer<float> block (numChannels, settings.blockSize);
    auto lastReported = -1;

    for (juce::int64 position = 0; position < toProcess; position += settings.blockSize)
    {
        const auto length = (int) juce::jmin ((juce::int64) settings.blockSize, toProcess - position);
        // The last block may be shorter; the final argument lets it reuse the allocated memory.
        block.setSize (numChannels, length, false, false, true);
        // The buffer still holds the previous output, and the source may fill only part of it.
        // What remains must be silence, which pushes the delayed end and the tail out of the
        // plug-in.
        block.clear();

        if (position < inputLength)
            source (block, position, (int) juce::jmin ((juce::int64) length, inputLength - position));

        plugin.process (block);

        // The first `latency` processed samples belong before the input's start.
        const auto first = juce::jmax (position, latency);
        const auto last = juce::jmin (position + length, outputLength + latency);

        // Blocks that lie wholly within the latency deliver nothing: with latency 600 the first
        // 512 samples are all dropped.
        if (first < last)
            sink (block, (int) (first - position), first - latency, (int) (last - first));

        if (progress != nullptr)
        {
            const auto percent = (int) (100 * (position + length) / toProcess);

            // Reports only when the whole percentage changes, so small blocks do not flood the
            // callback.
            if (percent != lastReported)
            {
                lastReported = percent;
                progress ((double) (position + length) / (double) toProcess);
            }
        }
    }
}

juce::AudioBuffer<float> Renderer::render (const juce::AudioBuffer<float>& input, const Progress& progress)
{
    jassert (input.getNumChannels() == numChannels);

    // Must be the same calculation as in run, or the sink would write past the end of the output
    // or leave silence there.
    const auto tail = settings.includeTail ? (int) std::ceil (plugin.getTailSeconds() * settings.sampleRate) : 0;
    juce::AudioBuffer<float> output (numChannels, input.getNumSamples() + tail);
    output.clear();

    run (
        input.getNumSamples(),
        [&] (juce::AudioBuffer<float>& block, juce::int64 position, int numSamples)
        {
            for (int channel = 0; channel < numChannels; ++channel)
                block.copyFrom (channel, 0, input, channel, (int) position, numSamples);
        },
        [&] (const juce::AudioBuffer<float>& block, int offset, juce::int64 position, int numSamples)
        {
            for (int channel = 0; channel < numChannels; ++channel)
                output.copyFrom (channel, (int) position, block, channel, offset, numSamples);
        },
        progress);

    return output;
}

juce::String Renderer::renderFile (Vst3Plugin& plugin,
                                   const juce::File& input,
                                   const juce::File& output,
                                   int blockSize,
                                   int bitsPerSample,
                                   bool includeTail,
                                   const Progress& progress)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (input));

    if (reader == nullptr)
        return "Cannot read " + input.getFullPathName() + " as an audio file";

    const auto channels = (int) reader->numChannels;

    if (channels < 1 || channels > 2)
        return "Only mono and stereo files can be rendered (" + input.getFileName() + " has " + juce::String (channels) + " channels)";

    if (bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32)
        return "The output bit depth must be 16, 24 or 32";

    // The input stays open until this function returns, and the output replaces its target before
    // that.
    if (output == input)
        return "The output file must differ from the input file";

    Renderer renderer (plugin, { reader->sampleRate, blockSize, includeTail });

    if (! renderer.prepare (channels))
        return "The plug-in refuses a " + juce::AudioChannelSet::canonicalChannelSet (channels).getDescription() + " layout";

    // Written to a temporary file first, so that a failed render never leaves half a file behind.
    juce::TemporaryFile temporary (output);
    std::unique_ptr<juce::AudioFormatWriter> writer;

    if (auto stream = temporary.getFile().createOutputStream())
    {
        juce::WavAudioFormat wav;
        writer.reset (wav.createWriterFor (stream.get(), reader->sampleRate, (unsigned int) channels, bitsPerSample, {}, 0));

        // The writer owns the stream only if it was created; otherwise the unique_ptr still
        // deletes it.
        if (writer != nullptr)
            stream.release();
    }

    if (writer == nullptr)
        return "Cannot write " + output.getFullPathName();

    auto failed = false;

    renderer.run (
        (juce::int64) reader->lengthInSamples,
        [&] (juce::AudioBuffer<float>& block, juce::int64 position, int numSamples)
        {
            // The call stands before the old flag, so reading goes on after a failure and a later
            // success cannot clear the flag.
            failed = ! reader->read (&block, 0, numSamples, position, true, channels > 1) || failed;
        },
        [&] (const juce::AudioBuffer<float>& block, int offset, juce::int64, int numSamples)
        {
            failed = ! writer->writeFromAudioSampleBuffer (block, offset, numSamples) || failed;
        },
        progress);

    // Destroying the writer completes the WAV header and closes the file, which has to happen
    // before the temporary file is moved over the target.
    writer.reset();

    if (failed)
        return "Reading " + input.getFullPathName() + " or writing " + output.getFullPathName() + " failed";

    if (! temporary.overwriteTargetFileWithTemporary())
        return "Cannot replace " + output.getFullPathName();

    return {};
}

} // namespace ql::host
