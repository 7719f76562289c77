// The parts of saving presets that depend on the platform: which names the file system can store,
// where the preset folder lies, and how a preset's name is read from a file's path.

#include "SurfaceFixture.h"

#if JUCE_WINDOWS
#include "helpers/ShellFolders.h"
#endif

namespace quillon::test
{
namespace
{
    using PlatformPresets = EditorFixture;

#if JUCE_WINDOWS
    constexpr bool onWindows = true;
#else
    constexpr bool onWindows = false;
#endif

    TEST_F (PlatformPresets, NamesThatWindowsGivesAMeaningAreRefusedThereOnly)
    {
        struct Case
        {
            const char* name;
            bool storedOnWindows;
        };

        const Case cases[] = {
            { "Tape:Take 1", false }, // a stream of the file "Tape"
            { "Warm?", false },
            { "Mix*", false },
            { "A<B", false },
            { "A>B", false },
            { "A|B", false },
            { "Say \"Hi\"", false },
            { "CON", false },
            { "nul", false },
            { "COM1", false },
            { "Lpt3", false },
            { "aux.v2", false },
            { "Console", true },
            { "COM10", true },
            { "Warm #2", true },
            { "Tape; Take 1", true },
            { "Mix 1.5", true },
        };

        juce::StringArray stored;

        for (const auto& c : cases)
        {
            const auto expected = onWindows ? c.storedOnWindows : true;
            EXPECT_EQ (processor->presetManager.savePreset (c.name), expected) << c.name;

            if (expected)
                stored.add (juce::String (c.name) + ".xml");
        }

        // Nothing but the stored names reached the folder (a device would not show in it).
        juce::StringArray written;

        for (const auto& file : presetFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            written.add (file.getFileName());

        stored.sort (false);
        written.sort (false);
        EXPECT_EQ (written, stored);
    }

    TEST_F (PlatformPresets, ANameComesFromTheLastPathComponentUpToItsLastDot)
    {
        const auto folder = presetFolder().getFullPathName();
        const auto separator = juce::File::getSeparatorString();

        struct Case
        {
            juce::String path;
            juce::String name;
        };

        std::vector<Case> cases {
            { folder + separator + "My Tape.v2.xml", "My Tape.v2" },
            { folder + separator + "Take 10", "Take 10" },
        };

        if (onWindows)
        {
            // A path typed with forward slashes, and the folder spelled in other letters: both name
            // the preset folder on Windows.
            cases.push_back ({ folder.replaceCharacter ('\\', '/') + "/Slashed.xml", "Slashed" });
            cases.push_back ({ folder.toUpperCase() + "\\Upper.xml", "Upper" });
        }

        for (const auto& c : cases)
        {
            EXPECT_EQ (surface().saveProgramToFile (juce::File (c.path)), juce::String()) << c.path;
            EXPECT_EQ (processor->presetManager.getCurrentPresetName(), c.name) << c.path;
            EXPECT_TRUE (presetFolder().getChildFile (c.name + ".xml").existsAsFile()) << c.path;
        }
    }

#if JUCE_WINDOWS
    TEST_F (PlatformPresets, TheFolderIsInTheShellsRoamingApplicationDataFolder)
    {
        const auto roaming = shellFolder (FOLDERID_RoamingAppData);
        ASSERT_NE (roaming, juce::File());

        const auto expected = roaming.getChildFile ("Orvanta Audio").getChildFile ("Quillon").getChildFile ("Presets");

        QuillonAudioProcessor fresh;
        EXPECT_EQ (fresh.presetManager.getPresetFolder(), expected);
        EXPECT_TRUE (expected.isDirectory());
    }

    TEST_F (PlatformPresets, NamesThatDifferOnlyInCaseAreOnePresetOnWindows)
    {
        // Windows' file names ignore letter case: the second save replaces the first one's file.
        auto& presets = processor->presetManager;

        setFromHost ("drive", 10.0f);
        ASSERT_TRUE (presets.savePreset ("Warm"));
        setFromHost ("drive", 90.0f);
        ASSERT_TRUE (presets.savePreset ("WARM"));

        ASSERT_EQ (presets.getPresets().size(), 2u);
        EXPECT_TRUE (presets.getPresets()[1].name.equalsIgnoreCase ("Warm"));

        setFromHost ("drive", 50.0f);
        presets.loadPreset (1);
        EXPECT_FLOAT_EQ (raw ("drive"), 90.0f);
    }
#endif
} // namespace
} // namespace quillon::test
