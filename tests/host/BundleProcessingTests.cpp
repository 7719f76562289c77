/*
 * Drives the built bundle through the host library and checks what becomes of audio and state:
 * layouts, latency, bypass, block cutting, gain matching and state transfer. Tests load their own
 * instances; where a starting setting matters it is applied before prepare, and run then feeds the
 * signal in host blocks and overwrites it with the output. Comparisons of output with input must
 * allow for the plug-in's latency, except through the renderer, which takes it off.
 */
#include "BundleTestSupport.h"
#include "Renderer.h"

using namespace bundle_test;

namespace
{
constexpr double rate = 48000.0;
// Holds at 48 kHz only; LatencyAndTail expects other figures at other rates.
constexpr int latency48k = 321;
// 960 frames at 48 kHz last 20 ms.
constexpr int rampFrames48k = 960;

// Applies the settings before prepare, so that processing starts from them instead of moving
// towards them. Returns null when loading failed, which callers have to check. A misspelt
// parameter name fails inside set, but the remaining settings and prepare still run.
std::unique_ptr<ql::host::Vst3Plugin> prepared (int blockSize, const std::vector<std::pair<juce::String, juce::String>>& settings = {})
{
    auto plugin = load();

    if (plugin != nullptr)
    {
        for (const auto& [name, value] : settings)
            set (*plugin, name, value);

        plugin->prepare (rate, blockSize);
    }

    return plugin;
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Compares bits, not values, so even 0.0 against -0.0 counts as a difference.
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return a.getNumSamples() == b.getNumSamples() && a.getNumChannels() == b.getNumChannels();
}
} // namespace

TEST (BundleProcessing, LayoutsMonoAndStereoOnBothSidesOnly)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    EXPECT_TRUE (plugin->supportsLayout (mono, mono));
    EXPECT_TRUE (plugin->supportsLayout (stereo, stereo));
    EXPECT_FALSE (plugin->supportsLayout (mono, stereo));
    EXPECT_FALSE (plugin->supportsLayout (stereo, mono));

    EXPECT_EQ (plugin->describeBuses (true), juce::StringArray ("Input: Stereo"));
    EXPECT_EQ (plugin->describeBuses (false), juce::StringArray ("Output: Stereo"));
}

TEST (BundleProcessing, LatencyAndTail)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    // The three latencies fit 5 ms plus 81 frames: 240 + 81 = 321 at 48 kHz, 480 + 81 = 561 at 96
    // kHz, and 220.5 + 81 rounded up to 302 at 44.1 kHz. The first rate comes back at the end to
    // check a change downwards too.
    const std::pair<double, int> cases[] = { { 44100.0, 302 }, { 48000.0, 321 }, { 96000.0, 561 }, { 44100.0, 302 } };

    for (const auto& [sampleRate, latency] : cases)
    {
        // Without a release in between: preparing again at another rate must take effect.
        plugin->prepare (sampleRate, 512);
        EXPECT_EQ (plugin->getLatencySamples(), latency) << sampleRate;
        EXPECT_DOUBLE_EQ (plugin->getTailSeconds(), 0.5) << sampleRate;
    }
}

TEST (BundleProcessing, BypassOnBeforeActivationDelaysAnImpulseByTheLatency)
{
    auto plugin = prepared (512, { { "Bypass", "On" } });
    ASSERT_NE (plugin, nullptr);

    juce::AudioBuffer<float> buffer (2, 2048);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    run (*plugin, buffer, { 512 });

    // Outside frame 321 the tolerance is zero, so any residue of the processed signal fails,
    // however small.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_NEAR (buffer.getSample (channel, i), i == latency48k ? 1.0f : 0.0f, i == latency48k ? 1.0e-6f : 0.0f) << i;
}

TEST (BundleProcessing, SwitchingBypassReachesFullyDryAfter960FramesWhereverTheBlocksFall)
{
    const auto input = sine (2, 16000, rate, 220.0, 0.8f);

    // What full bypass should give: the input moved 321 frames later, with silence in front.
    juce::AudioBuffer<float> dry (2, input.getNumSamples());
    dry.clear();

    for (int channel = 0; channel < 2; ++channel)
        dry.copyFrom (channel, latency48k, input, channel, 0, input.getNumSamples() - latency48k);

    // The processed signal without any switch, always taken in blocks of 512. Using it against
    // other block patterns relies on the output not depending on the pattern, which a later test
    // checks.
    auto wet = input;
    {
        auto reference = prepared (512, { { "Drive", "100" } });
        ASSERT_NE (reference, nullptr);
        run (*reference, wet, { 512 });
    }

    for (const auto& blocks : std::vector<std::vector<int>> { { 512 }, { 64 }, { 333 }, { 1000, 7 } })
    {
        auto plugin = prepared (512, { { "Drive", "100" } });
        ASSERT_NE (plugin, nullptr);

        auto output = input;
        int onAt = -1;
        run (*plugin,
             output,
             blocks,
             [&] (int start)
             {
                 // Switches once, at the first block that starts at frame 4000 or later: 4096 for
                 // blocks of 512, 4032 for 64, 4329 for 333 and 4021 for the pair 1000 and 7.
                 if (onAt < 0 && start >= 4000)
                 {
                     onAt = start;
                     set (*plugin, "Bypass", "On");
                 }
             });

        // mix: 0 is the processed signal, 1 the dry one; frame onAt + k carries step k + 1 of 960.
        for (int i = onAt - 100; i < output.getNumSamples(); ++i)
        {
            const auto difference = (double) dry.getSample (0, i) - wet.getSample (0, i);

            // The division below needs dry and wet to be clearly apart; near a crossing, rounding
            // errors would swamp the result.
            if (std::abs (difference) < 0.05)
                continue;

            // Solves output = wet + mix * (dry - wet) for mix: wet 0.2, dry 0.6 and output 0.3
            // give 0.25.
            const auto mix = ((double) output.getSample (0, i) - wet.getSample (0, i)) / difference;
            // Frame onAt - 1 gives 0, onAt gives 1/960, and onAt + 959 is the first fully dry one.
            const auto expected = juce::jlimit (0, rampFrames48k, i - onAt + 1) / (double) rampFrames48k;
            ASSERT_NEAR (mix, expected, 1.0e-4) << "blocks of " << blocks[0] << ", frame " << i << ", switched at " << onAt;
        }
    }
}

