/*
 * Drives one FileOverlay over a KitEditor's surface against real files in a fresh folder, and
 * checks which file reaches the commit callback and what the status, button caption and listing
 * show afterwards. The fixture's callback stores the file it is given and answers with a settable
 * reply: an empty one lets the overlay close, any other text keeps it open and is shown. Text and
 * Return take effect through posted messages, so the helpers for them run the message loop before
 * a test looks at the result. Rows are checked by comparing pixels with text the tests draw
 * themselves. The last fixture sends keys through a real window while holding the display lock.
 */
#include "ContextTestSupport.h"
#include "context/FileOverlay.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
using orvanta::context::FileOverlay;
using orvanta::context::testing::KitEditor;
using orvanta::context::testing::pumpMessages;

// Copies of the overlay's status texts, compared whole, so a change of wording there has to be
// made here too.
const juce::String listingHint = "Double-click a folder to open it, or paste a full file path below.";
const juce::String emptyListing = "No matching files in this folder. Paste a file path or use UP to browse.";
const juce::String nothingEntered = "Enter a name or select a file first.";
const juce::String fileNotFound = "File not found. Select a file or check the path.";
const juce::String alreadyExists = "This file already exists. Click OVERWRITE to replace it.";

struct FileOverlayTest : public ::testing::Test
{
    // The default gives the kit look-and-feel; a derived fixture passes false to run the overlay
    // without it.
    explicit FileOverlayTest (bool withKitLookAndFeel = true)
        : editor (withKitLookAndFeel) {}

    void SetUp() override
    {
        // Under the test program's own home folder: test programs run side by side.
        root = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                   .getNonexistentChildFile ("kit-file-overlay", {}, false);
        // A fatal failure in SetUp keeps the test body from running, so no test works in a folder
        // that could not be made.
        ASSERT_TRUE (root.createDirectory().wasOk());
    }

    void TearDown() override
    {
        // Lets messages still queued by the overlay run while it and its editor exist, before the
        // files go.
        pumpMessages();
        root.deleteRecursively();
    }

    // The lambda reads reply when it is called, not when it is made, so a test can open the
    // overlay first and choose the answer later.
    FileOverlay::CommitCallback recorder()
    {
        return [this] (const juce::File& file)
        {
            committed.push_back (file);
            return reply;
        };
    }

    void openLoad (const juce::File& folder, const juce::String& wildcard = "*.xml")
    {
        overlay.open (editor.surface, "LOAD PRESET", folder, wildcard, false, recorder());
    }

    void openSave (const juce::File& folder, const juce::String& wildcard = "*.xml")
    {
        overlay.open (editor.surface, "SAVE PRESET", folder, wildcard, true, recorder());
    }

    // Creates the folders on the way as well, so "Sub/Inner.xml" needs no call to makeFolder
    // first. The content is the same in each file; the tests tell files apart by path.
    juce::File make (const juce::String& relativePath)
    {
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<PARAMETERS/>");
        return file;
    }

    juce::File makeFolder (const juce::String& relativePath)
    {
        const auto folder = root.getChildFile (relativePath);
        folder.createDirectory();
        return folder;
    }

    // Typing goes through the field's own notification, which the field posts.
    void type (const juce::String& text)
    {
        overlay.nameEditor.setText (text, true);
        pumpMessages();
    }

    void pressReturn()
    {
        // Handing the key straight to the field needs no keyboard focus, so this works without a
        // window on the desktop. The field posts its Return notification, hence the pump.
        overlay.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages();
    }

    // Calls the button's handler directly, so the commit has run by the time this returns and no
    // messages need pumping.
    void clickCommit() { overlay.commitButton.onClick(); }

    // Goes to the list's model and past its mouse handling, so the double click does not select
    // the row first, as a real one would. A test that depends on the selection has to call
    // selectRow itself.
    void doubleClickRow (int row)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (source, {}, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &overlay.fileList, &overlay.fileList, now, {}, now, 2, false);
        overlay.fileList.getModel()->listBoxItemDoubleClicked (row, event);
    }

    // Gives file names with their extensions, as held in the entries; the painted rows leave the
    // extension out.
    juce::StringArray listedNames() const
    {
        juce::StringArray names;
        for (const auto& entry : overlay.entries)
            names.add (entry.getFileName());
        return names;
    }

    // The caller got exactly this file, once, and the overlay closed.
    void expectCommittedAndClosed (const juce::File& file)
    {
        // A fatal check, because the next line reads the first element and would run off an empty
        // vector.
        ASSERT_EQ (committed.size(), 1u);
        EXPECT_EQ (committed[0], file);
        EXPECT_FALSE (overlay.isVisible());
    }

    juce::String status() const { return overlay.statusLabel.getText(); }
    juce::String caption() const { return overlay.commitButton.getButtonText(); }

    juce::File root;
    KitEditor editor;
    // Declared after the editor and so destroyed before it: the overlay leaves its parent while
    // that parent still exists.
    FileOverlay overlay;
    std::vector<juce::File> committed;
    juce::String reply;
};

