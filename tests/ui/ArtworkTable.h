/*
 * Gives the artwork tests their shared facts: which images a finish consists of, with size and
 * pixel format, and where the build and source folders lie. The table holds names without a finish
 * prefix, and combining it with the prefixes covers both finishes. The folder helpers build on
 * each other: the build folder is found by walking up from the running program, and its CMake
 * cache then leads to the resources.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The surface's images of one finish, as the resource table and the skins must hold them.
namespace ql::ui::testing
{
struct ArtworkEntry
{
    const char* name; // resource name without the finish prefix
    int width; // stored pixels: twice the design size
    int height;
    bool hasAlpha; // RGBA, else RGB
};

// The count is part of the type. Surplus entries do not compile, but a missing one would leave a
// zeroed entry with a null name at the end, so change the number together with the list. Every
// size is even, so halving to design size is exact: the plate's 2400 by 1600 becomes 1200 by 800.
// Plate and keys are opaque, while the knob, ring and LED images carry alpha.
inline constexpr std::array<ArtworkEntry, 49> artworkTable { {
    { "plate_png", 2400, 1600, false },
    { "knobcap_png", 288, 288, true },
    { "knob_pointer_png", 16, 272, true },
    { "ring_on_png", 456, 392, true },
    { "ring_off_png", 456, 392, true },
    { "led_autogain_png", 290, 256, true },
    { "led_autogain_down_png", 296, 232, true },
    { "led_size75_png", 202, 180, true },
    { "led_size75_down_png", 202, 180, true },
    { "led_size100_png", 232, 174, true },
    { "led_size100_down_png", 232, 176, true },
    { "led_size125_png", 232, 172, true },
    { "led_size125_down_png", 232, 172, true },
    { "led_size150_png", 236, 174, true },
    { "led_size150_down_png", 236, 174, true },
    { "key_prev_up_png", 124, 164, false },
    { "key_prev_down_png", 124, 164, false },
    { "key_next_up_png", 124, 164, false },
    { "key_next_down_png", 124, 164, false },
    { "key_save_up_png", 164, 140, false },
    { "key_save_down_png", 164, 140, false },
    { "key_load_up_png", 164, 142, false },
    { "key_load_down_png", 164, 142, false },
    { "key_menu_up_png", 172, 144, false },
    { "key_menu_down_png", 172, 144, false },
    { "key_autogain_up_png", 542, 142, false },
    { "key_autogain_latched_png", 542, 142, false },
    { "key_autogain_down_png", 542, 142, false },
    { "key_bypass_up_png", 556, 140, false },
    { "key_bypass_latched_png", 556, 140, false },
    { "key_bypass_down_png", 556, 140, false },
    { "key_modern_up_png", 628, 140, false },
    { "key_modern_latched_png", 628, 140, false },
    { "key_modern_down_png", 628, 140, false },
    { "key_vintage_up_png", 656, 140, false },
    { "key_vintage_latched_png", 656, 140, false },
    { "key_vintage_down_png", 656, 140, false },
    { "key_size75_up_png", 116, 94, false },
    { "key_size75_latched_png", 116, 94, false },
    { "key_size75_down_png", 116, 94, false },
    { "key_size100_up_png", 112, 98, false },
    { "key_size100_latched_png", 112, 98, false },
    { "key_size100_down_png", 112, 98, false },
    { "key_size125_up_png", 112, 98, false },
    { "key_size125_latched_png", 112, 98, false },
    { "key_size125_down_png", 112, 98, false },
    { "key_size150_up_png", 128, 98, false },
    { "key_size150_latched_png", 128, 98, false },
    { "key_size150_down_png", 128, 98, false },
} };

// Put in front of a table name: "knobcap_png" stays as it is for the first finish and becomes
// "vintage_knobcap_png" for the second.
inline constexpr std::array<const char*, 2> finishPrefixes { "", "vintage_" };

// The build folder that holds the running test program (the nearest folder with a CMake cache).
inline juce::File buildFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();

    // The root is its own parent, which ends the walk; the root itself is not searched.
    for (auto candidate = folder; candidate.getParentDirectory() != candidate; candidate = candidate.getParentDirectory())
        if (candidate.getChildFile ("CMakeCache.txt").existsAsFile())
            return candidate;

    // With no cache found, the program's own folder is returned, so callers still have a place to
    // write to.
    return folder;
}

// The repository's resources/ folder, as the build's CMake cache records the source tree.
inline juce::File resourcesFolder()
{
    juce::StringArray cache;
    // If there is no cache file the text is empty, no line matches, and the function ends with an
    // empty File.
    cache.addLines (buildFolder().getChildFile ("CMakeCache.txt").loadFileAsString());

    for (const auto& line : cache)
        if (line.startsWith ("CMAKE_HOME_DIRECTORY:"))
            return juce::File (line.fromFirstOccurrenceOf ("=", false, false).trim()).getChildFile ("resources");

    return {};
}
} // namespace ql::ui::testing
