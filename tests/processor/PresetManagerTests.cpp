/*
 * Drives the preset manager of a real processor against the per-user preset folder: listing,
 * saving, loading, refusing names and failing on disk errors. The fixture deletes the maker folder
 * around each test, so what a test finds there was put there by its own steps or by the processor
 * it built. Most tests set parameters or write files, move the live state away from them, act
 * once, and then compare parameter values, current name, list and folder contents. Failure tests
 * compare the same things to show that nothing moved.
 */
#include "StateTestSupport.h"

#include "processor/ParamIDs.h"
#include "processor/QuillonAudioProcessor.h"

#include <gtest/gtest.h>

#include <string>

#include "helpers/ShellFolders.h"

#if ! JUCE_WINDOWS
#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace state_test;

namespace
{
// The user's own folders as the platform gives them. On Linux the test program's HOME is a fresh
// temporary folder; on Windows the program runs in a Wine prefix of its own.
juce::File homeFolder()
{
#if JUCE_WINDOWS
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
#else
    return juce::File ("~");
#endif
}

// Where per-user settings live: ~/.config on Linux, the roaming application-data folder on Windows.
juce::File configFolder()
{
#if JUCE_WINDOWS
    return quillon::test::shellFolder (FOLDERID_RoamingAppData);
#else
    return homeFolder().getChildFile (".config");
#endif
}

juce::File presetFolder()
{
    return configFolder().getChildFile ("Orvanta Audio/Quillon/Presets");
}

juce::StringArray listedNames (const PresetManager& presets)
{
    // Names are kept in list order, so comparing this array checks the order of the presets as
    // well as their presence.
    juce::StringArray names;

    for (const auto& entry : presets.getPresets())
        names.add (entry.name);

    return names;
}

juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;

    // Folders are included and nothing is filtered out, so a temporary file left behind by a save
    // shows up in the comparison. Subfolders are not searched, and a missing folder gives an empty
    // array.
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());

    // The file system promises no order, so the names are sorted, with letter case counting,
    // before they are compared.
    names.sort (false);
    return names;
}

int indexOf (const PresetManager& presets, const juce::String& name)
{
    // The match is exact, including case and spaces, and gives -1 for a name that is not listed.
    return listedNames (presets).indexOf (name);
}

#if ! JUCE_WINDOWS
// Root may write into any folder; with the two permission overrides taken away from the effective set
// it is held to the folder's mode like everybody else. Restored on destruction.
class WithoutPermissionOverrides
{
public:
    WithoutPermissionOverrides()
    {
        if (capabilities (SYS_capget, saved))
        {
            // Version 3 of the interface splits each 64-bit set over two structures of 32 bits, so
            // the array needs both. The two overrides are numbers 1 and 2, which puts them in the
            // first half with the mask 2 | 4 = 6. The permitted set is left alone, which is what
            // lets the destructor raise them again.
            __user_cap_data_struct reduced[2] = { saved[0], saved[1] };
            reduced[0].effective &= ~(CAP_TO_MASK (CAP_DAC_OVERRIDE) | CAP_TO_MASK (CAP_DAC_READ_SEARCH));
            changed = capabilities (SYS_capset, reduced);
        }
    }

    ~WithoutPermissionOverrides()
    {
        // After a failed read or a refused change there is nothing to put back, and saved might
        // not hold the real sets.
        if (changed)
            capabilities (SYS_capset, saved);
    }

private:
    static bool capabilities (long call, __user_cap_data_struct* data)
    {
        // A process id of 0 means the calling thread, so other threads keep their own
        // capabilities.
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return ::syscall (call, &header, data) == 0;
    }

    __user_cap_data_struct saved[2] {};
    bool changed = false;
};

// A full disk, as far as this process is concerned: files cannot grow past a few bytes.
class WithTinyFileSizeLimit
{
public:
    WithTinyFileSizeLimit()
    {
        ::getrlimit (RLIMIT_FSIZE, &saved);
        // Writing past the limit raises this signal, which ends the process by default. Ignored,
        // it lets the write fail with an error that the save can report, so it has to be in place
        // before the limit drops.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = saved;
        // Lowering the soft limit alone keeps the hard limit as it was, so an ordinary process may
        // raise the soft one again. A preset cannot fit into 64 bytes: its XML declaration and
        // blank line alone take 42.
        limited.rlim_cur = 64;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~WithTinyFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &saved);
        // The handler comes back after the limit, so no write in between can meet the small limit
        // with the fatal default in force.
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit saved {};
    void (*previousHandler) (int) = nullptr;
};
#endif
} // namespace

class PresetLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Never let these tests near a real user's presets.
#if JUCE_WINDOWS
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("WINEPREFIX", {}).contains ("wine-prefixes"));
#else
        ASSERT_TRUE (homeFolder().getFileName().startsWith ("quillon-test-home-"));
#endif
        makerFolder().deleteRecursively();
    }

    void TearDown() override
    {
        // A test that stops early, such as the read-only one when it skips, can leave the folder
        // read-only, and its contents could then not be deleted.
        presetFolder().setReadOnly (false);
        makerFolder().deleteRecursively();
    }

    static juce::File makerFolder() { return configFolder().getChildFile ("Orvanta Audio"); }

    static void writeFile (const juce::File& file, const juce::String& text)
    {
        // Creating the parent lets a test place files before any processor has made the preset
        // folder.
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        // appendText adds to what is there, so an old file has to go first for the text to be the
        // whole content.
        file.deleteFile();
        ASSERT_TRUE (file.create());
        // The null line ending writes the text's own line breaks unchanged. A failed assertion
        // here ends this helper but not the calling test.
        ASSERT_TRUE (file.appendText (text, false, false, nullptr));
    }

    // Saves "Warm" with Warmth 90 and returns the file's text; then moves every parameter and the
    // current name away from what was saved.
    static juce::String saveWarmThenChangeEverything (QuillonAudioProcessor& processor)
    {
        setValue (processor, ParamIDs::warmth, 90.0f);
        EXPECT_TRUE (processor.presetManager.savePreset ("Warm"));
        setValues (processor, distinctValues());
        // distinctValues also holds 90 for Warmth, so without this step a file wrongly overwritten
        // by a later save would still show the saved Warmth.
        setValue (processor, ParamIDs::warmth, 10.0f);
        processor.presetManager.setCurrentPresetName ("Before");
        return presetFolder().getChildFile ("Warm.xml").loadFileAsString();
    }

    static void expectSavesFail (QuillonAudioProcessor& processor)
    {
        // One name already has a file and the other has none, so both replacing and creating are
        // tried.
        EXPECT_FALSE (processor.presetManager.savePreset ("Warm"));
        EXPECT_FALSE (processor.presetManager.savePreset ("Cold"));
    }

    static void expectWarmUntouched (QuillonAudioProcessor& processor, const juce::String& before)
    {
        // A file that cannot be read loads as empty text, and two empty texts would compare equal.
        // This makes sure that the first save really stored Warmth 90.
        EXPECT_TRUE (before.contains ("\"warmth\" value=\"90"));
        EXPECT_EQ (presetFolder().getChildFile ("Warm.xml").loadFileAsString(), before);
        // The complete folder listing rules out a Cold.xml as well as a partly written temporary
        // file.
        EXPECT_EQ (filesIn (presetFolder()), juce::StringArray ("Warm.xml"));
        EXPECT_EQ (processor.presetManager.getCurrentPresetName(), "Before");
        EXPECT_EQ (listedNames (processor.presetManager), juce::StringArray ({ "Init", "Warm" }));
    }
};

TEST_F (PresetLibrary, TheProcessorCreatesThePresetFolderUnderTheUsersConfigFolder)
{
    QuillonAudioProcessor processor;

    EXPECT_EQ (processor.presetManager.getPresetFolder(), presetFolder());
    EXPECT_TRUE (presetFolder().isDirectory());
    EXPECT_EQ (listedNames (processor.presetManager), juce::StringArray ("Init"));
    EXPECT_TRUE (processor.presetManager.getPresets()[0].isBuiltIn);
    // Init has no file behind it, so its entry carries an empty File.
    EXPECT_EQ (processor.presetManager.getPresets()[0].file, juce::File());
}