//==============================================================================
TEST (FileOverlayConstruction, StartsHiddenAndEmpty)
{
    FileOverlay overlay;

    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.getWantsKeyboardFocus());
    EXPECT_EQ (overlay.getComponentID(), "contextFiles");
    EXPECT_EQ (overlay.nameEditor.getComponentID(), "contextFileName");
    EXPECT_EQ (overlay.commitButton.getComponentID(), "contextFileCommit");
    EXPECT_EQ (overlay.closeButton.getComponentID(), "contextFileClose");
    EXPECT_EQ (overlay.fileList.getName(), "Files");
    EXPECT_EQ (overlay.fileList.getRowHeight(), 36);
    EXPECT_EQ (overlay.closeButton.getButtonText(), "CLOSE");
    EXPECT_EQ (overlay.upButton.getButtonText(), "UP");
    EXPECT_FALSE (overlay.saveMode);
    EXPECT_FALSE (overlay.overwriteArmed);
    EXPECT_TRUE (overlay.entries.isEmpty());
    EXPECT_FALSE (overlay.onCommit);

    // Child order is also paint order, back to front. A child that is not there comes back as null
    // and fails the comparison instead of crashing.
    const juce::Component* order[] = { &overlay.fileList, &overlay.nameEditor, &overlay.statusLabel, &overlay.folderLabel, &overlay.commitButton, &overlay.closeButton, &overlay.upButton };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (overlay.getChildComponent (i), order[i]) << i;
}

TEST_F (FileOverlayTest, CoversTheSurfaceWithItsLayout)
{
    openLoad (root);

    EXPECT_TRUE (overlay.isVisible());
    // The overlay becomes a sibling of the surface it was given, not its child, and takes over the
    // surface's bounds.
    EXPECT_EQ (overlay.getParentComponent(), &editor);
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));
    // The panel is centred: (1200 - 640) / 2 = 280 across and (800 - 620) / 2 = 90 down. The
    // bounds below are in the overlay's coordinates, so the list at x 320 sits 40 inside the panel
    // and its width of 560 leaves 40 on the right.
    EXPECT_EQ (overlay.getPanelArea(), juce::Rectangle<int> (280, 90, 640, 620));
    EXPECT_EQ (overlay.folderLabel.getBounds(), juce::Rectangle<int> (320, 168, 444, 44));
    EXPECT_EQ (overlay.upButton.getBounds(), juce::Rectangle<int> (780, 162, 108, 48));
    EXPECT_EQ (overlay.fileList.getBounds(), juce::Rectangle<int> (320, 218, 560, 220));
    EXPECT_EQ (overlay.nameEditor.getBounds(), juce::Rectangle<int> (320, 484, 560, 40));
    EXPECT_EQ (overlay.statusLabel.getBounds(), juce::Rectangle<int> (320, 538, 560, 68));
    EXPECT_EQ (overlay.closeButton.getBounds(), juce::Rectangle<int> (312, 624, 152, 56));
    EXPECT_EQ (overlay.commitButton.getBounds(), juce::Rectangle<int> (640, 624, 248, 56));
    EXPECT_EQ (caption(), "LOAD");
    EXPECT_EQ (overlay.nameEditor.getTextToShowWhenEmpty(), "Select a file or paste a full path");
    EXPECT_EQ (overlay.folderLabel.getText(), root.getFullPathName());

    // Opening again without closing first must switch the mode completely, caption and field hint
    // included.
    openSave (root);
    EXPECT_EQ (caption(), "SAVE PRESET");
    EXPECT_EQ (overlay.nameEditor.getTextToShowWhenEmpty(), "Preset name");
}

TEST_F (FileOverlayTest, ListsFoldersFirstThenMatchingFilesInNaturalOrder)
{
    // The names are picked for the sorting and filtering rules: "Take 2" has to come before "Take
    // 10" although '1' sorts before '2', "alpha" before "Beta" regardless of case, the dot file is
    // listed, and notes.txt is filtered out.
    for (auto name : { "Take 10.xml", "Take 2.xml", "Beta.xml", "alpha.xml", "notes.txt", ".hidden.xml" })
        make (name);
    makeFolder ("b");
    makeFolder ("A dir");

    openLoad (root);

    EXPECT_EQ (listedNames(),
               juce::StringArray ({ "A dir", "b", ".hidden.xml", "alpha.xml", "Beta.xml", "Take 2.xml", "Take 10.xml" }));
    EXPECT_EQ (status(), listingHint);
}

