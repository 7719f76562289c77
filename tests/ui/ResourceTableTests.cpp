/*
 * Checks the embedded resource table against the artwork table, the files on disk and a set of
 * names that must not resolve. parsePng reads the header fields and chunk names straight from the
 * bytes, and holdsOnlyImageChunks judges the chunk list, since a decoded image would not reveal
 * extra chunks. The remaining tests cover the table's size, its order, the naming rule that
 * resourceNameFor restates, and what a failed lookup returns. The arrays originalFilenames and
 * namedResourceList are read in parallel: one index means one resource in both.
 */
#include "ui/ArtworkTable.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
using ql::ui::testing::artworkTable;
using ql::ui::testing::finishPrefixes;
using ql::ui::testing::resourcesFolder;

struct PngHeader
{
    bool signatureOk = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    // Zero is a valid colour type and a valid interlace method in PNG, so -1 marks a header that
    // was never read and cannot pass for a real value.
    int colourType = -1;
    int interlace = -1;
    juce::StringArray chunks;
};

juce::uint32 readBigEndian (const juce::uint8* p)
{
    // Each byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by
    // 24 would not fit a signed int. The bytes 00 00 00 0D give 13.
    return (juce::uint32 (p[0]) << 24) | (juce::uint32 (p[1]) << 16) | (juce::uint32 (p[2]) << 8) | juce::uint32 (p[3]);
}

// Walks the PNG's chunk list, so that stray gamma or colour-profile chunks are seen.
PngHeader parsePng (const char* data, int size)
{
    static constexpr juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    PngHeader header;
    const auto* bytes = reinterpret_cast<const juce::uint8*> (data);

    // The size test comes first so that memcmp never reads past a shorter block. The header
    // returned here keeps its defaults, with signatureOk false and no chunks.
    if (size < 8 || std::memcmp (bytes, signature, 8) != 0)
        return header;

    header.signatureOk = true;

    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes plus
    // the data. An IHDR at 8 with length 13 puts the next chunk at 8 + 12 + 13 = 33. The walk
    // stops when fewer than 12 bytes remain; checksums are not compared.
    for (size_t pos = 8; pos + 12 <= size_t (size);)
    {
        const auto length = readBigEndian (bytes + pos);
        const juce::String type (reinterpret_cast<const char*> (bytes + pos + 4), 4);
        header.chunks.add (type);

        if (type == "IHDR" && length >= 13)
        {
            const auto* ihdr = bytes + pos + 8;
            header.width = int (readBigEndian (ihdr));
            header.height = int (readBigEndian (ihdr + 4));
            header.bitDepth = ihdr[8];
            header.colourType = ihdr[9];
            header.interlace = ihdr[12];
        }

        pos += 12 + size_t (length);
    }

    return header;
}

// IHDR, one or more IDAT, IEND: no gamma, colour-profile or text chunks.
bool holdsOnlyImageChunks (const juce::StringArray& chunks)
{
    // Three is the smallest valid count, one chunk of each kind. With the two ends settled here,
    // the loop has at least one chunk between them to check.
    if (chunks.size() < 3 || chunks[0] != "IHDR" || chunks[chunks.size() - 1] != "IEND")
        return false;

    for (int i = 1; i < chunks.size() - 1; ++i)
        if (chunks[i] != "IDAT")
            return false;

    return true;
}

juce::String resourceNameFor (const juce::String& fileName)
{
    // Hyphens are dropped, not turned into underscores, and letter case is kept.
    return fileName.replaceCharacter ('.', '_').removeCharacters ("-");
}

TEST (ResourceTable, EveryImageOfBothFinishesIsAPlainPngOfTheStatedSizeAndFormat)
{
    for (const auto* prefix : finishPrefixes)
    {
        for (const auto& entry : artworkTable)
        {
            // The table's names are already in resource form, with _png at the end, as they are
            // looked up without conversion.
            const auto name = juce::String (prefix) + entry.name;
            SCOPED_TRACE (name.toStdString());

            int size = -1;
            const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
            ASSERT_NE (data, nullptr);

            const auto png = parsePng (data, size);
            EXPECT_TRUE (png.signatureOk);
            EXPECT_EQ (png.width, entry.width);
            EXPECT_EQ (png.height, entry.height);
            EXPECT_EQ (png.bitDepth, 8);
            // In PNG, colour type 6 is RGB with alpha and 2 is RGB without, so a palette or
            // greyscale image fails even if it looks the same.
            EXPECT_EQ (png.colourType, entry.hasAlpha ? 6 : 2);
            EXPECT_EQ (png.interlace, 0);
            EXPECT_TRUE (holdsOnlyImageChunks (png.chunks)) << png.chunks.joinIntoString (" ");

            // Decoding is a separate check: the chunk walk reads only the header's fields and
            // would accept damaged pixel data.
            const auto image = juce::ImageFileFormat::loadFrom (data, size_t (size));
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), entry.width);
            EXPECT_EQ (image.getHeight(), entry.height);
            EXPECT_EQ (image.hasAlphaChannel(), entry.hasAlpha);
        }
    }
}

TEST (ResourceTable, HoldsTheThreeTypefacesTheNinetyEightImagesAndNothingElse)
{
    // Ninety-eight images are 49 entries in two finishes, which makes 3 + 98 = 101 resources. The
    // test above finds each entry, so an equal count leaves no room for extras.
    EXPECT_EQ (BinaryData::namedResourceListSize, 3 + 2 * int (artworkTable.size()));
}

