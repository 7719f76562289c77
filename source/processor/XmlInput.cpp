#include "XmlInput.h"

#include <string_view>

#include <sys/stat.h>

namespace
{
// Markup that JUCE's parser mishandles and that our own files never hold:
// - a processing instruction ("<?...?>") inside the document element followed by text makes the
//   parser roll back in front of the instruction and loop forever;
// - a document type declaration ("<!DOCTYPE", "<!ENTITY") defines entities that expand into
//   markup, without limit.
// Comments and CDATA sections are fine anywhere, the XML declaration and other instructions
// before the document element too. Every "<" of the raw text is looked at, inside comments and
// CDATA sections as well: a quoted value or an instruction can hold "<!--" or "<![CDATA[", so where
// they end is not known short of parsing, and skipping them would hide from this scan what the
// parser goes on to read. Refusing markup that only stands inside a comment loses nothing of ours.
bool holdsMarkupTheParserMishandles (std::string_view text)
{
    // the document element begins at the first "<" that opens neither an instruction nor
    // "<!" markup, or later
    bool documentElementBegun = false;

    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] != '<')
            continue;

        const auto rest = text.substr (i);

        if (rest[1] == '!')
        {
            if (rest.compare (0, 4, "<!--") != 0 && rest.compare (0, 9, "<![CDATA[") != 0)
                return true;
        }
        else if (rest[1] == '?')
        {
            if (documentElementBegun)
                return true;
        }
        else
        {
            documentElementBegun = true;
        }
    }

    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> XmlInput::parseText (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max())
        return {};

    auto* text = static_cast<const char*> (data);

    // The frame's zero byte or a file's trailing zeros end the text, as they would for JUCE.
    const auto length = (int) strnlen (text, numBytes);
    if (length == 0 || ! juce::CharPointer_UTF8::isValidString (text, length)
        || holdsMarkupTheParserMishandles ({ text, (size_t) length }))
        return {};

    return juce::parseXML (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + length)));
}

std::unique_ptr<juce::XmlElement> XmlInput::parseBinaryFrame (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};

    return parseText (juce::addBytesToPointer (data, 8), (size_t) juce::jmin (sizeInBytes - 8, length));
}

std::unique_ptr<juce::XmlElement> XmlInput::parseFile (const juce::File& file)
{
    struct stat info
    {
    };
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode)
        || info.st_size <= 0 || info.st_size > maximumFileSize)
        return {};

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || (juce::int64) bytes.getSize() > maximumFileSize)
        return {};

    // A byte-order mark is no part of the text.
    auto* start = static_cast<const char*> (bytes.getData());
    auto size = bytes.getSize();
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (start))
    {
        start += 3;
        size -= 3;
    }

    return parseText (start, size);
}