TEST_F (FileOverlayTest, SeveralPatternsAreAllListed)
{
    make ("a.xml");
    make ("b.txt");
    make ("c.wav");

    // A semicolon separates patterns, and matching any one of them is enough to be listed.
    openLoad (root, "*.xml;*.txt");
    EXPECT_EQ (listedNames(), juce::StringArray ({ "a.xml", "b.txt" }));
}

TEST_F (FileOverlayTest, StatusTellsAnEmptyListingFromOneWithFolders)
{
    make ("notes.txt");
    openLoad (root);
    EXPECT_TRUE (overlay.entries.isEmpty());
    EXPECT_EQ (status(), emptyListing);

    // One folder is enough to change the text, since it gives the user something to open even when
    // no file matches.
    makeFolder ("Sub");
    openLoad (root);
    EXPECT_EQ (status(), listingHint);
}

TEST_F (FileOverlayTest, MissingFolderIsCreatedForSavingButNotForLoading)
{
    // Three levels are absent here, so saving has to create the parents as well. Loading must
    // leave the disk untouched, since looking for a file is no reason to make a folder.
    const auto missing = root.getChildFile ("deep/er/Presets");

    openLoad (missing);
    EXPECT_FALSE (missing.exists());
    EXPECT_TRUE (overlay.entries.isEmpty());
    EXPECT_EQ (status(), emptyListing);

    openSave (missing);
    EXPECT_TRUE (missing.isDirectory());
    EXPECT_EQ (status(), emptyListing);
}