TEST_F (PresetLibrary, TheListHoldsInitThenTheFolderXmlFilesSortedByName)
{
    // Of these seven files three are listed. Two match the built-in name once trimmed and
    // lower-cased, and two do not end in .xml. The listed name keeps its outer spaces, and the
    // leading space sorts it ahead of the letters.
    for (const char* name : { "b.xml", "A.xml", "init.xml", " Init .xml", " My Tape .xml", "notes.txt", "c.xml.bak" })
        writeFile (presetFolder().getChildFile (name), treeText ("PARAMETERS", defaultValues()));

    // A folder with a matching extension must not be taken for a preset.
    presetFolder().getChildFile ("folder.xml").createDirectory();

    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;

    EXPECT_EQ (listedNames (presets), juce::StringArray ({ "Init", " My Tape ", "A", "b" }));
    EXPECT_EQ (presets.getPresets()[2].file, presetFolder().getChildFile ("A.xml"));
    EXPECT_FALSE (presets.getPresets()[2].isBuiltIn);

    int notified = 0;
    // The callback is set after construction, so the listing made there is not counted and one
    // rescan gives exactly 1.
    presets.onListChanged = [&notified]
    { ++notified; };
    presetFolder().getChildFile ("b.xml").deleteFile();
    presets.rescan();
    EXPECT_EQ (notified, 1);
    EXPECT_EQ (listedNames (presets), juce::StringArray ({ "Init", " My Tape ", "A" }));
}

TEST_F (PresetLibrary, SaveWritesTheTreeWithoutTheWindowScaleAndSelectsIt)
{
    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;
    setValues (processor, distinctValues());
    // The window scale lives as a property on the same tree as the parameters, so a save that
    // wrote the tree as it stands would carry it into the preset.
    processor.parameters.state.setProperty ("uiScale", 1.25, nullptr);

    // The outer spaces are trimmed before the name is used for the file, the stored attribute and
    // the current name.
    ASSERT_TRUE (presets.savePreset (" Warm "));

    const auto file = presetFolder().getChildFile ("Warm.xml");
    const auto text = file.loadFileAsString();
    // The text is checked before parsing because a parser would accept other line endings and a
    // missing declaration.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS"));

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Warm");
    EXPECT_FALSE (xml->hasAttribute ("uiScale"));
    EXPECT_EQ (xml->getChildByAttribute ("id", "warmth")->getDoubleAttribute ("value"), 90.0);

    EXPECT_EQ (presets.getCurrentPresetName(), "Warm");
    EXPECT_EQ (listedNames (presets), juce::StringArray ({ "Init", "Warm" }));
    EXPECT_EQ (presets.getCurrentPresetIndex(), 1);
    // The scale is left out of the written copy only; the live tree must still have it after the
    // save.
    EXPECT_EQ (static_cast<double> (processor.parameters.state.getProperty ("uiScale")), 1.25);

    // Saving again replaces the file; nothing else is left in the folder.
    setValue (processor, ParamIDs::warmth, 10.0f);
    ASSERT_TRUE (presets.savePreset ("Warm"));
    EXPECT_EQ (juce::parseXML (file)->getChildByAttribute ("id", "warmth")->getDoubleAttribute ("value"), 10.0);
    EXPECT_EQ (listedNames (presets), juce::StringArray ({ "Init", "Warm" }));
    EXPECT_EQ (filesIn (presetFolder()), juce::StringArray ("Warm.xml"));
}

TEST_F (PresetLibrary, UnsafeOrReservedNamesAreRefusedAndWriteNothing)
{
    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;
    presets.setCurrentPresetName ("Before");

    // The groups are names that are empty once trimmed, the built-in name in any case, names
    // starting with a dot, path separators of either platform, and control characters. Backslashes
    // are refused on Linux too, where a file name could hold them.
    juce::StringArray names { "", "   ", "Init", "INIT", " init ", ".", "..", ".hidden", "../Escape", "a/b", "/tmp/abs", "a\\b", "..\\x", "tab\there", "line\nbreak", "bell\a", "del\x7f" };
    // This control character lies above ASCII, so it is built from its code point.
    names.add (juce::String::charToString (0x85) + "next line");

    for (const auto& name : names)
        EXPECT_FALSE (presets.savePreset (name)) << name;

    EXPECT_EQ (filesIn (presetFolder()), juce::StringArray());
    // "../Escape" would land one level up, beside the preset folder, where a look into the preset
    // folder alone would miss it.
    EXPECT_EQ (filesIn (presetFolder().getParentDirectory()), juce::StringArray ("Presets"));
    EXPECT_FALSE (homeFolder().getChildFile ("Escape.xml").exists());
    EXPECT_EQ (presets.getCurrentPresetName(), "Before");
    EXPECT_EQ (listedNames (presets), juce::StringArray ("Init"));
}

