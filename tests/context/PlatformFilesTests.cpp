// What the file overlay takes from the platform: which files a load may read, the documents folder it
// falls back to, and what JUCE's File makes of a typed absolute path (drive letters and UNC paths on
// Windows).

#include "ContextTestSupport.h"
#include "context/FileOverlay.h"
#include "context/PlatformFiles.h"

#include <gtest/gtest.h>

#include <vector>

#if JUCE_WINDOWS
#include "helpers/ShellFolders.h"
#else
#include <sys/stat.h>
#endif

namespace
{
using namespace orvanta::context;
using orvanta::context::testing::KitEditor;
using orvanta::context::testing::pumpMessages;
#if JUCE_WINDOWS
using quillon::test::shellFolder;
#endif

TEST (WindowsDeviceNames, AreRecognisedAsWindowsReadsThem)
{
    struct Case
    {
        const char* name;
        bool device;
    };

    // Only the part before the first dot counts, without regard to case or trailing spaces:
    // "nul.tar.gz" is read as "nul" and "Aux " as "aux". COM and LPT need exactly one digit after
    // them, so "COM", "COM10" and "LPTX" are ordinary names, and a device name inside a longer
    // word or phrase does not match.
    const Case cases[] = {
        { "CON", true },
        { "con", true },
        { "NUL.xml", true },
        { "nul.tar.gz", true },
        { "Aux ", true },
        { "PRN.", true },
        { "COM1", true },
        { "lpt9.xml", true },
        { "CONIN$", true },
        { "conout$.txt", true },
        { "COM", false },
        { "COM10", false },
        { "LPTX", false },
        { "CONSOLE.xml", false },
        { "Null.xml", false },
        { "My CON.xml", false },
        { "Warm.xml", false },
        { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isWindowsDeviceName (c.name), c.device) << c.name;
}

// Gives each test a new folder under the temp directory, so that files left by another run cannot
// change a result.
struct PlatformFiles : public ::testing::Test
{
    void SetUp() override
    {
        // This only picks an unused name; the folder exists once createDirectory has succeeded.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quillon-platform-files", {}, false);
        ASSERT_TRUE (root.createDirectory().wasOk());
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File root;
};

TEST_F (PlatformFiles, OnlyRegularFilesOnDiskCountAsReadable)
{
    const auto file = root.getChildFile ("Warm.xml");
    ASSERT_TRUE (file.replaceWithText ("<PARAMETERS/>"));
    // A folder with a file's extension shows that the answer comes from the disk and not from the
    // name.
    const auto folder = root.getChildFile ("Mixes.xml");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    EXPECT_TRUE (isRegularFile (file));
    EXPECT_FALSE (isRegularFile (folder));
    EXPECT_FALSE (isRegularFile (root.getChildFile ("Missing.xml")));

    std::vector<juce::File> notReadable;
#if JUCE_WINDOWS
    // Devices answer in every folder, and the device namespace holds pipes and whole drives.
    notReadable = { root.getChildFile ("NUL"), root.getChildFile ("CON.xml"), root.getChildFile ("com1.xml"), juce::File ("\\\\.\\pipe\\quillon-test"), juce::File ("\\\\.\\C:"), juce::File ("\\\\?\\NUL") };
#else
    // Opening a pipe for reading waits until something opens it for writing, so a load that
    // accepted one could hang. /dev/zero has no end, and a load would go on reading it.
    const auto pipe = root.getChildFile ("Pipe.xml");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    notReadable = { pipe, juce::File ("/dev/zero"), juce::File ("/dev/null") };
#endif

    for (const auto& f : notReadable)
        EXPECT_FALSE (isRegularFile (f)) << f.getFullPathName();
}

#if JUCE_WINDOWS
// The overlay over a kit editor, with a callback that records what it is handed.
struct WindowsFileOverlay : public PlatformFiles
{
    // Can be called repeatedly in one test; committed is not cleared here, so a test that counts
    // commits over several rounds clears it itself.
    void open (const juce::File& folder, bool saveMode)
    {
        overlay.open (editor.surface, "PRESET", folder, "*.xml", saveMode, [this] (const juce::File& file)
                      {
                          committed.push_back (file);
                          return juce::String(); });
    }

    // Acts like typing a path and pressing the button. JUCE delivers the text change as a posted
    // message, so messages are pumped before the click to let the overlay react to the text first.
    void commitText (const juce::String& text)
    {
        overlay.nameEditor.setText (text, true);
        pumpMessages();
        overlay.commitButton.onClick();
    }

    // The editor is declared before the overlay shown on its surface, so the overlay is destroyed
    // first.
    KitEditor editor;
    FileOverlay overlay;
    std::vector<juce::File> committed;
};

TEST_F (WindowsFileOverlay, AnEmptyStartFolderListsTheShellsDocumentsFolder)
{
    const auto documents = shellFolder (FOLDERID_Documents);
    // Were the lookup to fail with an empty File, the comparisons below would say nothing about
    // the fallback.
    ASSERT_NE (documents, juce::File());

    open (juce::File(), false);

    EXPECT_EQ (overlay.folder, documents);
    EXPECT_EQ (overlay.folderLabel.getText(), documents.getFullPathName());
}

TEST_F (WindowsFileOverlay, DriveLetterAndUncPathsAreTakenAsTheyStand)
{
    struct Case
    {
        juce::String typed;
        juce::String saved;
    };

    const auto inRoot = [this] (const char* path)
    { return root.getFullPathName() + "\\" + path; };

    // Forward slashes become backslashes, surrounding quotes are dropped, ".." is resolved and the
    // extension becomes .xml, replacing .txt where one was typed. "q:\Mixes\..\Warm" thus gives
    // "q:\Warm.xml", with the drive letter's case kept. A path without a drive or share is taken
    // from the open folder. The callback only records the file, so neither the drive nor the share
    // has to exist.
    const Case cases[] = {
        { "Q:\\Mixes\\Warm", "Q:\\Mixes\\Warm.xml" },
        { "Q:/Mixes/Warm.txt", "Q:\\Mixes\\Warm.xml" },
        { "q:\\Mixes\\..\\Warm", "q:\\Warm.xml" },
        { "\\\\studio\\presets\\Warm", "\\\\studio\\presets\\Warm.xml" },
        { "//studio/presets/Warm", "\\\\studio\\presets\\Warm.xml" },
        { "\"Q:\\My Mixes\\Warm\"", "Q:\\My Mixes\\Warm.xml" },
        { "Warm", inRoot ("Warm.xml") },
        { "sub\\Warm", inRoot ("sub\\Warm.xml") },
        { "sub/Warm", inRoot ("sub\\Warm.xml") },
    };

    for (const auto& c : cases)
    {
        // Each round starts from an empty record and a reopened overlay, so a path typed earlier
        // cannot affect the next.
        committed.clear();
        open (root, true);
        commitText (c.typed);

        // Stops the test if nothing was committed, since the next line reads the first element.
        ASSERT_EQ (committed.size(), 1u) << c.typed;
        EXPECT_EQ (committed[0].getFullPathName(), c.saved) << c.typed;
    }
}

TEST_F (WindowsFileOverlay, ATypedFolderPathWithForwardSlashesIsEntered)
{
    const auto folder = root.getChildFile ("Mixes");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    open (root, false);

    // A typed path that names an existing folder moves the listing there and hands nothing to the
    // callback.
    commitText (folder.getFullPathName().replaceCharacter ('\\', '/'));

    EXPECT_EQ (overlay.folder, folder);
    EXPECT_TRUE (committed.empty());
}

TEST_F (WindowsFileOverlay, UpAtADriveRootListsTheSameRootAgain)
{
    open (juce::File ("C:\\"), false);
    const auto atRoot = overlay.entries;
    // Two empty listings would compare equal and prove nothing.
    ASSERT_FALSE (atRoot.isEmpty());

    overlay.upButton.onClick();
    EXPECT_EQ (overlay.entries, atRoot);

    // The second press shows that the first left the overlay in a state from which going up still
    // works.
    overlay.upButton.onClick();
    EXPECT_EQ (overlay.entries, atRoot);
}

TEST_F (WindowsFileOverlay, ADeviceOrPipeIsNeverHandedToALoad)
{
    // The first two are looked up in the open folder, where Windows would answer with a device
    // although no such file exists; the third is a full path into the device namespace.
    for (const auto& typed : { juce::String ("NUL"), juce::String ("CON.xml"), juce::String ("\\\\.\\pipe\\quillon-test") })
    {
        open (root, false);
        commitText (typed);

        EXPECT_TRUE (committed.empty()) << typed;
        // The user gets the same message as for a missing file.
        EXPECT_EQ (overlay.statusLabel.getText(), "File not found. Select a file or check the path.") << typed;
    }
}
#endif
} // namespace
