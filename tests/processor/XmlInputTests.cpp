// Outside XML (state blocks, preset files) is checked before JUCE's parser sees it.

#include "processor/XmlInput.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
// Hands over the full size of the string, so bytes behind an embedded zero are passed on too.
std::unique_ptr<juce::XmlElement> parse (const std::string& text)
{
    return XmlInput::parseText (text.data(), text.size());
}

// The what text is printed on failure, as the generated test names do not describe the input.
struct TextCase
{
    const char* what;
    std::string text;
    bool accepted;
};

// Holds CRLF line ends, a two-byte character and an escaped ampersand, so that the checks are
// shown to let ordinary content pass. The escape \xa4 ends by itself because the r after it is no
// hexadecimal digit; a letter from a to f there would be swallowed.
const std::string preset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                           "<PARAMETERS presetName=\"W\xc3\xa4rme &amp; Co\">\r\n"
                           "  <PARAM id=\"drive\" value=\"80.0\"/>\r\n"
                           "</PARAMETERS>\r\n";
} // namespace

class XmlInputText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P (XmlInputText, AcceptsWhatOurFilesHoldAndRefusesWhatTheParserMishandles)
{
    const auto& testCase = GetParam();
    auto xml = parse (testCase.text);
    // Looks only at whether an element came back, not at its content.
    EXPECT_EQ (xml != nullptr, testCase.accepted) << testCase.what;
}

// The first three cases must parse and the others must be refused. In the cases with a comment or
// CDATA opener inside quotes, that opener is plain attribute text. A scan that took it for a real
// one would skip ahead to the matching end and miss the instruction or document type declaration
// in between.
INSTANTIATE_TEST_SUITE_P (
    Cases,
    XmlInputText,
    ::testing::Values (
        TextCase { "a saved preset", preset, true },
        TextCase { "a comment and CDATA inside the element", "<A><!-- note --><![CDATA[<raw>]]><B/></A>", true },
        TextCase { "an instruction before the element", "<?xml version=\"1.0\"?><?app hint?><A/>", true },
        TextCase { "a broken multi-byte sequence at the end", "<A name=\"x\xf7\xf7\"/>", false },
        TextCase { "a lone continuation byte", "<A name=\"\x80\"/>", false },
        TextCase { "an instruction inside the element, then text (the parser loops forever)", "<A><?x?>text</A>", false },
        TextCase { "an instruction inside the element", "<A><B/><?x y?></A>", false },
        TextCase { "an instruction behind a comment opener in an attribute (the parser loops forever)", "<A b=\"<!--\"><?x?> t--></A>", false },
        TextCase { "an instruction behind a CDATA opener in an attribute (the parser loops forever)", "<A b=\"<![CDATA[\"><?x?> t]]></A>", false },
        TextCase { "the element behind a CDATA opener in the declaration, then an instruction in it",
                   "<?xml version=\"1.0\" encoding=\"<![CDATA[\"?><A><?x?> t</A>]]>",
                   false },
        TextCase { "a document type declaration behind a comment opener in the declaration",
                   "<?xml version=\"<!--\"?><!DOCTYPE A [<!ENTITY e \"x\">]><A>&e;</A>-->",
                   false },
        TextCase { "a document type declaration", "<!DOCTYPE A [<!ENTITY e \"<B/>\">]><A>&e;</A>", false },
        TextCase { "an entity declaration alone", "<A><!ENTITY e \"x\"></A>", false },
        TextCase { "empty text", "", false },
        TextCase { "not XML", "Quillon preset?", false }));

TEST (XmlInput, TheTextEndsAtItsFirstZeroByteAsInJucesFrame)
{
    // The explicit count of 13 is 4 for the element, 1 for the zero, 7 for the word and 1 for the
    // last byte. Without it the string would end at the zero. That last byte is not valid UTF-8,
    // so the test also shows that bytes behind the zero are not checked.
    const std::string text ("<A/>\0garbage\xf7", 13);
    auto xml = parse (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("A"));
}

