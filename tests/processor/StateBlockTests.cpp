/*
 * Checks how a processor's saved state is written and read back. Most tests put distinctive values
 * into a processor, feed it a block through restore, and then compare parameters, the preset name
 * and root properties with what should have changed. Blocks come either from a real save through
 * stateOf or from makeBlock and treeText, which allow damaged frames and odd XML. Saved blocks are
 * taken apart by a small reader here that accepts no deviation from the frame, so the written
 * format is checked separately from the processor's more lenient loading.
 */
#include "StateTestSupport.h"

#include "processor/ParamIDs.h"
#include "processor/QuillonAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace state_test;

namespace
{
// The XML element of a processor block, after checking the frame byte by byte.
std::unique_ptr<juce::XmlElement> xmlOfBlock (const juce::MemoryBlock& block)
{
    // Reads the frame independently of the processor: 4 bytes of magic, 4 of length, the text,
    // then one zero byte. A null result means the frame or the XML is wrong, so callers assert on
    // it before using the element.
    const auto* bytes = static_cast<const char*> (block.getData());

    // Nine bytes are the frame with an empty text: 4 + 4 + 1. Testing the size first keeps the
    // magic comparison and the length read below within the data.
    if (block.getSize() < 9 || std::memcmp (bytes, "VC2!", 4) != 0)
        return {};

    const auto length = static_cast<size_t> (juce::ByteOrder::littleEndianInt (bytes + 4));

    // The size has to match exactly, and it is compared first so that the index of the last byte
    // is in range. A text of 100 bytes needs a block of 109, with the zero at index 108.
    if (block.getSize() != length + 9 || bytes[8 + length] != 0)
        return {};

    return juce::parseXML (juce::String::fromUTF8 (bytes + 8, static_cast<int> (length)));
}

// Returns the text without checking the frame, so the block must have at least nine bytes. The
// size is made signed before 9 is taken off: 109 bytes give 100 bytes of text.
juce::String blockText (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const char*> (block.getData());
    return juce::String::fromUTF8 (bytes + 8, static_cast<int> (block.getSize()) - 9);
}
} // namespace

TEST (StateBlock, FreshProcessorWritesSevenParametersAndNoRootProperties)
{
    QuillonAudioProcessor processor;
    const auto block = stateOf (processor);
    const auto xml = xmlOfBlock (block);

    ASSERT_NE (xml, nullptr);
    // One space and no line break between declaration and root pins the single-line form, which
    // treeText imitates.
    EXPECT_TRUE (blockText (block).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS"));
    EXPECT_FALSE (blockText (block).containsAnyOf ("\r\n"));
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    // Neither a window scale nor a preset name may appear until something has set one.
    EXPECT_EQ (xml->getNumAttributes(), 0);

    // The array comparison below is sensitive to order, so this fixes both the set of identifiers
    // and their alphabetical sequence in the saved text.
    const juce::StringArray expectedOrder { "autoGain", "bypass", "character", "drive", "outputDb", "warmth", "wowFlutter" };
    juce::StringArray ids;

    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeName (1), "value");
        ids.add (child->getStringAttribute ("id"));
    }

    EXPECT_EQ (ids, expectedOrder);
    EXPECT_EQ (xml->getChildByAttribute ("id", "drive")->getDoubleAttribute ("value"), 35.0);
}

TEST (StateBlock, RoundTripCarriesEveryParameterAndBothRootProperties)
{
    // Quotes, an ampersand and angle brackets have to be escaped inside an XML attribute, so a
    // name holding them shows whether writing and parsing undo each other.
    const juce::String awkwardName { "Tape \"A\" & <B>" };

    QuillonAudioProcessor source;
    setValues (source, distinctValues());
    source.presetManager.setCurrentPresetName (awkwardName);
    source.parameters.state.setProperty ("uiScale", 1.25, nullptr);

    const auto block = stateOf (source);
    const auto xml = xmlOfBlock (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getDoubleAttribute ("uiScale"), 1.25);

    QuillonAudioProcessor target;
    restore (target, block);

    expectValues (target, distinctValues());
    EXPECT_EQ (target.presetManager.getCurrentPresetName(), awkwardName);
    // Attributes come back from XML as text, hence the conversion to double before comparing.
    EXPECT_EQ (static_cast<double> (target.parameters.state.getProperty ("uiScale")), 1.25);
    // Saving the restored state must reproduce the same bytes. This also catches differences the
    // value checks miss, such as changed attribute order or number formatting.
    EXPECT_EQ (stateOf (target), block);
}

// One input for restore. With applies set, the block must replace the parameters and the preset
// name; otherwise both must stay as they were.
struct CraftedBlock
{
    const char* name;
    juce::MemoryBlock block;
    bool applies;
};

