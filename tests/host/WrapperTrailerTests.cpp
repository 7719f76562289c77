// The trailer JUCE's VST3 wrapper appends to every component state (a 64-bit zero, private data,
// the private data's 64-bit size, "JUCEPrivateData") comes back from project files that may be
// damaged. A size that does not fit the block must refuse the block, not make the wrapper pass a
// wrapped-around size on and read outside it (the sanitizer build watches the plug-in too).

#include "BundleTestSupport.h"

namespace
{
juce::MemoryBlock withTrailer (const juce::MemoryBlock& processorBlock, juce::uint64 claimedPrivateSize, size_t actualPrivateBytes)
{
    juce::MemoryOutputStream out;
    out.write (processorBlock.getData(), processorBlock.getSize());
    out.writeInt64 (0);
    out.writeRepeatedByte (0x5a, actualPrivateBytes);
    out.writeInt64 ((juce::int64) claimedPrivateSize);
    out.write ("JUCEPrivateData", 15);
    return out.getMemoryBlock();
}

// The processor's own part of a component state: the block without the wrapper's 31-byte trailer.
juce::MemoryBlock processorPart (const juce::MemoryBlock& componentState)
{
    return juce::MemoryBlock (componentState.getData(), componentState.getSize() - 31);
}

std::vector<float> values (ql::host::Vst3Plugin& plugin)
{
    std::vector<float> result;
    for (int i = 0; i < plugin.getNumParameters(); ++i)
        result.push_back (plugin.getValue (i));
    return result;
}
} // namespace

TEST (WrapperTrailer, APrivateDataSizeThatDoesNotFitTheBlockRefusesIt)
{
    auto source = bundle_test::load();
    ASSERT_NE (source, nullptr);
    bundle_test::set (*source, "Drive", "90");
    const auto edited = processorPart (source->getComponentState());

    struct Case
    {
        const char* what;
        juce::uint64 claimed;
        size_t actual;
    };

    const Case cases[] = {
        { "all bits set", ~(juce::uint64) 0, 0 },
        { "larger than the block", 1u << 20, 0 },
        { "one byte more than the block holds before its trailer", (juce::uint64) edited.getSize() + 1, 0 },
        { "the block's whole size", (juce::uint64) edited.getSize() + 31, 0 },
    };

    for (const auto& testCase : cases)
    {
        auto plugin = bundle_test::load();
        ASSERT_NE (plugin, nullptr);
        bundle_test::set (*plugin, "Warmth", "70");
        const auto before = values (*plugin);

        plugin->setComponentState (withTrailer (edited, testCase.claimed, testCase.actual));

        EXPECT_EQ (values (*plugin), before) << testCase.what;
    }
}

TEST (WrapperTrailer, ATrailerThatFitsIsStillTakenOffAndTheRestApplied)
{
    auto source = bundle_test::load();
    ASSERT_NE (source, nullptr);
    bundle_test::set (*source, "Drive", "90");
    const auto edited = processorPart (source->getComponentState());

    for (size_t privateBytes : { (size_t) 0, (size_t) 1, (size_t) 100 })
    {
        auto plugin = bundle_test::load();
        ASSERT_NE (plugin, nullptr);
        plugin->setComponentState (withTrailer (edited, privateBytes, privateBytes));
        EXPECT_EQ (values (*plugin), values (*source)) << privateBytes << " bytes of private data";
    }
}

TEST (WrapperTrailer, ABlockTooShortForItsTrailerIsRefused)
{
    auto plugin = bundle_test::load();
    ASSERT_NE (plugin, nullptr);
    bundle_test::set (*plugin, "Warmth", "70");
    const auto before = values (*plugin);

    // The identifier and a size field, but no room for the zero that comes before the private data.
    juce::MemoryOutputStream out;
    out.writeInt64 (0);
    out.write ("JUCEPrivateData", 15);
    plugin->setComponentState (out.getMemoryBlock());

    EXPECT_EQ (values (*plugin), before);
}