TEST_F (FileOverlayTest, EmptyStartFolderMeansTheDocumentsFolder)
{
    // A default juce::File has an empty path and names no folder, so a starting point has to be
    // substituted.
    openLoad (juce::File());
    EXPECT_EQ (overlay.folder, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
}

TEST_F (FileOverlayTest, SelectingAFileRowCopiesItsNameAndAFolderRowDoesNot)
{
    make ("Warm.xml");
    makeFolder ("Mix 1.5");
    openLoad (root);
    ASSERT_EQ (listedNames(), juce::StringArray ({ "Mix 1.5", "Warm.xml" }));

    // The marker text shows whether a selection touched the field: the folder in row 0 leaves it
    // alone, the file in row 1 replaces it.
    type ("typed");
    overlay.fileList.selectRow (0);
    EXPECT_EQ (overlay.nameEditor.getText(), "typed");

    overlay.fileList.selectRow (1);
    EXPECT_EQ (overlay.nameEditor.getText(), "Warm.xml");
}

TEST_F (FileOverlayTest, DoubleClickEntersAFolder)
{
    const auto sub = makeFolder ("Sub");
    make ("Sub/Inner.xml");
    openLoad (root);

    doubleClickRow (0);
    EXPECT_EQ (overlay.folder, sub);
    EXPECT_EQ (listedNames(), juce::StringArray ({ "Inner.xml" }));
    // Entering a folder is navigation only, so the callback must not have been called.
    EXPECT_TRUE (committed.empty());
}

TEST_F (FileOverlayTest, DoubleClickLoadsTheRowsFileWhateverTheFieldHolds)
{
    const auto warm = make ("Warm.xml");
    make ("Other.xml");
    openLoad (root);
    ASSERT_EQ (listedNames(), juce::StringArray ({ "Other.xml", "Warm.xml" }));

    // The row is selected first, then the field edited: a second click on a selected row
    // changes no selection, so the field keeps the typed name.
    overlay.fileList.selectRow (1);
    type ("Other.xml");
    doubleClickRow (1);

    expectCommittedAndClosed (warm);
}

// A double click is a shortcut for loading only. In save mode the row's file exists already, and
// committing it here would skip the overwrite question.
TEST_F (FileOverlayTest, DoubleClickOnAFileInSaveModeCommitsNothing)
{
    make ("Warm.xml");
    openSave (root);
    doubleClickRow (0);

    EXPECT_TRUE (committed.empty());
    EXPECT_TRUE (overlay.isVisible());
}

TEST_F (FileOverlayTest, TypedFolderPathEntersThatFolderAndKeepsTheText)
{
    const auto sub = makeFolder ("Some Folder");
    openLoad (root);

    // Spaces and quotes around a pasted path are ignored when it is resolved, but the field keeps
    // the text exactly as typed.
    const auto typed = "  \"" + sub.getFullPathName() + "\"  ";
    type (typed);
    pressReturn();

    EXPECT_EQ (overlay.folder, sub);
    EXPECT_EQ (overlay.nameEditor.getText(), typed);
    EXPECT_TRUE (committed.empty());
}

TEST_F (FileOverlayTest, LoadCommitsOnlyAnExistingFileAndAddsNoExtension)
{
    const auto warm = make ("Warm.xml");
    openLoad (root);

    // Warm.xml exists, yet "Warm" is not found: loading takes the name literally, whereas saving
    // would add the extension.
    type ("Warm");
    pressReturn();
    EXPECT_EQ (status(), fileNotFound);
    EXPECT_TRUE (committed.empty());
    EXPECT_TRUE (overlay.isVisible());

    type ("Warm.xml");
    pressReturn();
    expectCommittedAndClosed (warm);
}

TEST_F (FileOverlayTest, LoadResolvesRelativeAndAbsolutePaths)
{
    const auto elsewhere = make ("Other/Elsewhere.xml");
    const auto here = makeFolder ("Here");

    // Seen from Here, the relative path climbs to the root and goes down into Other, so both texts
    // name the same file. A name in the field is therefore not confined to the shown folder.
    for (const auto& text : { juce::String ("../Other/Elsewhere.xml"), elsewhere.getFullPathName() })
    {
        committed.clear();
        openLoad (here);
        type (text);
        clickCommit();

        ASSERT_EQ (committed.size(), 1u) << text;
        EXPECT_EQ (committed[0], elsewhere) << text;
    }
}

TEST_F (FileOverlayTest, SaveAppliesTheWildcardsExtension)
{
    struct Case
    {
        const char* typed;
        const char* wildcard;
        const char* written;
    };

    // A single pattern replaces whatever follows the last dot, so "Mix 1.5" loses its ".5" and
    // becomes "Mix 1.xml". Several patterns leave the name as typed, because no one extension is
    // implied. A single pattern without an extension, like "any", takes the typed extension away.
    const Case cases[] = {
        { "Warm", "*.xml", "Warm.xml" },
        { "Warm.txt", "*.xml", "Warm.xml" },
        { "Mix 1.5", "*.xml", "Mix 1.xml" },
        { "Warm", "*.xml;*.txt", "Warm" },
        { "Warm.txt", "*.xml;*.txt", "Warm.txt" },
        { "Warm.txt", "any", "Warm" },
    };

    for (const auto& c : cases)
    {
        committed.clear();
        // The recorder writes nothing to disk, so the second case, which also gives Warm.xml,
        // finds no existing file and commits on the first click.
        openSave (root, c.wildcard);
        type (c.typed);
        clickCommit();

        ASSERT_EQ (committed.size(), 1u) << c.typed << " " << c.wildcard;
        EXPECT_EQ (committed[0], root.getChildFile (c.written)) << c.typed << " " << c.wildcard;
    }
}

TEST_F (FileOverlayTest, OverwriteIsAskedOnceAndTypingDisarms)
{
    const auto warm = make ("Warm.xml");
    openSave (root);

    type ("Warm");
    clickCommit();
    EXPECT_TRUE (committed.empty());
    EXPECT_TRUE (overlay.overwriteArmed);
    EXPECT_EQ (caption(), "OVERWRITE");
    EXPECT_EQ (status(), alreadyExists);

    // The added space is ignored when the name is resolved, so this is still Warm.xml. Any change
    // of the text withdraws the confirmation all the same, and two more clicks are needed: one to
    // ask, one to commit.
    type ("Warm ");
    EXPECT_FALSE (overlay.overwriteArmed);
    EXPECT_EQ (caption(), "SAVE PRESET");

    clickCommit();
    EXPECT_TRUE (committed.empty());
    clickCommit();
    expectCommittedAndClosed (warm);
}

TEST_F (FileOverlayTest, OverwriteIsAskedForTheFileActuallyWritten)
{
    const auto warm = make ("Warm.xml");

    // Each spelling has to end at Warm.xml: spaces go both outside and inside the quotes, and in
    // "Warm .txt" also the one left in front of the replaced extension. If existence were checked
    // on a name less cleaned than the one committed, an existing file could be replaced without
    // the question.
    for (const auto& typed : { juce::String ("\" Warm\""), juce::String ("  Warm  "), juce::String ("'Warm '"), juce::String ("\"Warm \""), juce::String ("Warm .txt") })
    {
        committed.clear();
        openSave (root);
        type (typed);

        clickCommit();
        EXPECT_TRUE (committed.empty()) << typed;
        EXPECT_EQ (caption(), "OVERWRITE") << typed;

        clickCommit();
        ASSERT_EQ (committed.size(), 1u) << typed;
        EXPECT_EQ (committed[0], warm) << typed;
    }
}

TEST_F (FileOverlayTest, EmptyOrQuotesOnlyAsksForAName)
{
    // Nothing is left of these once spaces and quotes are stripped. An empty name would otherwise
    // resolve to the folder itself.
    for (const auto& typed : { juce::String(), juce::String ("   "), juce::String ("\"\""), juce::String (" ' ' ") })
    {
        openSave (root);
        type (typed);
        clickCommit();

        EXPECT_EQ (status(), nothingEntered) << typed;
        EXPECT_TRUE (committed.empty()) << typed;
        EXPECT_TRUE (overlay.isVisible()) << typed;
    }
}

TEST_F (FileOverlayTest, CallersErrorIsShownAndTheOverlayStaysArmed)
{
    make ("Warm.xml");
    openSave (root);
    reply = "The preset folder is read-only.";

    type ("Warm");
    // The first click only asks; the second reaches the callback, whose reply then replaces the
    // overwrite question in the status.
    clickCommit();
    clickCommit();
    ASSERT_EQ (committed.size(), 1u);
    EXPECT_EQ (status(), reply);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.overwriteArmed);
    EXPECT_EQ (caption(), "OVERWRITE");
    EXPECT_EQ (overlay.nameEditor.getText(), "Warm");

    // Confirmed already: the next try goes straight to the caller.
    reply = {};
    clickCommit();
    EXPECT_EQ (committed.size(), 2u);
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (FileOverlayTest, EscapeClosesOnlyWithoutModifiers)
{
    openLoad (root);

    // Returning false matters as much as staying open: it leaves Shift+Escape unhandled, so the
    // key can pass on to a parent.
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (overlay.isVisible());

    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (overlay.isVisible());
    // Closing hides the overlay but leaves it a child of the editor.
    EXPECT_EQ (overlay.getParentComponent(), &editor);
}

TEST_F (FileOverlayTest, CloseKeepsWhatWasShown)
{
    make ("Warm.xml");
    openLoad (root);
    type ("Warm");

    // The field's text and the listing outlive the close, since the overlay is only hidden.
    overlay.closeButton.onClick();
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.nameEditor.getText(), "Warm");
    EXPECT_EQ (overlay.entries.size(), 1);
}

