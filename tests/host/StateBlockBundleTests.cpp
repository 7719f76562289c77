/*
 * Checks the bytes a host stores for the plug-in and that they restore a fresh instance. xmlTextOf
 * takes a stored block apart and verifies its frame, while hostBlockFor builds such a block around
 * edited XML. The tests combine them: save, parse, change attributes, wrap again, load and save
 * once more. The parameter table supplies values away from the defaults, so that a state which was
 * not applied cannot pass for a restored one.
 */
#include "BundleTestSupport.h"
#include "Vst3Plugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>

// The state block as a host stores it, read through the built plug-in.
namespace
{
// Written and compared as 15 bytes, without the terminating zero.
const char* const wrapperTrailerName = "JUCEPrivateData";

// The frame around the XML, checked byte by byte; returns the XML text, or an empty text after
// reporting what is wrong.
juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const char*> (block.getData());
    const auto size = block.getSize();

    // 40 bytes are the frame around an empty text: 4 for the tag, 4 for the length, 1 zero byte,
    // two 64-bit numbers and the 15-byte name.
    if (size < 40)
    {
        ADD_FAILURE() << "block of " << size << " bytes";
        return {};
    }

    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);

    const auto length = static_cast<size_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    EXPECT_EQ (size, length + 40) << "the XML text is " << length << " bytes";

    // The offsets below are computed from the stored length, so a length that disagrees with the
    // block must not be used to read from it.
    if (size != length + 40)
        return {};

    EXPECT_EQ (bytes[8 + length], 0) << "the processor's zero byte";
    EXPECT_EQ (juce::ByteOrder::littleEndianInt64 (bytes + 9 + length), 0) << "the wrapper's 64-bit zero";
    // Requires empty private data, so this function suits blocks the plug-in saved, not those from
    // hostBlockFor with private data. For 300 bytes of XML, the zero byte is at 308, the 64-bit
    // zero at 309, this size at 317 and the name from 325 to 339.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt64 (bytes + 17 + length), 0) << "the private data's size";
    EXPECT_EQ (std::memcmp (bytes + 25 + length, wrapperTrailerName, 15), 0);

    const auto text = juce::String::fromUTF8 (bytes + 8, static_cast<int> (length));
    // fromUTF8 stops at a zero byte, so a text cut short by one would come out smaller than the
    // stored length.
    EXPECT_EQ (static_cast<size_t> (text.getNumBytesAsUTF8()), length) << "no zero byte inside the text";
    return text;
}

// A block as the plug-in and its wrapper write one, around any XML; other programs may put private
// data into the trailer, or leave the trailer out.
juce::MemoryBlock hostBlockFor (const juce::XmlElement& xml, int privateDataSize = 0, bool withTrailer = true)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);

    if (withTrailer)
    {
        // The true makes the stream append after the processor's part instead of replacing it. The
        // trailer adds 31 bytes, or 131 with 100 bytes of private data.
        juce::MemoryOutputStream out (block, true);
        out.writeInt64 (0);

        // The filler is not zero, so it cannot be mistaken for the 64-bit zero in front of it.
        for (int i = 0; i < privateDataSize; ++i)
            out.writeByte (static_cast<char> (0xa5));

        out.writeInt64 (privateDataSize);
        out.write (wrapperTrailerName, 15);
        // Cuts the block to the bytes written, as the stream may have enlarged it further while
        // growing.
        out.flush();
    }

    return block;
}

// Every parameter away from its default, on its grid: the name the host shows, the identifier in the
// block, the normalised value the host sets and the value the block then holds.
struct ParameterCase
{
    const char* name;
    const char* id;
    float normalised;
    double value;
};

// Normalised and stored values describe the same setting: 4.75 / 24 of the output range from -12
// to 12 dB is -12 + 4.75 = -7.25.
const ParameterCase distinctValues[] {
    { "Drive", "drive", 0.725f, 72.5 },
    { "Warmth", "warmth", 0.9f, 90.0 },
    { "Wow & Flutter", "wowFlutter", 0.034f, 3.4 },
    { "Output", "outputDb", 4.75f / 24.0f, -7.25 },
    { "Character", "character", 1.0f, 1.0 },
    { "Auto Gain", "autoGain", 1.0f, 1.0 },
    { "Bypass", "bypass", 1.0f, 1.0 },
};

// A parameter that is not found is left out of the map, so callers notice it by comparing the
// size.
std::map<juce::String, float> normalisedValuesOf (ql::host::Vst3Plugin& plugin)
{
    std::map<juce::String, float> values;

    for (const auto& parameter : distinctValues)
        if (const auto index = plugin.findParameter (parameter.name); index >= 0)
            values[parameter.name] = plugin.getValue (index);

    return values;
}
} // namespace