TEST (ResourceTable, ListsTypefacesThenModernThenVintageImagesEachInByteOrder)
{
    std::vector<juce::String> files;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        files.emplace_back (BinaryData::originalFilenames[i]);

    // Guards the three fixed indexes below and the begin() + 3 used as the start of the images.
    ASSERT_GE (files.size(), 3u);
    // The typefaces are compared by position because Medium, Bold, Regular is not byte order.
    EXPECT_EQ (files[0], "SpaceGrotesk-Medium.ttf");
    EXPECT_EQ (files[1], "SpaceGrotesk-Bold.ttf");
    EXPECT_EQ (files[2], "SpaceGrotesk-Regular.ttf");

    // Splits the images at the first vintage name. If there were none, this would be end() and the
    // distance check would count all the images as modern.
    const auto firstVintage =
        std::find_if (files.begin() + 3, files.end(), [] (const juce::String& f)
                      { return f.startsWith ("vintage_"); });
    const auto byteOrder = [] (const juce::String& a, const juce::String& b)
    { return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0; };

    EXPECT_EQ (std::distance (files.begin() + 3, firstVintage), std::ptrdiff_t (artworkTable.size()));
    EXPECT_TRUE (std::is_sorted (files.begin() + 3, firstVintage, byteOrder));
    EXPECT_TRUE (std::is_sorted (firstVintage, files.end(), byteOrder));
    EXPECT_TRUE (std::all_of (firstVintage, files.end(), [] (const juce::String& f)
                              { return f.startsWith ("vintage_"); }));

    // The two orderings the naming makes easy to get wrong.
    const auto indexOf = [&] (const char* f)
    { return std::find (files.begin(), files.end(), f) - files.begin(); };
    // An underscore (0x5F) sorts before a lower-case c (0x63), though a sort that skips
    // punctuation could reverse the pair.
    EXPECT_LT (indexOf ("knob_pointer.png"), indexOf ("knobcap.png"));
    // Bytes are compared, not numbers: the 1 of 100 comes before the 7 of 75.
    EXPECT_LT (indexOf ("key_size100_up.png"), indexOf ("key_size75_up.png"));
}

TEST (ResourceTable, EveryNameIsItsFileNameWithTheDotAnUnderscoreAndNoHyphensAndGivesTheWholeFile)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String file (BinaryData::originalFilenames[i]);
        const juce::String name (BinaryData::namedResourceList[i]);
        SCOPED_TRACE (file.toStdString());

        EXPECT_EQ (name, resourceNameFor (file));

        const auto onDisk = resourcesFolder().getChildFile (file.endsWith (".ttf") ? "fonts" : "images").getChildFile (file);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (onDisk.loadFileAsData (bytes));

        int size = -1;
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        ASSERT_NE (data, nullptr);
        // The sizes must match before memcmp, which reads that many bytes from both blocks.
        ASSERT_EQ (size_t (size), bytes.getSize());
        EXPECT_EQ (std::memcmp (data, bytes.getData(), bytes.getSize()), 0);
    }

    EXPECT_EQ (resourceNameFor ("SpaceGrotesk-Medium.ttf"), "SpaceGroteskMedium_ttf");
}

TEST (ResourceTable, ThePlateBlockIsAPng)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("plate_png", size);
    ASSERT_NE (data, nullptr);
    EXPECT_TRUE (parsePng (data, size).signatureOk);
}

TEST (ResourceTable, TheTypefacesAreAlsoNamedBlocksWithTheirSizes)
{
    const std::tuple<const char*, const char*, int> blocks[] = {
        { "SpaceGroteskMedium_ttf", BinaryData::SpaceGroteskMedium_ttf, BinaryData::SpaceGroteskMedium_ttfSize },
        { "SpaceGroteskBold_ttf", BinaryData::SpaceGroteskBold_ttf, BinaryData::SpaceGroteskBold_ttfSize },
        { "SpaceGroteskRegular_ttf", BinaryData::SpaceGroteskRegular_ttf, BinaryData::SpaceGroteskRegular_ttfSize },
    };

    for (const auto& [name, block, blockSize] : blocks)
    {
        int size = 0;
        // Compares addresses, not contents: the lookup has to return the named block itself and
        // not a second copy.
        EXPECT_EQ (BinaryData::getNamedResource (name, size), block) << name;
        EXPECT_EQ (size, blockSize) << name;
    }
}

TEST (ResourceTable, NamesThatAreNotInTheTableGiveNullAndZero)
{
    const char* const absent[] = {
        "knobcap.png", // a file name, not a resource name
        "Knobcap_png", // wrong case
        "KNOB_POINTER_PNG",
        "spacegroteskmedium_ttf",
        "SpaceGrotesk-Medium.ttf",
        "knobcap", // no extension
        "knobcap_png ", // trailing space
        "",
        "key_prev_latched_png", // the program keys have no latched face
        "key_next_latched_png",
        "key_save_latched_png",
        "key_load_latched_png",
        "key_menu_latched_png",
        "vintage_key_prev_latched_png",
        "vintage_key_menu_latched_png",
        "context_png", // the kit's own table holds these
        "context_button_up_png",
    };

    for (const auto* name : absent)
    {
        SCOPED_TRACE (name);
        // Starts at a value that is not zero, so the check passes only if the lookup itself writes
        // 0 on failure.
        int size = 12345;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }

    int size = 12345;
    // A null name is treated as absent, with the same null result and zero size.
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}
} // namespace