TEST_F (FileOverlayTest, UpGoesToTheParentAndStopsAtTheRoot)
{
    const auto sub = makeFolder ("Sub");
    openLoad (sub);

    overlay.upButton.onClick();
    EXPECT_EQ (overlay.folder, root);

    // The root has no parent, so UP has to stay there rather than end with an empty folder.
    openLoad (juce::File ("/"));
    overlay.upButton.onClick();
    EXPECT_EQ (overlay.folder, juce::File ("/"));
}

//==============================================================================
// Windows has no named pipes in the file system and no /dev/zero: the case is Unix's own.
#if ! JUCE_WINDOWS
TEST_F (FileOverlayTest, LoadRefusesWhatIsNotARegularFile)
{
    // A pipe exists and is no folder, so a check for just that would accept it; reading one that
    // has no writer blocks, and /dev/zero never ends. The listing goes by name and still shows the
    // pipe, so the refusal has to come at commit, for a double click as for a typed path.
    const auto pipe = root.getChildFile ("pipe.xml");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    openLoad (root);
    ASSERT_EQ (listedNames(), juce::StringArray ({ "pipe.xml" }));

    doubleClickRow (0);
    EXPECT_EQ (status(), fileNotFound);

    for (const auto& path : { pipe.getFullPathName(), juce::String ("/dev/zero") })
    {
        type (path);
        pressReturn();
        EXPECT_EQ (status(), fileNotFound) << path;
    }

    EXPECT_TRUE (committed.empty());
    EXPECT_TRUE (overlay.isVisible());
}
#endif

TEST_F (FileOverlayTest, LoadRefusesAHugeFile)
{
    const auto huge = root.getChildFile ("huge.xml");
    huge.create();
    std::error_code error;
    // One byte over the limit. Setting the length spares the test from writing that much data, and
    // the error_code form reports a failure through the check below instead of throwing.
    std::filesystem::resize_file (std::filesystem::u8path (huge.getFullPathName().toRawUTF8()), FileOverlay::maximumLoadBytes + 1, error);
    ASSERT_FALSE (error) << error.message();

    openLoad (root);
    type ("huge.xml");
    pressReturn();

    EXPECT_EQ (status(), "This file is too large to load.");
    EXPECT_TRUE (committed.empty());
}

TEST_F (FileOverlayTest, ARowIsAFolderOnlyWhileItsEntryIsOne)
{
    make ("Warm.xml");
    const auto sub = makeFolder ("Sub");
    openLoad (root);
    ASSERT_EQ (listedNames(), juce::StringArray ({ "Sub", "Warm.xml" }));

    // Listed as a folder, gone since: its row no longer reads as a folder, so selecting it offers
    // its name like a file's, and a double click does not enter it.
    sub.deleteRecursively();
    type ("typed");
    overlay.fileList.selectRow (0);
    EXPECT_EQ (overlay.nameEditor.getText(), "Sub");

    // The row now counts as a file's, so a load is attempted and refused because nothing is at
    // that path.
    doubleClickRow (0);
    EXPECT_EQ (overlay.folder, root);
    EXPECT_EQ (status(), fileNotFound);
    EXPECT_TRUE (committed.empty());
}

