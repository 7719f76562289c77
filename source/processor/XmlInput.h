#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// XML that comes from outside (a host's state block, a preset file), parsed without trusting it.
//
// JUCE's XML parser trusts its text: it walks it with a UTF-8 pointer that skips as many bytes as a
// lead byte announces, so a broken multi-byte sequence near the end makes it read past the end of
// the string; a processing instruction inside the document element followed by text makes it loop
// forever; and a document type declaration lets entities expand without limit. Every outside text
// is therefore checked first (valid UTF-8, none of that markup, which our own files never hold);
// text that fails is refused like any other text that does not parse.
class XmlInput
{
public:
    // The document element of UTF-8 text, or null when the text is not valid UTF-8 or not XML.
    static std::unique_ptr<juce::XmlElement> parseText (const void* data, size_t numBytes);

    // JUCE's binary XML frame ("VC2!", a 32-bit length, the text, a zero byte), unwrapped as
    // juce::AudioProcessor::getXmlFromBinary does, with the same length rules.
    static std::unique_ptr<juce::XmlElement> parseBinaryFrame (const void* data, int sizeInBytes);

    // A file's document element. Only a regular file of at most maximumFileSize bytes is read, so
    // that a device or a huge file neither hangs nor exhausts the host.
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

    static constexpr juce::int64 maximumFileSize = 4 * 1024 * 1024;

private:
    XmlInput() = delete;
};
