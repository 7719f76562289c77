/*
 * Drives the processor with extreme samples, block lengths, sample rates and parameter values, and
 * checks that the peak of the output stays within one limit. Silence would meet that limit too, so
 * several tests add a lower RMS limit or compare with a second render. Controls are set before
 * prepareToPlay unless a change while running is the point, and each case builds fresh processors,
 * so nothing carries over from one case to the next.
 */
#include "ProcessingTestSupport.h"

#include <limits>

using namespace processing_test;

namespace
{
// Generous: the tape stage saturates near full scale and Output adds at most 12 dB.
constexpr float bound = 8.0f;

// Failure messages print the numeric value, so the order matters when reading them: "signal 2" is
// nan.
enum class Signal
{
    silence,
    fullScaleNoise,
    nan,
    infinity,
    denormals,
    mixedGarbage
};

// Starts from noise made with fixed arguments and overwrites it in place. Only fullScaleNoise and
// mixedGarbage still depend on the noise values; the other kinds give both channels the same
// samples.
juce::AudioBuffer<float> make (Signal kind, int length)
{
    auto buffer = noise (2, length, 1.0f, 11);

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < length; ++i)
        {
            auto& sample = buffer.getWritePointer (channel)[i];

            switch (kind)
            {
                case Signal::silence:
                    sample = 0.0f;
                    break;
                case Signal::fullScaleNoise:
                    // Keeps only the sign of the noise, so each sample sits at full scale; a zero
                    // becomes +1.
                    sample = sample >= 0.0f ? 1.0f : -1.0f;
                    break;
                case Signal::nan:
                    sample = std::numeric_limits<float>::quiet_NaN();
                    break;
                case Signal::infinity:
                    sample = (i % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
                    break;
                case Signal::denormals:
                    // Multiples 1 to 100 of the smallest subnormal: frame 0 gets 1, frame 99 gets
                    // 100 and frame 100 starts again at 1. All are far below the smallest normal
                    // float.
                    sample = std::numeric_limits<float>::denorm_min() * (float) (1 + i % 100);
                    break;
                case Signal::mixedGarbage:
                    // The test for 7 comes first, so frames 0 and 77 are NaN, frames 11 and 22 are
                    // infinite, and frames such as 1 to 6 keep their noise.
                    sample = i % 7 == 0    ? std::numeric_limits<float>::quiet_NaN()
                             : i % 11 == 0 ? std::numeric_limits<float>::infinity()
                                           : sample;
                    break;
            }
        }
    }

    return buffer;
}

// Initialised by position below, so reordering the members would silently change what the
// constants mean.
struct Settings
{
    float drive, outputDb;
    bool vintage, autoGain;
};

void apply (QuillonAudioProcessor& processor, const Settings& settings)
{
    set (processor, ParamIDs::drive, settings.drive);
    set (processor, ParamIDs::outputDb, settings.outputDb);
    set (processor, ParamIDs::character, settings.vintage ? 1.0f : 0.0f);
    set (processor, ParamIDs::autoGain, settings.autoGain ? 1.0f : 0.0f);
    // The same for all settings, so the recovery test has to compare processors that have run for
    // equally long.
    set (processor, ParamIDs::wowFlutter, 100.0f);
}

// Output is at +12 dB with Auto Gain off, because Auto Gain would replace the Output level.
const Settings loudest { 100.0f, 12.0f, true, false };
const Settings autoGained { 100.0f, 0.0f, false, true };
} // namespace