TEST_F (FileOverlayTest, MissingCallbackIsReportedNotCalled)
{
    make ("Warm.xml");
    overlay.open (editor.surface, "LOAD PRESET", root, "*.xml", false, nullptr);

    type ("Warm.xml");
    pressReturn();

    EXPECT_TRUE (overlay.isVisible());
    // The wording is left open: the status only has to say something, and something other than the
    // hint shown on opening.
    EXPECT_FALSE (status().isEmpty());
    EXPECT_NE (status(), listingHint);
}

TEST_F (FileOverlayTest, CallbackMayOpenTheOverlayAgain)
{
    make ("Warm.xml");
    int secondCalls = 0;
    // The inner open replaces the overlay's callback while the outer one is still running, so the
    // overlay must keep the running one alive until it returns. The text it returns then lands on
    // the overlay as reopened: the title is already "AGAIN" while the status reads "kept open".
    overlay.open (editor.surface, "LOAD PRESET", root, "*.xml", false, [&] (const juce::File&)
                  {
                      // This callback is called after the outer one has returned. What it refers
                      // to belongs to the test, so the references still hold.
                      overlay.open (editor.surface, "AGAIN", root, "*.xml", false,
                                    [&] (const juce::File&)
                                    {
                                        ++secondCalls;
                                        return juce::String();
                                    });
                      return juce::String ("kept open"); });

    type ("Warm.xml");
    pressReturn();
    EXPECT_EQ (overlay.title, "AGAIN");
    EXPECT_EQ (status(), "kept open");

    type ("Warm.xml");
    pressReturn();
    EXPECT_EQ (secondCalls, 1);
}

// A folder that cannot be created or read is not reported: the listing is simply empty.
TEST_F (FileOverlayTest, AFolderThatCannotBeCreatedListsNothing)
{
    // An ordinary file stands where the parent folder would have to be, so creating Presets below
    // it fails for any user.
    make ("blocker");
    openSave (root.getChildFile ("blocker/Presets"));
    EXPECT_TRUE (overlay.entries.isEmpty());
    EXPECT_EQ (status(), emptyListing);
}

// Unix permission bits; a folder is made unreadable on Windows through its access control list.
#if ! JUCE_WINDOWS
TEST_F (FileOverlayTest, AFolderThatCannotBeReadListsNothing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every folder";

    const auto locked = makeFolder ("Locked");
    make ("Locked/Warm.xml");
    // Mode 0 takes away all access. It is set back at the end so that TearDown can delete the
    // contents, and the checks in between are non-fatal so that a failing one does not skip that.
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0), 0);

    openLoad (locked);
    EXPECT_TRUE (overlay.entries.isEmpty());
    EXPECT_EQ (status(), emptyListing);

    ::chmod (locked.getFullPathName().toRawUTF8(), 0700);
}
#endif

// Without any folder a relative name would resolve against the host's working folder.
TEST_F (FileOverlayTest, WithoutAFolderOnlyAFullPathIsTaken)
{
    const auto warm = make ("Warm.xml");

    for (const bool save : { false, true })
    {
        committed.clear();
        save ? openSave (root) : openLoad (root);
        // Set directly on the open overlay, because opening with an empty folder would substitute
        // the Documents folder.
        overlay.folder = juce::File();

        type ("Warm.xml");
        clickCommit();
        EXPECT_TRUE (committed.empty()) << save;
        // The listing still holds Warm.xml, but this text is the right one to show: it tells the
        // user to paste a path.
        EXPECT_EQ (status(), emptyListing) << save;
        EXPECT_TRUE (overlay.isVisible()) << save;

        type (warm.getFullPathName());
        clickCommit();
        if (save)
            clickCommit(); // the first only asked before replacing the file
        ASSERT_EQ (committed.size(), 1u) << save;
        EXPECT_EQ (committed[0], warm) << save;
    }
}

// A row as the list draws it, alone on a transparent image the list's width.
juce::Image paintRow (FileOverlay& overlay, int row, bool selected)
{
    juce::Image image (juce::Image::ARGB, 560, 36, true);
    juce::Graphics g (image);
    overlay.fileList.getModel()->paintListBoxItem (row, g, image.getWidth(), image.getHeight(), selected);
    return image;
}

// The text alone, in the kit's row font and colour, where a row's text goes.
juce::Image paintRowText (const orvanta::context::LookAndFeel& kit, const juce::String& text)
{
    // Same size as in paintRow, and cleared to transparent, so that two rows can be compared over
    // all their pixels.
    juce::Image image (juce::Image::ARGB, 560, 36, true);
    juce::Graphics g (image);
    g.setColour (kit.accentDim);
    g.setFont (kit.makeFont (19.0f));
    // 16 is left free on each side: 560 - 2 * 16 = 528. Comparison is exact, so the font size,
    // colour, box and justification have to follow the overlay's row painting.
    g.drawText (text, juce::Rectangle<int> (16, 0, 528, 36), juce::Justification::centredLeft, true);
    return image;
}

