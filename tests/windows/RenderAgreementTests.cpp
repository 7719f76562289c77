// The Windows build renders what the Linux build renders. The input is written here, both builds'
// quillon-host render it with the same settings (see CMakeLists.txt), and the two files are
// compared here: they may differ by at most one step of their 24-bit samples.

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double oneStep = 1.0 / 8388608.0; // one step of a 24-bit sample as JUCE reads it

juce::File renders()
{
    return juce::File (QUILLON_RENDER_FOLDER);
}

// Two seconds of stereo: a sweep and a low tone that drive the tape stage, full-scale noise bursts,
// a stretch of silence and a quiet ending for the automatic gain to follow.
juce::AudioBuffer<float> makeInput()
{
    const int length = (int) (2.0 * sampleRate);
    juce::AudioBuffer<float> buffer (2, length);
    juce::Random random (0x51c7);
    double phase = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / sampleRate;
        phase += juce::MathConstants<double>::twoPi * (40.0 + 9000.0 * t * t / 4.0) / sampleRate;
        const auto low = std::sin (juce::MathConstants<double>::twoPi * 110.0 * t);
        const auto noise = (t > 0.6 && t < 0.7) ? (double) random.nextFloat() * 2.0 - 1.0 : 0.0;
        const auto level = t < 1.2 ? 0.7 : (t < 1.4 ? 0.0 : 0.05);

        buffer.setSample (0, i, (float) (level * std::sin (phase) + noise * 0.3));
        buffer.setSample (1, i, (float) (level * low + noise * 0.3));
    }

    return buffer;
}

std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
{
    juce::WavAudioFormat wav;
    auto stream = file.createInputStream();
    return stream != nullptr ? std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (stream.release(), true)) : nullptr;
}

juce::AudioBuffer<float> read (const juce::File& file)
{
    auto reader = open (file);

    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return {};
    }

    EXPECT_EQ (reader->sampleRate, sampleRate) << file.getFullPathName();
    EXPECT_EQ (reader->bitsPerSample, 24u) << file.getFullPathName();
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

double largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    double largest = 0.0;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            largest = juce::jmax (largest, std::abs ((double) a.getSample (channel, i) - (double) b.getSample (channel, i)));

    return largest;
}
} // namespace

TEST (RenderAgreement, WriteTheInput)
{
    ASSERT_TRUE (renders().createDirectory());

    for (auto name : { "input.wav", "windows.wav", "linux.wav" })
        renders().getChildFile (name).deleteFile();

    const auto input = makeInput();
    auto stream = renders().getChildFile ("input.wav").createOutputStream();
    ASSERT_NE (stream, nullptr);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    stream.release();
    EXPECT_TRUE (writer->writeFromAudioSampleBuffer (input, 0, input.getNumSamples()));
}

TEST (RenderAgreement, TheWindowsAndLinuxRendersAgree)
{
    const auto input = read (renders().getChildFile ("input.wav"));
    const auto windowsRender = read (renders().getChildFile ("windows.wav"));
    const auto linuxRender = read (renders().getChildFile ("linux.wav"));

    ASSERT_EQ (windowsRender.getNumChannels(), 2);
    ASSERT_EQ (linuxRender.getNumChannels(), 2);
    // The input and the 0.5 s tail.
    ASSERT_EQ (windowsRender.getNumSamples(), input.getNumSamples() + (int) (0.5 * sampleRate));
    ASSERT_EQ (linuxRender.getNumSamples(), windowsRender.getNumSamples());

    // The settings changed the sound: the comparison is of two real renders, not of two copies.
    EXPECT_GT (largestDifference (windowsRender, input), 0.05);
    EXPECT_GT (windowsRender.getRMSLevel (0, 0, input.getNumSamples()), 0.01f);

    const auto largest = largestDifference (windowsRender, linuxRender);
    EXPECT_LE (largest, oneStep * 1.001) << "largest difference: " << largest / oneStep << " steps of 24 bits";
}