TEST (XmlInput, UnwrapsJucesBinaryFrameWithItsLengthRules)
{
    juce::XmlElement element ("PARAMETERS");
    juce::MemoryBlock block;
    // JUCE builds the frame itself, so the reader is measured against the real format. The damaged
    // variants below are copies of this block, each with one thing changed.
    juce::AudioProcessor::copyXmlToBinary (element, block);

    auto xml = XmlInput::parseBinaryFrame (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMETERS"));

    auto* bytes = static_cast<juce::uint8*> (block.getData());
    // The data is still the valid block; just the stated size is cut to magic and length.
    EXPECT_EQ (XmlInput::parseBinaryFrame (bytes, 8), nullptr) << "8 bytes or fewer";

    auto wrongMagic = block;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    EXPECT_EQ (XmlInput::parseBinaryFrame (wrongMagic.getData(), (int) wrongMagic.getSize()), nullptr);

    auto zeroLength = block;
    // The length field sits at offset 4, behind the magic.
    std::memset (juce::addBytesToPointer (zeroLength.getData(), 4), 0, 4);
    EXPECT_EQ (XmlInput::parseBinaryFrame (zeroLength.getData(), (int) zeroLength.getSize()), nullptr);

    auto longLength = block;
    // The largest positive 32-bit signed value, so adding anything to it as an int would overflow.
    // The text behind it is whole, and the frame must still be read.
    const juce::uint32 huge = 0x7fffffff;
    std::memcpy (juce::addBytesToPointer (longLength.getData(), 4), &huge, 4);
    EXPECT_NE (XmlInput::parseBinaryFrame (longLength.getData(), (int) longLength.getSize()), nullptr)
        << "a length larger than the data is cut to the data";
}

TEST (XmlInput, ReadsOnlyRegularFilesOfASaneSize)
{
    // Picks a name not yet in use, so files left by another run cannot affect the result.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("xml-input", "");
    ASSERT_TRUE (folder.createDirectory());

    const auto good = folder.getChildFile ("good.xml");
    ASSERT_TRUE (good.replaceWithData (preset.data(), preset.size()));
    EXPECT_NE (XmlInput::parseFile (good), nullptr);

    const auto withMark = folder.getChildFile ("mark.xml");
    // The three bytes are the UTF-8 byte-order mark, placed directly before the XML declaration.
    const auto marked = "\xef\xbb\xbf" + preset;
    ASSERT_TRUE (withMark.replaceWithData (marked.data(), marked.size()));
    EXPECT_NE (XmlInput::parseFile (withMark), nullptr) << "a UTF-8 byte-order mark is no part of the text";

    EXPECT_EQ (XmlInput::parseFile (folder), nullptr) << "a folder";
    EXPECT_EQ (XmlInput::parseFile (folder.getChildFile ("missing.xml")), nullptr);
#if ! JUCE_WINDOWS
    // Devices and named pipes in the file system are Unix's own.
    EXPECT_EQ (XmlInput::parseFile (juce::File ("/dev/zero")), nullptr) << "a device";

    const auto fifo = folder.getChildFile ("fifo.xml");
    // Nobody opens this pipe for writing. A plain blocking open for reading would wait for a
    // writer and hang the test.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (XmlInput::parseFile (fifo), nullptr) << "a FIFO must not block the caller";
#endif

    // The content is a well-formed element filled with spaces, 7 bytes over the limit because of
    // its two tags. Its size is therefore the only reason to refuse it.
    const auto huge = folder.getChildFile ("huge.xml");
    {
        juce::FileOutputStream out (huge);
        ASSERT_TRUE (out.openedOk());
        out << "<A>";
        out.writeRepeatedByte (' ', (size_t) XmlInput::maximumFileSize);
        out << "</A>";
    }
    EXPECT_EQ (XmlInput::parseFile (huge), nullptr);

    folder.deleteRecursively();
}