// Walks the size of the first image only, so both have to be equally large; the callers here use
// 560 by 36 throughout.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// The colour of the most opaque pixel: the inside of a stroke of the text.
juce::Colour strongestPixel (const juce::Image& image)
{
    // Starts fully transparent, which is also the result for an image without text. The strict
    // comparison keeps the first of equally opaque pixels. In a selected row the faint highlight
    // loses to the solid text.
    juce::Colour strongest;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 16; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                strongest = image.getPixelAt (x, y);

    return strongest;
}

TEST_F (FileOverlayTest, RowsShowFoldersMarkedAndNamesWithoutTheirExtension)
{
    const auto plain = makeFolder ("Plain");
    makeFolder ("Mix 1.5");
    make ("Warm.xml");
    make ("Take.v2.xml");
    openLoad (root);
    ASSERT_EQ (listedNames(), juce::StringArray ({ "Mix 1.5", "Plain", "Take.v2.xml", "Warm.xml" }));

    const auto& kit = editor.lookAndFeel;
    // Folder names lose what looks like an extension too, so "Mix 1.5" is shown as "Mix 1", while
    // "Take.v2.xml" loses only its last part. The second list holds near misses: the extension
    // kept, or the folder mark absent or misplaced.
    const char* const shown[] = { "[+] Mix 1", "[+] Plain", "Take.v2", "Warm" };
    const char* const notShown[] = { "[+] Mix 1.5", "Plain", "[+] Take.v2", "Warm.xml" };

    for (int row = 0; row < 4; ++row)
    {
        SCOPED_TRACE (shown[row]);
        const auto image = paintRow (overlay, row, false);
        // Makes sure the two renderings differ at all; if they came out alike, the two checks
        // below could not tell right from wrong.
        ASSERT_FALSE (sameImage (paintRowText (kit, shown[row]), paintRowText (kit, notShown[row])));
        EXPECT_TRUE (sameImage (image, paintRowText (kit, shown[row])));
        EXPECT_FALSE (sameImage (image, paintRowText (kit, notShown[row])));
    }

    // A row outside the list paints nothing.
    EXPECT_TRUE (sameImage (paintRow (overlay, 4, false), juce::Image (juce::Image::ARGB, 560, 36, true)));

    // A folder gone since the listing is shown as what it is now.
    plain.deleteRecursively();
    EXPECT_TRUE (sameImage (paintRow (overlay, 1, false), paintRowText (kit, "Plain")));
}

TEST_F (FileOverlayTest, TheSelectedRowIsHighlightedInTheAccent)
{
    make ("Warm.xml");
    openLoad (root);
    const auto& kit = editor.lookAndFeel;

    const auto selected = paintRow (overlay, 0, true);
    const auto plain = paintRow (overlay, 0, false);

    // A rounded box inset 4 across and 2 down, in the accent at alpha 0x1F, behind the text.
    const auto highlight = kit.accent.withAlpha ((juce::uint8) 0x1F);
    // These points also keep clear of the text, which starts at x 16 and is too short to reach x
    // 300.
    for (auto inside : { juce::Point<int> (8, 4), { 551, 31 }, { 300, 18 } })
    {
        // Stored premultiplied, a faint colour comes back a few steps off in each channel.
        const auto pixel = selected.getPixelAt (inside.x, inside.y);
        EXPECT_EQ (pixel.getAlpha(), highlight.getAlpha()) << inside.toString();
        EXPECT_NEAR (pixel.getRed(), highlight.getRed(), 8) << inside.toString();
        EXPECT_NEAR (pixel.getGreen(), highlight.getGreen(), 8) << inside.toString();
        EXPECT_NEAR (pixel.getBlue(), highlight.getBlue(), 8) << inside.toString();
    }
    // The box covers x 4 to 556 and y 2 to 34, so x 2 and 557 and y 0 and 35 fall outside. The
    // point (4, 2) is the box's own corner, left empty by the rounding.
    for (auto outside : { juce::Point<int> (2, 18), { 557, 18 }, { 300, 0 }, { 300, 35 }, { 4, 2 } })
        EXPECT_EQ (selected.getPixelAt (outside.x, outside.y).getAlpha(), 0) << outside.toString();
    EXPECT_EQ (plain.getPixelAt (8, 4).getAlpha(), 0);

    // The text: the accent when selected, the dimmed accent otherwise.
    const auto strongSelected = strongestPixel (selected);
    const auto strongPlain = strongestPixel (plain);
    // Full opacity comes first because the comparisons below are exact: a partly covered edge
    // pixel would bring back a rounded colour.
    ASSERT_EQ (strongSelected.getAlpha(), 255);
    ASSERT_EQ (strongPlain.getAlpha(), 255);
    EXPECT_EQ (strongSelected.getARGB(), kit.accent.getARGB());
    EXPECT_EQ (strongPlain.getARGB(), kit.accentDim.getARGB());
}