TEST (BadInput, EveryKindOfInputGivesFiniteBoundedOutputAndTheProcessorRecovers)
{
    const Signal kinds[] = { Signal::silence, Signal::fullScaleNoise, Signal::nan, Signal::infinity, Signal::denormals, Signal::mixedGarbage };

    for (const auto& settings : { loudest, autoGained })
    {
        for (auto kind : kinds)
        {
            const auto context = "signal " + std::to_string ((int) kind) + (settings.autoGain ? " with Auto Gain" : "");
            QuillonAudioProcessor processor;
            apply (processor, settings);
            processor.prepareToPlay (48000.0, 512);

            auto bad = make (kind, 24000);
            run (processor, bad, { 512 });
            EXPECT_LE (maxMagnitude (bad), bound) << context;

            // A sine afterwards comes out as it does from a processor that never saw the bad input,
            // once the automatic gain has had its time to settle.
            auto after = sine (2, 3 * 48000, 48000.0, 440.0, 0.5f);
            auto fresh = after;
            run (processor, after, { 512 });

            // The reference first runs as many frames of silence as the other processor had of bad
            // input. Both therefore reach the sine at the same frame count, and anything that
            // moves with time stands at the same point.
            QuillonAudioProcessor reference;
            apply (reference, settings);
            reference.prepareToPlay (48000.0, 512);
            auto silenceFirst = make (Signal::silence, 24000);
            run (reference, silenceFirst, { 512 });
            run (reference, fresh, { 512 });

            EXPECT_LE (maxMagnitude (after), bound) << context;
            // Frames 96000 to 119999, the half second that begins 2 s into the sine; earlier
            // differences in level are tolerated.
            const auto level = after.getRMSLevel (0, 2 * 48000, 24000);
            const auto expected = fresh.getRMSLevel (0, 2 * 48000, 24000);
            // gainToDecibels has a floor, so two silent outputs would agree in the next check.
            // This one rules that out.
            EXPECT_GT (level, 0.01f) << context;
            EXPECT_NEAR (juce::Decibels::gainToDecibels (level), juce::Decibels::gainToDecibels (expected), 0.5f) << context;
        }
    }
}

TEST (BadInput, BlockSizesFromOneTo8192)
{
    for (auto blockSize : { 1, 2, 3, 15, 16, 17, 511, 1024, 4096, 8192 })
    {
        QuillonAudioProcessor processor;
        apply (processor, loudest);
        processor.prepareToPlay (48000.0, blockSize);

        // At least three full blocks, and never under 4000 frames, so that small blocks still run
        // well past the latency: size 1 gives 4000 frames, size 8192 gives 24576.
        auto buffer = make (Signal::fullScaleNoise, juce::jmax (3 * blockSize, 4000));
        run (processor, buffer, { blockSize });
        EXPECT_LE (maxMagnitude (buffer), bound) << blockSize;
        EXPECT_GT (buffer.getRMSLevel (0, 0, buffer.getNumSamples()), 0.01f) << blockSize;
    }
}

TEST (BadInput, SampleRatesFrom22050To384000)
{
    const std::pair<double, int> cases[] = { { 22050.0, 256 }, { 44100.0, 1 }, { 88200.0, 8192 }, { 176400.0, 512 }, { 192000.0, 64 }, { 384000.0, 1024 } };

    for (const auto& [rate, blockSize] : cases)
    {
        for (const auto& settings : { loudest, autoGained })
        {
            QuillonAudioProcessor processor;
            apply (processor, settings);
            // prepareToPlay does not itself update what getSampleRate and getBlockSize report, so
            // they are set first, as a host does.
            processor.setRateAndBufferSizeDetails (rate, blockSize);
            processor.prepareToPlay (rate, blockSize);
            EXPECT_GT (processor.getLatencySamples(), 0) << rate;

            auto buffer = make (Signal::fullScaleNoise, (int) (rate / 4));
            // A quarter of a second, truncated: 5512 frames at 22050 Hz. The blocks of 7 are
            // shorter than most prepared sizes, but longer than the prepared size of 1 at 44100
            // Hz.
            run (processor, buffer, { blockSize, 7 });
            EXPECT_LE (maxMagnitude (buffer), bound) << rate;

            // Goes through the same processor without preparing it again, so the garbage meets the
            // state that the loud noise left behind.
            auto garbage = make (Signal::mixedGarbage, (int) (rate / 8));
            run (processor, garbage, { blockSize });
            EXPECT_LE (maxMagnitude (garbage), bound) << rate;
        }
    }
}