TEST_F (PresetLibrary, UnusualButHarmlessNamesStayInsideTheFolder)
{
    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;

#if JUCE_WINDOWS
    // Windows file names cannot hold quotation marks or angle brackets.
    const auto* const markup = "Tape 'A' & B";
#else
    // Quotation marks, ampersand and angle brackets have a meaning in XML, so the name has to be
    // escaped in the file and come back unchanged when parsed.
    const auto* const markup = "Tape \"A\" & <B>";
#endif

    // A leading tilde must not be read as a home folder, and two dots inside a name are not a step
    // to the parent.
    for (const char* name : { "~root", markup, "Drift..Tape", "Wärme" })
        EXPECT_TRUE (presets.savePreset (juce::String::fromUTF8 (name))) << name;

    // This is the order filesIn gives, by character code: D, T, W and then the tilde, which comes
    // after the letters.
    const juce::StringArray expected { juce::String ("Drift..Tape.xml"), juce::String (markup) + ".xml", juce::String::fromUTF8 ("Wärme.xml"), juce::String ("~root.xml") };
    EXPECT_EQ (filesIn (presetFolder()), expected);
    const auto saved = juce::parseXML (presetFolder().getChildFile (juce::String (markup) + ".xml"));
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetName"), markup);
}

TEST_F (PresetLibrary, AnUntrimmedListedNameSavesUnderTheTrimmedName)
{
    writeFile (presetFolder().getChildFile (" My Tape .xml"), treeText ("PARAMETERS", defaultValues()));
    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;

    ASSERT_TRUE (presets.savePreset (" My Tape "));
    EXPECT_TRUE (presetFolder().getChildFile ("My Tape.xml").existsAsFile());
    EXPECT_EQ (presets.getCurrentPresetName(), "My Tape");
    // The file with the spaces is neither renamed nor removed, so saving adds a second entry.
    EXPECT_EQ (listedNames (presets), juce::StringArray ({ "Init", " My Tape ", "My Tape" }));
    // The current name matches the entry without spaces at 2, not the similar one at 1.
    EXPECT_EQ (presets.getCurrentPresetIndex(), 2);
}

TEST_F (PresetLibrary, LoadByIndexRestoresTheSavedValuesAndKeepsTheWindowScale)
{
    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;
    setValues (processor, distinctValues());
    ASSERT_TRUE (presets.savePreset ("Warm"));

    // Values, name and scale all move away from the saved state, so only a working load can bring
    // the first two back.
    setValues (processor, defaultValues());
    presets.setCurrentPresetName ("Elsewhere");
    processor.parameters.state.setProperty ("uiScale", 0.75, nullptr);

    int loaded = 0;
    presets.onPresetLoaded = [&loaded]
    { ++loaded; };

    // With the two entries Init and Warm the valid indices are 0 and 1, so -1 and 2 are the
    // nearest ones outside. Both must be ignored without a callback.
    presets.loadPreset (-1);
    presets.loadPreset (static_cast<int> (presets.getPresets().size()));
    EXPECT_EQ (loaded, 0);
    expectValues (processor, defaultValues(), "out of range");

    presets.loadPreset (indexOf (presets, "Warm"));
    EXPECT_EQ (loaded, 1);
    expectValues (processor, distinctValues(), "loaded");
    EXPECT_EQ (presets.getCurrentPresetName(), "Warm");
    EXPECT_EQ (presets.getCurrentPresetIndex(), 1);
    // The scale set after the save survives the load.
    EXPECT_EQ (static_cast<double> (processor.parameters.state.getProperty ("uiScale")), 0.75);
    EXPECT_EQ (processor.parameters.state.getType().toString(), "PARAMETERS");
}

TEST_F (PresetLibrary, ResetToInitGivesEveryDefaultAndLeavesTheWindowScale)
{
    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;
    setValues (processor, distinctValues());
    presets.setCurrentPresetName ("Warm");
    processor.parameters.state.setProperty ("uiScale", 1.5, nullptr);

    // Index 0 is the built-in entry, which takes its values from the parameter defaults rather
    // than from a file.
    presets.loadPreset (0);

    expectValues (processor, defaultValues());
    EXPECT_EQ (presets.getCurrentPresetName(), "Init");
    EXPECT_EQ (presets.getCurrentPresetIndex(), 0);
    EXPECT_EQ (static_cast<double> (processor.parameters.state.getProperty ("uiScale")), 1.5);
}