TEST (BundleProcessing, AHostBlockLongerThanThePreparedSizeIsCutIntoPreparedSizePieces)
{
    const auto input = sine (2, 10000, rate, 1000.0, 0.5f);

    // With Auto Gain on, the engine takes a new gain once per piece, so the cut is audible.
    auto render = [&] (const std::vector<int>& blocks)
    {
        auto plugin = prepared (256, { { "Auto Gain", "On" } });
        auto output = input;

        // A lambda that returns a value cannot use ASSERT_NE. load has already reported the
        // failure, so the unprocessed input may be returned.
        if (plugin != nullptr)
            run (*plugin, output, blocks);

        return output;
    };

    const auto oneBlock = render ({ 1000 });
    EXPECT_TRUE (identical (oneBlock, render ({ 256, 256, 256, 232 })));
    EXPECT_TRUE (identical (render ({ 4096 }), render ({ 256 })));
    EXPECT_FALSE (identical (oneBlock, render ({ 200 })));
    EXPECT_LT (oneBlock.getMagnitude (0, oneBlock.getNumSamples()), 4.0f);
}

TEST (BundleProcessing, WithSteadyControlsTheOutputDoesNotDependOnTheHostBlockPattern)
{
    const auto input = sine (2, 10000, rate, 1000.0, 0.5f);

    auto render = [&] (const std::vector<int>& blocks)
    {
        auto plugin = prepared (512, { { "Drive", "80" }, { "Character", "Vintage" } });
        auto output = input;

        if (plugin != nullptr)
            run (*plugin, output, blocks);

        return output;
    };

    const auto reference = render ({ 512 });
    EXPECT_LT (reference.getMagnitude (0, reference.getNumSamples()), 4.0f);

    // The patterns include single frames and blocks of 2000, which exceed the prepared 512.
    for (const auto& blocks : std::vector<std::vector<int>> { { 1 }, { 64 }, { 333 }, { 500, 7 }, { 2000 } })
        EXPECT_TRUE (identical (reference, render (blocks))) << "blocks starting " << blocks[0];
}

TEST (BundleProcessing, AutoGainHoldsTheInputLevelForEveryDriveInBothCharacters)
{
    // Three seconds are 144000 frames, and only the last 12000 are measured, which leaves the gain
    // 2.75 s to settle. The window holds 250 whole periods of 1 kHz, so its level does not depend
    // on the phase.
    const auto length = (int) (3.0 * rate);
    const auto window = (int) (0.25 * rate);
    const auto input = sine (2, length, rate, 1000.0, 0.5f);

    for (auto character : { "Modern", "Vintage" })
    {
        for (auto drive : { "0", "25", "50", "75", "100" })
        {
            auto plugin = prepared (512, { { "Drive", drive }, { "Character", character }, { "Auto Gain", "On" } });
            ASSERT_NE (plugin, nullptr);

            auto output = input;
            run (*plugin, output, { 512 });

            // Output frame i carries input frame i - latency.
            const auto outputLevel = output.getRMSLevel (0, length - window, window);
            // The output window starts at frame 132000, the matching input window at 131679.
            const auto inputLevel = input.getRMSLevel (0, length - window - latency48k, window);
            EXPECT_NEAR (juce::Decibels::gainToDecibels (outputLevel), juce::Decibels::gainToDecibels (inputLevel), 0.1f)
                << character << " at drive " << drive;
        }
    }
}

TEST (BundleProcessing, TheRendererRemovesTheLatency)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    set (*plugin, "Bypass", "On");

    ql::host::Renderer renderer (*plugin, { rate, 300, true });
    ASSERT_TRUE (renderer.prepare (1));

    juce::AudioBuffer<float> impulse (1, 1000);
    impulse.clear();
    // Starting at frame 10 rather than 0 leaves room to notice a latency correction that takes off
    // a few frames too many.
    impulse.setSample (0, 10, 1.0f);

    const auto output = renderer.render (impulse);
    ASSERT_EQ (output.getNumSamples(), 1000 + 24000); // the input and the 0.5 s tail

    for (int i = 0; i < output.getNumSamples(); ++i)
        ASSERT_NEAR (output.getSample (0, i), i == 10 ? 1.0f : 0.0f, 1.0e-6f) << i;
}

TEST (BundleProcessing, TheComponentStateBlockTravelsBetweenInstances)
{
    auto source = load();
    auto target = load();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    set (*source, "Drive", "72.5");
    set (*source, "Character", "Vintage");
    const auto state = source->getComponentState();

    // The processor's "VC2!" block with the wrapper's trailer after it.
    ASSERT_GT (state.getSize(), 40u);
    // The size check comes first because both ends of the block are read directly here.
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (state.getData()), 4), "VC2!");
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (state.getData()) + state.getSize() - 15, 15), "JUCEPrivateData");

    target->setComponentState (state);
    EXPECT_EQ (target->getText (0, target->getValue (0)), "72%"); // ties go to even
    EXPECT_EQ (target->getText (4, target->getValue (4)), "Vintage");
    // Saving again must give the same bytes, which covers the parameters not looked at above.
    EXPECT_EQ (target->getComponentState(), state);
}
