/*
 * Walks the chunks of a PNG byte stream and lets each caller choose what to collect. One walker
 * checks the signature, the chunk lengths and the closing IEND; listing and filtering both hand it
 * a lambda, and the encoder passes JUCE's output through the filter.
 */
#include "PngEncoding.h"

namespace ql::artgen
{
namespace
{
    const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    // The visitor runs before the stream is known to be whole, so a caller must drop what it
    // gathered when this returns false. Chunk checksums are not compared.
    template <typename Visit>
    bool forEachChunk (const juce::MemoryBlock& png, Visit&& visit)
    {
        auto* bytes = static_cast<const juce::uint8*> (png.getData());
        auto size = png.getSize();

        if (size < sizeof (signature) || memcmp (bytes, signature, sizeof (signature)) != 0)
            return false;

        size_t pos = sizeof (signature);

        while (pos + 12 <= size)
        {
            auto length = juce::ByteOrder::bigEndianInt (bytes + pos);

            // Length, type and checksum take 12 bytes around the data. The loop condition keeps
            // this subtraction from wrapping. An IHDR with 13 data bytes at offset 8 moves pos to
            // 33.
            if ((size_t) length > size - pos - 12)
                return false;

            juce::String type (reinterpret_cast<const char*> (bytes + pos + 4), 4);
            visit (type, bytes + pos, (size_t) length + 12);
            pos += (size_t) length + 12;

            // Bytes after IEND make the whole stream invalid.
            if (type == "IEND")
                return pos == size;
        }

        return false;
    }
} // namespace

juce::StringArray listPngChunks (const juce::MemoryBlock& png)
{
    juce::StringArray types;

    if (! forEachChunk (png, [&] (const juce::String& type, const juce::uint8*, size_t)
                        { types.add (type); }))
        return {};

    return types;
}

juce::MemoryBlock keepCoreChunks (const juce::MemoryBlock& png)
{
    juce::MemoryOutputStream out;
    out.write (signature, sizeof (signature));

    auto ok = forEachChunk (png, [&] (const juce::String& type, const juce::uint8* chunk, size_t length)
                            {
        if (type == "IHDR" || type == "IDAT" || type == "IEND")
            out.write (chunk, length); });

    if (! ok)
        return {};

    return out.getMemoryBlock();
}

juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat png;

    if (! png.writeImageToStream (image, out))
        return {};

    return keepCoreChunks (out.getMemoryBlock());
}
} // namespace ql::artgen