TEST_F (PresetLibrary, LoadFileTakesItsNameFromTheFileAndRepairsWhatItHolds)
{
    const auto file = homeFolder().getChildFile ("Somewhere else/Mine.xml");
    // The file has a foreign root tag, a different name inside, a scale, two of the parameters and
    // one value that is not a number, and still has to load.
    writeFile (file,
               "<?xml version=\"1.0\"?>\n<FOREIGN presetName=\"Other\" uiScale=\"1.5\">\n"
               "  <PARAM id=\"drive\" value=\"12.5\"/>\n  <PARAM id=\"outputDb\" value=\"nan\"/>\n</FOREIGN>\n");

    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;
    setValues (processor, distinctValues());

    presets.loadPresetFile (file);

    // Parameters that the file leaves out keep their present values, and so does the output level,
    // whose "nan" is refused. Only Drive moves, to 12.5.
    auto expected = distinctValues();
    expected[ParamIDs::drive] = 12.5f;
    expectValues (processor, expected);
    EXPECT_EQ (presets.getCurrentPresetName(), "Mine");
    // The file lies outside the preset folder, so its name is current without being in the list.
    EXPECT_EQ (presets.getCurrentPresetIndex(), -1);
    EXPECT_EQ (static_cast<double> (processor.parameters.state.getProperty ("uiScale")), 1.5) << "no scale had been chosen yet";

    // The tree keeps its own type, so the next host save is restored on the next reopen.
    EXPECT_EQ (processor.parameters.state.getType().toString(), "PARAMETERS");
    QuillonAudioProcessor reopened;
    restore (reopened, stateOf (processor));
    expectValues (reopened, expected, "reopened");
    EXPECT_EQ (reopened.presetManager.getCurrentPresetName(), "Mine");

    // Once a scale has been chosen, a file's scale no longer changes it.
    processor.parameters.state.setProperty ("uiScale", 1.0, nullptr);
    presets.loadPresetFile (file);
    EXPECT_EQ (static_cast<double> (processor.parameters.state.getProperty ("uiScale")), 1.0);
}

// Windows file names ignore letter case: "Warm.xml" and "WARM.xml" are one file there.
#if ! JUCE_WINDOWS
TEST_F (PresetLibrary, NamesThatDifferOnlyInCaseAreSeparatePresets)
{
    // Both files must exist side by side, so a different Drive value in each shows which one a
    // load really read.
    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;

    setValue (processor, ParamIDs::drive, 10.0f);
    ASSERT_TRUE (presets.savePreset ("Warm"));
    setValue (processor, ParamIDs::drive, 90.0f);
    ASSERT_TRUE (presets.savePreset ("WARM"));

    const auto names = listedNames (presets);
    ASSERT_EQ (names.size(), 3);
    EXPECT_TRUE (names.contains ("Warm", false) && names.contains ("WARM", false));

    // The false argument makes the search respect case; otherwise both lookups would find the same
    // entry.
    presets.loadPreset (names.indexOf ("Warm", false));
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIDs::drive), 10.0f);
    EXPECT_EQ (presets.getCurrentPresetIndex(), names.indexOf ("Warm", false));

    presets.loadPreset (names.indexOf ("WARM", false));
    EXPECT_FLOAT_EQ (valueOf (processor, ParamIDs::drive), 90.0f);
    EXPECT_EQ (presets.getCurrentPresetIndex(), names.indexOf ("WARM", false));

    // No entry is spelled this way, so a lookup that ignored case would wrongly find one.
    presets.setCurrentPresetName ("warm");
    EXPECT_EQ (presets.getCurrentPresetIndex(), -1);
}
#endif