TEST (StateBlockBundle, TheHostBlockIsTheProcessorBlockFollowedByTheWrapperTrailer)
{
    auto plugin = bundle_test::load();
    ASSERT_NE (plugin, nullptr);

    const auto block = plugin->getComponentState();
    const auto text = xmlTextOf (block);

    // The root tag closes without attributes, as a fresh instance has neither a preset name nor a
    // window scale to save.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>")) << text;
    EXPECT_TRUE (text.endsWith ("</PARAMETERS>")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("presetName"));
    EXPECT_FALSE (xml->hasAttribute ("uiScale"));

    juce::StringArray ids;

    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        ids.add (child->getStringAttribute ("id"));

    // The entries are in alphabetical order of identifier, not in the host's order, which begins
    // with Drive.
    EXPECT_EQ (ids, juce::StringArray ({ "autoGain", "bypass", "character", "drive", "outputDb", "warmth", "wowFlutter" }));
    // The block stores the parameter's own unit, 35.0, not the normalised 0.35.
    EXPECT_EQ (xml->getChildByAttribute ("id", "drive")->getDoubleAttribute ("value"), 35.0);
}

TEST (StateBlockBundle, EveryParameterThePresetNameAndTheWindowScaleSurviveAFreshInstance)
{
    // Quotes, ampersand and angle brackets have to be escaped in an XML attribute and come back
    // unchanged.
    const juce::String awkwardName { "Tape \"A\" & <B>" };

    auto source = bundle_test::load();
    ASSERT_NE (source, nullptr);

    for (const auto& parameter : distinctValues)
    {
        const auto index = source->findParameter (parameter.name);
        ASSERT_GE (index, 0) << parameter.name;
        source->setValue (index, parameter.normalised);
    }

    // The name and the scale come from the preset library and the editor; a host hands them back
    // in a block like this one.
    auto xml = juce::parseXML (xmlTextOf (source->getComponentState()));
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("presetName", awkwardName);
    xml->setAttribute ("uiScale", 1.25);
    // Loading into the same instance gives it the name and scale while the parameter values stay
    // as set above.
    source->setComponentState (hostBlockFor (*xml));

    const auto saved = source->getComponentState();
    const auto savedXml = juce::parseXML (xmlTextOf (saved));
    ASSERT_NE (savedXml, nullptr);
    EXPECT_EQ (savedXml->getStringAttribute ("presetName"), awkwardName);
    EXPECT_EQ (savedXml->getStringAttribute ("uiScale"), "1.25");

    for (const auto& parameter : distinctValues)
    {
        const auto* child = savedXml->getChildByAttribute ("id", parameter.id);
        ASSERT_NE (child, nullptr) << parameter.id;
        // The tolerance covers the way through a float normalised value.
        EXPECT_NEAR (child->getDoubleAttribute ("value"), parameter.value, 1.0e-4) << parameter.id;
    }

    auto target = bundle_test::load();
    ASSERT_NE (target, nullptr);
    target->setComponentState (saved);

    EXPECT_EQ (target->getComponentState(), saved);

    const auto expected = normalisedValuesOf (*source);
    const auto restored = normalisedValuesOf (*target);
    // Must hold before the loop, because at throws for a name that is absent.
    ASSERT_EQ (restored.size(), std::size (distinctValues));

    for (const auto& [name, value] : expected)
        EXPECT_NEAR (restored.at (name), value, 1.0e-6f) << name;
}

TEST (StateBlockBundle, PrivateDataInTheTrailerOrNoTrailerAtAllStillRestores)
{
    struct Case
    {
        const char* name;
        int privateDataSize;
        bool withTrailer;
    };

    for (const auto& framing : { Case { "100 bytes of private data", 100, true }, Case { "no trailer", 0, false } })
    {
        auto source = bundle_test::load();
        ASSERT_NE (source, nullptr);
        auto xml = juce::parseXML (xmlTextOf (source->getComponentState()));
        ASSERT_NE (xml, nullptr);
        // The default is 50, so 90 shows that the block was really applied.
        xml->getChildByAttribute ("id", "warmth")->setAttribute ("value", 90.0);
        xml->setAttribute ("presetName", framing.name);

        auto target = bundle_test::load();
        ASSERT_NE (target, nullptr);
        // With private data, the wrapper has to find the processor's part by the size stored near
        // the end; without a trailer, the whole block is the processor's part.
        target->setComponentState (hostBlockFor (*xml, framing.privateDataSize, framing.withTrailer));

        const auto restored = juce::parseXML (xmlTextOf (target->getComponentState()));
        ASSERT_NE (restored, nullptr) << framing.name;
        EXPECT_EQ (restored->getStringAttribute ("presetName"), framing.name);
        EXPECT_EQ (restored->getChildByAttribute ("id", "warmth")->getDoubleAttribute ("value"), 90.0) << framing.name;
        EXPECT_NEAR (target->getValue (target->findParameter ("Warmth")), 0.9f, 1.0e-6f) << framing.name;
    }
}