std::vector<CraftedBlock> craftedBlocks()
{
    const auto good = treeText ("PARAMETERS", defaultValues(), " presetName=\"Crafted\"");
    const auto goodLength = static_cast<int> (good.getNumBytesAsUTF8());
    // Half the text leaves the root element unclosed. It is framed twice below, once with its true
    // length and once with the full text's length.
    const auto truncated = good.substring (0, good.length() / 2);

    juce::MemoryBlock noise (512);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    juce::Random random (20261226);

    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = static_cast<char> (random.nextInt (256));

    juce::MemoryBlock noiseBehindMagic ("VC2!", 4);
    // The length agrees with the 400 bytes that follow, so magic and length look right and the
    // refusal has to come from the text itself.
    const int noiseLength = 400;
    noiseBehindMagic.append (&noiseLength, 4);
    noiseBehindMagic.append (noise.getData(), 400);

    // Text that is not UTF-8: a lead byte announcing more bytes than the frame holds, and a stray
    // byte inside an otherwise whole tree.
    const auto rawFrame = [] (const std::string& text)
    {
        juce::MemoryBlock block ("VC2!", 4);
        const auto length = static_cast<int> (text.size());
        block.append (&length, 4);
        block.append (text.data(), text.size());
        return block;
    };
    const auto cutCharacter = rawFrame ("<PARAMETERS presetName=\"Crafted\xf4");
    auto strayByte = makeBlock (good);
    // The text starts at offset 8. Everything before "Crafted" is ASCII, so the character index
    // equals the byte index, and the C of the name is overwritten.
    static_cast<char*> (strayByte.getData())[8 + good.indexOf ("Crafted")] = static_cast<char> (0xff);

    juce::MemoryBlock wrongMagic = makeBlock (good);
    static_cast<char*> (wrongMagic.getData())[3] = '?';

    juce::MemoryBlock eightBytes = makeBlock (good);
    // Magic and length remain, but no text and no closing zero.
    eightBytes.setSize (8);

    // The two oversized lengths belong together: with the whole text present the block applies,
    // with the text cut it does not. What decides is whether the available text parses, not
    // whether the length field is exact.
    return {
        { "the tag in lower case", makeBlock (treeText ("parameters", defaultValues(), " presetName=\"Crafted\"")), true },
        { "a length larger than the data, the text whole", makeBlock (good, goodLength + 1000), true },
        { "another tag", makeBlock (treeText ("SETTINGS", defaultValues(), " presetName=\"Crafted\"")), false },
        { "a tag that only starts like the right one", makeBlock (treeText ("PARAMETERSX", defaultValues())), false },
        { "length 0", makeBlock (good, 0), false },
        { "a negative length", makeBlock (good, -5), false },
        { "a length larger than the data, the text cut", makeBlock (truncated, goodLength), false },
        { "truncated XML", makeBlock (truncated), false },
        { "a text that is not XML", makeBlock ("just some words"), false },
        { "a character cut off at the end", cutCharacter, false },
        { "a byte that is not UTF-8", strayByte, false },
        { "random bytes", noise, false },
        { "random bytes behind the magic", noiseBehindMagic, false },
        { "a wrong magic", wrongMagic, false },
        { "eight bytes", eightBytes, false },
        { "nothing", {}, false },
    };
}

TEST (StateBlock, CraftedBlocksApplyOnlyWhenTheyHoldAParameterTree)
{
    for (const auto& crafted : craftedBlocks())
    {
        // A new processor for every block keeps one case's result from hiding the next one's.
        QuillonAudioProcessor processor;
        setValues (processor, distinctValues());
        processor.presetManager.setCurrentPresetName ("Before");

        restore (processor, crafted.block);

        if (crafted.applies)
        {
            // The applied trees carry the default values while the processor held the distinct
            // ones, so a block that was ignored fails here on every parameter.
            expectValues (processor, defaultValues(), crafted.name);
            EXPECT_EQ (processor.presetManager.getCurrentPresetName(), "Crafted") << crafted.name;
        }
        else
        {
            expectValues (processor, distinctValues(), crafted.name);
            EXPECT_EQ (processor.presetManager.getCurrentPresetName(), "Before") << crafted.name;
        }

        // Checked for applied and refused blocks alike: even the lower-case root must not rename
        // the live tree.
        EXPECT_EQ (processor.parameters.state.getType().toString(), "PARAMETERS") << crafted.name;
    }
}

TEST (StateBlock, NullDataIsIgnored)
{
    QuillonAudioProcessor processor;
    setValues (processor, distinctValues());
    processor.setStateInformation (nullptr, 0);
    expectValues (processor, distinctValues());
}

// With warmth left out of the block, the earlier 90 must survive while drive, which is present,
// moves from 72.5 to 35.
TEST (StateBlock, AParameterMissingFromTheBlockKeepsItsValueAndIsSavedWithIt)
{
    auto others = defaultValues();
    others.erase (ParamIDs::warmth);

    QuillonAudioProcessor processor;
    setValues (processor, distinctValues());
    restore (processor, makeBlock (treeText ("PARAMETERS", others)));

    EXPECT_FLOAT_EQ (valueOf (processor, ParamIDs::warmth), 90.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIDs::drive), 35.0f);

    // The value must reach the next save too, or the project forgets it on the next reopen.
    QuillonAudioProcessor reopened;
    restore (reopened, stateOf (processor));
    EXPECT_FLOAT_EQ (valueOf (reopened, ParamIDs::warmth), 90.0f);
}