TEST_F (PresetLibrary, AFileThatIsNotXmlIsSkippedByBothLoads)
{
    writeFile (presetFolder().getChildFile ("Broken.xml"), "this is not a preset <<<");
    writeFile (presetFolder().getChildFile ("Empty.xml"), "");
    // The byte 0xFF never occurs in valid UTF-8. The rest is well formed and would set Drive to 1,
    // so a load that let the bad byte pass would show in the values.
    const std::string notUtf8 = "<PARAMETERS><PARAM id=\"drive\" value=\"1\"/><X name=\"\xff\"/></PARAMETERS>";
    // The bytes are written raw because passing them through a juce::String would treat them as
    // text.
    ASSERT_TRUE (presetFolder().getChildFile ("NotUtf8.xml").replaceWithData (notUtf8.data(), notUtf8.size()));

    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;
    setValues (processor, distinctValues());
    presets.setCurrentPresetName ("Before");

    int loaded = 0;
    presets.onPresetLoaded = [&loaded]
    { ++loaded; };

    for (const auto& name : { "Broken", "Empty", "NotUtf8" })
    {
        presets.loadPreset (indexOf (presets, name));
        presets.loadPresetFile (presetFolder().getChildFile (juce::String (name) + ".xml"));
    }

    // A path with nothing behind it and a path to a folder must be ignored just like unreadable
    // content.
    presets.loadPresetFile (presetFolder().getChildFile ("Missing.xml"));
    presets.loadPresetFile (presetFolder());

    EXPECT_EQ (loaded, 0);
    expectValues (processor, distinctValues());
    EXPECT_EQ (presets.getCurrentPresetName(), "Before");
}

TEST_F (PresetLibrary, AFolderThatCannotBeCreatedLeavesInitAloneAndSavingFails)
{
    // A plain file with the maker folder's name keeps any folder below it from being created.
    writeFile (makerFolder(), "a file where the folder should be");

    QuillonAudioProcessor processor;
    auto& presets = processor.presetManager;

    EXPECT_FALSE (presetFolder().exists());
    EXPECT_EQ (listedNames (presets), juce::StringArray ("Init"));
    EXPECT_FALSE (presets.savePreset ("Warm"));
    // The failed save leaves the name a new processor starts with.
    EXPECT_EQ (presets.getCurrentPresetName(), "Init");
    EXPECT_EQ (listedNames (presets), juce::StringArray ("Init"));
}

TEST_F (PresetLibrary, AMissingFolderIsCreatedAgainWhenSaving)
{
    QuillonAudioProcessor processor;
    // The constructor has already made the folder, so it is removed afterwards to make the save
    // create it again.
    presetFolder().deleteRecursively();

    EXPECT_TRUE (processor.presetManager.savePreset ("Warm"));
    EXPECT_TRUE (presetFolder().getChildFile ("Warm.xml").existsAsFile());
}

// Unix folder modes and a per-process file size limit; Windows ignores a folder's read-only
// attribute and has no such limit.
#if ! JUCE_WINDOWS
TEST_F (PresetLibrary, AReadOnlyFolderFailsTheSaveAndKeepsTheExistingFile)
{
    QuillonAudioProcessor processor;
    const auto before = saveWarmThenChangeEverything (processor);

    presetFolder().setReadOnly (true);
    {
        // This object lasts for the inner block only, so the overrides are back before the folder
        // mode is restored and the results are checked.
        const WithoutPermissionOverrides asAnyUser;

        // Where the folder can still be written to, for example because the overrides could not be
        // dropped, the saves would succeed and the test would prove nothing.
        if (juce::File probe (presetFolder().getChildFile ("probe")); probe.create().wasOk())
        {
            probe.deleteFile();
            GTEST_SKIP() << "this process writes into read-only folders anyway";
        }

        expectSavesFail (processor);
    }
    presetFolder().setReadOnly (false);

    expectWarmUntouched (processor, before);
}

TEST_F (PresetLibrary, AFullDiskFailsTheSaveAndKeepsTheExistingFile)
{
    QuillonAudioProcessor processor;
    const auto before = saveWarmThenChangeEverything (processor);

    {
        // The limit covers the whole process, so it is kept to the two saves and lifted before the
        // checks.
        const WithTinyFileSizeLimit fullDisk;
        expectSavesFail (processor);
    }

    expectWarmUntouched (processor, before);
}
#endif

TEST_F (PresetLibrary, AFolderInTheWayOfThePresetFileFailsTheSave)
{
    QuillonAudioProcessor processor;
    // The folder is given a child because an empty one could be deleted or replaced by a plain
    // file operation.
    ASSERT_TRUE (presetFolder().getChildFile ("Warm.xml").getChildFile ("inside").createDirectory());

    EXPECT_FALSE (processor.presetManager.savePreset ("Warm"));
    EXPECT_TRUE (presetFolder().getChildFile ("Warm.xml").getChildFile ("inside").isDirectory());
    // The single name is the folder itself, so the failed save left no temporary file beside it.
    EXPECT_EQ (filesIn (presetFolder()), juce::StringArray ("Warm.xml"));
}