TEST_F (FileOverlayTest, PaintsBackdropAndPanel)
{
    make ("Warm.xml");
    openLoad (root);
    overlay.fileList.selectRow (0);

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    // The panel covers x 280 to 920 and y 90 to 710. The first point lies outside it and shows the
    // backdrop alone, 0x8C being 140 of 255, as nothing below it paints; the second lies inside,
    // where the panel has to be opaque.
    EXPECT_EQ (image.getPixelAt (100, 100).getAlpha(), 0x8C);
    EXPECT_EQ (image.getPixelAt (600, 120).getAlpha(), 255);
}

struct FileOverlayWithoutKit : public FileOverlayTest
{
    FileOverlayWithoutKit()
        : FileOverlayTest (false) {}
};

TEST_F (FileOverlayWithoutKit, StillWorksUnderAnotherLookAndFeel)
{
    const auto warm = make ("Warm.xml");
    openLoad (root);
    // Puts Warm.xml into the field, which Return commits below, and has the snapshot paint a
    // selected row, so drawing without the kit's colours and fonts is covered too.
    overlay.fileList.selectRow (0);

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (100, 100).getAlpha(), 0x8C);

    pressReturn();
    ASSERT_EQ (committed.size(), 1u);
    EXPECT_EQ (committed[0], warm);
}
} // namespace

//==============================================================================
// Keys as the window delivers them, to whichever child holds the focus (Xvfb in CI).
namespace
{
struct FileOverlayOnDesktop : public FileOverlayTest
{
    void SetUp() override
    {
        // GoogleTest runs TearDown after a skip as well, so it has to cope with a lock never taken
        // and an editor never shown.
        if (! orvanta::context::testing::hasDisplay())
            GTEST_SKIP() << "needs a display (run under xvfb-run)";

        // Taken before the window appears, and waits while another test program holds it.
        displayLock = std::make_unique<orvanta::context::testing::DisplayLock>();
        FileOverlayTest::SetUp();
        orvanta::context::testing::showOnDesktop (editor);
        make ("Warm.xml");
        // Opened only once the editor is on the desktop, because a component without a window
        // cannot take the keyboard focus.
        openLoad (root);
        pumpMessages();
    }

    void TearDown() override
    {
        FileOverlayTest::TearDown();
        editor.removeFromDesktop();
        pumpMessages();
        // Released last, after the window has gone and its messages have run, so this editor
        // cannot disturb the focus of the next program to get the lock.
        displayLock.reset();
    }

    std::unique_ptr<orvanta::context::testing::DisplayLock> displayLock;

    bool sendKey (const juce::KeyPress& key)
    {
        // The peer offers the key to the focused component and then to its parents until one
        // handles it, and the result tells whether one did. The editor must be on the desktop, or
        // there is no peer.
        const auto handled = editor.getPeer()->handleKeyPress (key);
        pumpMessages();
        return handled;
    }
};

TEST_F (FileOverlayOnDesktop, OpeningFocusesTheNameField)
{
    EXPECT_TRUE (overlay.nameEditor.hasKeyboardFocus (false));
}

TEST_F (FileOverlayOnDesktop, EscapeInTheFieldDoesNotClose)
{
    ASSERT_TRUE (overlay.nameEditor.hasKeyboardFocus (false));
    // Keys reach the field before the overlay, so the outcome of Escape depends on the focus: here
    // the overlay stays open, while from the list or a button the same key closes it.
    sendKey (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (overlay.isVisible());
}

TEST_F (FileOverlayOnDesktop, EscapeInTheListOrOnAKeyCloses)
{
    for (auto* child : std::initializer_list<juce::Component*> { &overlay.fileList, &overlay.upButton })
    {
        openLoad (root);
        child->grabKeyboardFocus();
        // Passing true also accepts focus held by a component inside the control.
        ASSERT_TRUE (child->hasKeyboardFocus (true));

        sendKey (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
        EXPECT_TRUE (overlay.isVisible());

        sendKey (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (overlay.isVisible());
        // Nothing within the editor may keep the focus after closing, or keys would go on landing
        // in the hidden overlay instead of going back to where they came from.
        EXPECT_FALSE (editor.hasKeyboardFocus (true));
    }
}

TEST_F (FileOverlayOnDesktop, ReturnInTheFieldCommitsAndHandsTheFocusBack)
{
    // Key code 0 with only the character set is enough, since the field inserts the character of a
    // key press.
    for (auto c : juce::String ("Warm.xml"))
        sendKey (juce::KeyPress (0, {}, c));
    EXPECT_EQ (overlay.nameEditor.getText(), "Warm.xml");

    sendKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_EQ (committed.size(), 1u);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (editor.hasKeyboardFocus (true));
}
} // namespace