TEST (BadInput, AZeroMaximumBlockSizeStillProcesses)
{
    // A maximum block size of 0 is taken as 1: the output is the one a processor prepared for blocks
    // of one sample gives, processed and delayed, not the input passed through.
    auto render = [] (int maximumBlockSize)
    {
        QuillonAudioProcessor processor;
        apply (processor, loudest);
        processor.prepareToPlay (48000.0, maximumBlockSize);
        auto buffer = sine (2, 4000, 48000.0, 440.0, 0.5f);
        // Blocks of 100 and 37 are longer than either prepared size, so they must be handled in
        // pieces.
        run (processor, buffer, { 100, 1, 37 });
        return buffer;
    };

    const auto output = render (0);
    EXPECT_TRUE (identical (output, render (1)));
    EXPECT_FALSE (identical (output, sine (2, 4000, 48000.0, 440.0, 0.5f)));
    EXPECT_LE (maxMagnitude (output), bound);
    EXPECT_GT (output.getRMSLevel (0, 2000, 2000), 0.01f);
}

TEST (BadInput, EmptyBlocksChangeNothing)
{
    // Blocks without samples or without channels between the real ones, while the bypass fades and
    // the automatic gain moves: the output is bit-identical to the one without them.
    const auto input = noise (2, 24000, 0.5f, 5);

    auto render = [&] (bool withEmptyBlocks)
    {
        QuillonAudioProcessor processor;
        apply (processor, autoGained);
        processor.prepareToPlay (48000.0, 512);

        juce::MidiBuffer midi;
        // noChannels claims 64 samples but holds none, so its length must not advance any fade,
        // delay or smoothing.
        juce::AudioBuffer<float> noSamples (2, 0), oneChannelNoSamples (1, 0), noChannels (0, 64);
        auto output = input;

        run (processor,
             output,
             { 480 },
             [&] (int start)
             {
                 // Both limits are multiples of the 480-frame block (20 and 35 blocks), so bypass
                 // is on for exactly 15 blocks. Both renders switch it, leaving the empty blocks
                 // as the only difference.
                 set (processor, ParamIDs::bypass, start >= 9600 && start < 16800 ? 1.0f : 0.0f);

                 if (withEmptyBlocks)
                 {
                     processor.processBlock (noSamples, midi);
                     processor.processBlock (noChannels, midi);
                     // With samples in it, a processBlockBypassed call fades toward the dry
                     // signal. An empty one must not start such a fade or disturb one under way.
                     processor.processBlockBypassed (oneChannelNoSamples, midi);
                     processor.processBlockBypassed (noChannels, midi);
                 }
             });

        return output;
    };

    const auto withEmptyBlocks = render (true);
    EXPECT_TRUE (identical (withEmptyBlocks, render (false)));
    EXPECT_LE (maxMagnitude (withEmptyBlocks), bound);
}

TEST (BadInput, NotANumberFromTheHostForAnyParameterGivesFiniteOutput)
{
    // A host hands parameter values over as plain floats, and the parameters pass a NaN on as it is.
    for (const auto& id : { ParamIDs::drive, ParamIDs::warmth, ParamIDs::wowFlutter, ParamIDs::outputDb, ParamIDs::character, ParamIDs::autoGain, ParamIDs::bypass })
    {
        QuillonAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        // Set after prepareToPlay, so the NaN arrives while the processor is already prepared with
        // valid values.
        processor.parameters.getParameter (id)->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

        auto buffer = sine (2, 24000, 48000.0, 440.0, 0.5f);
        run (processor, buffer, { 512 });
        EXPECT_LE (maxMagnitude (buffer), bound) << id;
        // Measured over the second half. A NaN in that range would make the level NaN, and a
        // comparison with NaN fails.
        EXPECT_GT (buffer.getRMSLevel (0, 12000, 12000), 0.01f) << id;
    }
}