// A present child without a value differs from a missing child: drive falls back to its default
// 35, while warmth, which has no child at all, stays at 90.
TEST (StateBlock, AChildWithoutValueGivesTheDefault)
{
    QuillonAudioProcessor processor;
    setValues (processor, distinctValues());
    restore (processor, makeBlock ("<PARAMETERS><PARAM id=\"drive\"/></PARAMETERS>"));

    EXPECT_FLOAT_EQ (valueOf (processor, ParamIDs::drive), 35.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIDs::warmth), 90.0f);
}

TEST (StateBlock, ANonFiniteValueKeepsTheCurrentValue)
{
    // The last two are finite as doubles but lie beyond the float range of about 3.4e38, so they
    // turn infinite only once narrowed. A check made on the double alone would let them through.
    for (const char* text : { "nan", "inf", "-inf", "1e300", "-1e300" })
    {
        QuillonAudioProcessor processor;
        setValues (processor, distinctValues());

        auto values = defaultValues();
        values.erase (ParamIDs::drive);
        values.erase (ParamIDs::outputDb);
        // Values holds floats, so the texts are spliced in before the closing tag. Both
        // identifiers were erased first, which avoids two children with the same id.
        const auto xmlText = treeText ("PARAMETERS", values).replace ("</PARAMETERS>", paramElement (ParamIDs::drive, text) + paramElement (ParamIDs::outputDb, text) + "</PARAMETERS>");
        restore (processor, makeBlock (xmlText));

        EXPECT_FLOAT_EQ (valueOf (processor, ParamIDs::drive), 72.5f) << text;
        EXPECT_FLOAT_EQ (valueOf (processor, ParamIDs::outputDb), -7.25f) << text;
        // Warmth still takes the block's 50: one bad value must not cause the rest to be refused.
        EXPECT_FLOAT_EQ (valueOf (processor, ParamIDs::warmth), 50.0f) << text;

        for (auto* parameter : processor.getParameters())
            EXPECT_TRUE (std::isfinite (parameter->getValue())) << text;

        // The live value could be right while the tree still held the bad text, so the next save
        // is inspected as well.
        const auto saved = xmlOfBlock (stateOf (processor));
        ASSERT_NE (saved, nullptr);
        EXPECT_FLOAT_EQ (static_cast<float> (saved->getChildByAttribute ("id", "drive")->getDoubleAttribute ("value")), 72.5f) << text;
    }
}

TEST (StateBlock, ANonFiniteWindowScaleIsDroppedAndAFiniteOneKept)
{
    QuillonAudioProcessor processor;
    processor.parameters.state.setProperty ("uiScale", 1.25, nullptr);

    // The leading space is needed because treeText puts the attributes directly behind the tag
    // name. The earlier 1.25 does not survive either: the property is gone, unlike a parameter,
    // which keeps its value.
    restore (processor, makeBlock (treeText ("PARAMETERS", defaultValues(), " uiScale=\"nan\"")));
    EXPECT_FALSE (processor.parameters.state.hasProperty ("uiScale"));

    restore (processor, makeBlock (treeText ("PARAMETERS", defaultValues(), " uiScale=\"1.5\"")));
    EXPECT_EQ (static_cast<double> (processor.parameters.state.getProperty ("uiScale")), 1.5);
}

// The root tag is matched without regard to case, but the incoming spelling must not be adopted,
// or the next save would carry it.
TEST (StateBlock, ALowerCaseTagDoesNotChangeTheTreeType)
{
    QuillonAudioProcessor processor;
    restore (processor, makeBlock (treeText ("parameters", distinctValues())));
    expectValues (processor, distinctValues());

    EXPECT_EQ (processor.parameters.state.getType().toString(), "PARAMETERS");
    const auto saved = xmlOfBlock (stateOf (processor));
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "PARAMETERS");
}

TEST (StateBlock, ForeignChildrenAndAttributesTravelOn)
{
    QuillonAudioProcessor processor;
    // Adds an attribute and a child that match no parameter. Both have to reach the next save, and
    // the child's own id and value must not disturb the real parameters.
    const auto xmlText = treeText ("PARAMETERS", distinctValues(), " futureSetting=\"7\"").replace ("</PARAMETERS>", "<EXTRA id=\"later\" value=\"3\"/></PARAMETERS>");
    restore (processor, makeBlock (xmlText));

    const auto saved = xmlOfBlock (stateOf (processor));
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("futureSetting"), "7");
    ASSERT_NE (saved->getChildByName ("EXTRA"), nullptr);
    EXPECT_EQ (saved->getChildByName ("EXTRA")->getStringAttribute ("id"), "later");
    expectValues (processor, distinctValues());
}
