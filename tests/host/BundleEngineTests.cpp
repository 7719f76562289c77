#include "BundleTestSupport.h"

#include "processor/engine/SaturationEngine.h"

using namespace bundle_test;

namespace
{
juce::AudioBuffer<float> noise (int length)
{
    juce::Random random (5);
    juce::AudioBuffer<float> buffer (2, length);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, 0.7f * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}
} // namespace

// The bundle compiles the engine's sources itself, with the plug-in's build settings. Whatever those
// do to the code, the plug-in must sound exactly like the engine library that the engine's tests and
// benchmark measure: the processor hands the parameters over unchanged, and away from bypass and Auto
// Gain it leaves the engine's output untouched.
TEST (BundleEngine, ThePluginGivesTheEngineLibrarysOutputBitForBit)
{
    struct Setting
    {
        std::vector<std::pair<juce::String, juce::String>> texts;
        SaturationEngine::Snapshot snapshot;
    };

    std::vector<Setting> settings (3);
    settings[1].texts = { { "Drive", "100" }, { "Character", "Vintage" }, { "Warmth", "0" } };
    settings[1].snapshot.drive = 1.0f;
    settings[1].snapshot.vintage = 1;
    settings[1].snapshot.warmth = 0.0f;
    settings[2].texts = { { "Drive", "0" }, { "Wow & Flutter", "100" }, { "Warmth", "100" } };
    settings[2].snapshot.drive = 0.0f;
    settings[2].snapshot.wowFlutter = 1.0f;
    settings[2].snapshot.warmth = 1.0f;

    for (const auto rate : { 44100.0, 96000.0 })
    {
        for (size_t s = 0; s < settings.size(); ++s)
        {
            const auto input = noise ((int) rate);

            auto plugin = load();
            ASSERT_NE (plugin, nullptr);

            for (const auto& [name, text] : settings[s].texts)
                set (*plugin, name, text);

            plugin->prepare (rate, 512);
            auto fromBundle = input;
            run (*plugin, fromBundle, { 512 });

            SaturationEngine engine;
            engine.prepare (rate, 512, 2);
            auto fromEngine = input;

            for (int start = 0; start < fromEngine.getNumSamples(); start += 512)
            {
                juce::AudioBuffer<float> block (fromEngine.getArrayOfWritePointers(), 2, start, juce::jmin (512, fromEngine.getNumSamples() - start));
                engine.process (block, settings[s].snapshot);
            }

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < input.getNumSamples(); ++i)
                    ASSERT_EQ (fromBundle.getSample (channel, i), fromEngine.getSample (channel, i))
                        << "setting " << s << " at " << rate << " Hz, channel " << channel << ", frame " << i;
        }
    }
}
