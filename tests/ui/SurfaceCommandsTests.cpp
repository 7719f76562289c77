/*
 * Drives the surface's commands through a live editor and processor, then checks parameter values,
 * the preset list and what the widgets show. Direct calls such as handleMainMenuResult and
 * saveProgramToFile finish before they return, while choices made through programMenuChosen and
 * mainMenuChosen are posted and show only after pumpMessages. Opened menus are driven through
 * JUCE's modal component manager, so a test has to close its menu before another is opened. Save
 * and load calls return an error text, and an empty string means success. The preset tests count
 * on a list that starts with Init alone, which takes entry 0 and has no file of its own.
 */
#include "SurfaceFixture.h"
#include "WidgetEvents.h"
#include "WidgetPixels.h"

namespace quillon::test
{
namespace
{
    using SurfaceCommands = EditorFixture;

    // These three texts are compared whole with what the save and load calls return, so a change
    // of wording in the surface has to be made here too.
    const juce::String readError { "Could not read this preset." };
    const juce::String folderError { "Save in the user preset folder shown above." };
    const juce::String nameError { "Choose a different preset name; Init is reserved." };

    // Looks at direct children only and returns the first label whose text matches exactly, or
    // nullptr. A label nested deeper in the parent is not found.
    juce::Label* findLabelShowing (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                if (label->getText() == text)
                    return label;

        return nullptr;
    }
} // namespace

// A widget can announce the hint that already shows (its hint again, or an exit after the strip
// went back to the status line): only a changed text repaints the strip.
TEST_F (SurfaceCommands, OnlyAChangedHintRepaintsTheStrip)
{
    struct Step
    {
        // True shows the key's own hint; false withdraws it, after which the surface's hint text
        // must be empty.
        bool entering;
        int stripRepaints; // counted from the start
    };

    // The counts are running totals: show, show, withdraw, withdraw, show gives 1, 1, 2, 2, 3,
    // because the second and fourth steps leave the text as it was.
    const std::vector<Step> steps {
        { true, 1 },
        { true, 1 }, // the same hint again
        { false, 2 },
        { false, 2 }, // withdrawn again
        { true, 3 },
    };

    auto& key = autoGainKey();
    auto& repaints = widget_test::countRepaints (surface());
    const juce::Rectangle<int> strip { 280, 716, 720, 54 };

    for (size_t i = 0; i < steps.size(); ++i)
    {
        key.showHint (steps[i].entering);
        EXPECT_EQ (surface().getHintText(), steps[i].entering ? key.hint : juce::String()) << "step " << i;
        EXPECT_EQ (repaints.count (strip), steps[i].stripRepaints) << "step " << i;
    }

    // The strip must be invalidated by its own rectangle; a hint that repainted the whole surface
    // would fail here.
    EXPECT_EQ (repaints.whole, 0);
    // Clearing the cached image makes the surface delete the one it holds, so the counter is not
    // read after this point.
    surface().setCachedComponentImage (nullptr);
}

// A toggle reads the current value against one half and writes the opposite end of the range,
// inside exactly one begin and end of a gesture.
TEST_F (SurfaceCommands, TogglesFlipAroundOneHalf)
{
    struct Case
    {
        const char* id;
        float before;
        float after;
    };

    // Exactly 0.5 counts as off and goes to 1, while 0.6 counts as on and goes to 0. The result is
    // one of the two ends, not a mirrored value such as 0.4.
    const std::vector<Case> cases {
        { "autoGain", 0.5f, 1.0f },
        { "autoGain", 0.6f, 0.0f },
        { "autoGain", 0.0f, 1.0f },
        { "bypass", 1.0f, 0.0f },
        { "bypass", 0.5f, 1.0f },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        p.setValue (c.before);
        // The recorder is made after the starting value is set, so it counts only what
        // toggleParameter does.
        widget_test::GestureRecorder counter (p);

        surface().toggleParameter (c.id);

        EXPECT_FLOAT_EQ (p.getValue(), c.after) << c.id << " " << c.before;
        EXPECT_EQ (counter.begun, 1);
        EXPECT_EQ (counter.ended, 1);
    }
}

// Calls each key's onClick directly, which leaves mouse handling out and tests only the link from
// key to command. VINTAGE comes before MODERN because the character starts at 0, so MODERN has
// something to change back.
TEST_F (SurfaceCommands, KeysRunTheirCommands)
{
    autoGainKey().onClick();
    EXPECT_GT (raw ("autoGain"), 0.5f);
    // No tick or message pump runs between the click and this check, so the key must already be
    // latched when its command returns.
    EXPECT_TRUE (autoGainKey().isOn());

    bypassKey().onClick();
    EXPECT_GT (raw ("bypass"), 0.5f);
    EXPECT_TRUE (bypassKey().isOn());

    vintageKey().onClick();
    EXPECT_GT (raw ("character"), 0.5f);
    EXPECT_TRUE ((bool) surface().getProperties()["qlVintageFinish"]);

    modernKey().onClick();
    EXPECT_LT (raw ("character"), 0.5f);

    // The first size key stands for 75 percent, and 1200 times 0.75 gives the width of 900.
    sizeKey (0).onClick();
    EXPECT_EQ (editor->getWidth(), 900);
}

// Pressing alone changes nothing; the command runs on release, and only if the pointer is still
// over the key. The last argument of mouseEvent is where the press began, which stays inside in
// both rounds.
TEST_F (SurfaceCommands, AClickRunsOnReleaseInsideTheKeyOnly)
{
    auto& key = autoGainKey();
    const juce::Point<float> inside { 20.0f, 20.0f };
    const juce::Point<float> outside { (float) key.getWidth() + 5.0f, 20.0f };

    key.mouseDown (widget_test::mouseAt (key, inside));
    EXPECT_LT (raw ("autoGain"), 0.5f);
    key.mouseUp (widget_test::mouseEvent (key, inside, inside));
    EXPECT_GT (raw ("autoGain"), 0.5f);
    EXPECT_TRUE (key.isOn());

    // Auto gain is on by now, so a command that ran by mistake would switch it off. The release
    // lies 5 pixels past the right edge, and it must still end the pressed look.
    key.mouseDown (widget_test::mouseAt (key, inside));
    key.mouseUp (widget_test::mouseEvent (key, outside, inside));
    EXPECT_GT (raw ("autoGain"), 0.5f);
    EXPECT_FALSE (key.isPressed());
}

// The value is 0 before and after, so it cannot show whether the command ran. The gesture counts
// do: one begin and one end are expected even when nothing changes.
TEST_F (SurfaceCommands, ChoosingTheCurrentCharacterStillMakesOneGesture)
{
    auto& p = parameter ("character");
    ASSERT_FLOAT_EQ (p.getValue(), 0.0f);
    widget_test::GestureRecorder counter (p);

    surface().chooseCharacter (false);

    EXPECT_EQ (counter.begun, 1);
    EXPECT_EQ (counter.ended, 1);
    EXPECT_FLOAT_EQ (p.getValue(), 0.0f);
}

// Stepping adds the delta to the current index and wraps in both directions by the length of the
// list. A current name that is not in the list counts as index 0.
TEST_F (SurfaceCommands, SteppingWrapsAroundTheList)
{
    struct Case
    {
        int entries;
        juce::String current; // the current program's name; "?" names none in the list
        int delta;
        int expected;
    };

    // With 5 entries the list is Init, A, B, C, D, so B is index 2. A step of 7 gives 9, which
    // wraps to 4; a step of -7 gives -5, which wraps to 0. From "?" a step of -1 starts at 0 and
    // lands on 4.
    const std::vector<Case> cases {
        { 1, "Init", 1, 0 },
        { 1, "Init", -1, 0 },
        { 3, "B", 1, 0 },
        { 3, "B", -1, 1 },
        { 5, "D", 1, 0 },
        { 5, "Init", -1, 4 },
        { 5, "?", 1, 1 },
        { 5, "?", -1, 4 },
        { 5, "B", 7, 4 },
        { 5, "B", -7, 0 },
    };

    auto& presets = processor->presetManager;

    for (const auto& c : cases)
    {
        // Each case needs a list of its own length, so the files of the previous case are removed
        // and the list is read again before new ones are saved.
        presetFolder().deleteRecursively();
        presetFolder().createDirectory();
        presets.rescan();

        // Counting starts at 1 because Init already fills entry 0. Five entries therefore mean
        // four saves, A to D.
        for (int i = 1; i < c.entries; ++i)
            ASSERT_TRUE (presets.savePreset (juce::String::charToString ((juce::juce_wchar) ('A' + i - 1))));

        ASSERT_EQ ((int) presets.getPresets().size(), c.entries);
        // Saving makes the saved preset current, so the starting program has to be named after the
        // last save.
        presets.setCurrentPresetName (c.current);

        surface().stepProgram (c.delta);

        SCOPED_TRACE (juce::String (c.entries) + " " + c.current + " " + juce::String (c.delta));
        EXPECT_EQ (presets.getCurrentPresetIndex(), c.expected);
        EXPECT_EQ (programSlot().getProgramName(), presets.getPresets()[(size_t) c.expected].name);
    }
}

// Menu results count from 1 because a JUCE popup menu keeps 0 for "nothing chosen". Result 3
// therefore loads entry 2, which is B after Init and A.
TEST_F (SurfaceCommands, TheProgramMenuLoadsEntryResultMinusOne)
{
    auto& presets = processor->presetManager;
    ASSERT_TRUE (presets.savePreset ("A"));
    ASSERT_TRUE (presets.savePreset ("B"));
    // Saving B left it current. Going back to Init first makes the later change to B visible.
    presets.loadPreset (0);

    surface().programMenuChosen (3);
    EXPECT_EQ (presets.getCurrentPresetIndex(), 0); // the action is posted, not run at once
    pumpMessages();
    EXPECT_EQ (presets.getCurrentPresetName(), "B");
    EXPECT_EQ (programSlot().getProgramName(), "B");

    // A dismissed menu reports 0, which must not turn into entry -1 or reload Init.
    surface().programMenuChosen (0);
    pumpMessages();
    EXPECT_EQ (presets.getCurrentPresetName(), "B");
}

// Takes the path of a real choice, from the open menu through the keyboard and the message queue
// to the loaded preset. It ties the order of the names on show to the numbers that
// programMenuChosen expects.
TEST_F (SurfaceCommands, TheThirdNameInTheOpenMenuLoadsEntryTwo)
{
    auto& presets = processor->presetManager;
    ASSERT_TRUE (presets.savePreset ("A"));
    ASSERT_TRUE (presets.savePreset ("B"));
    presets.loadPreset (0);

    surface().showProgramMenu();
    // The menu opens at once; the queue is not run, so nothing can close it meanwhile.

    auto& modal = *juce::ModalComponentManager::getInstance();
    // getModalComponent returns nullptr when nothing is modal, so the test stops here before the
    // pointer is used.
    ASSERT_EQ (modal.getNumModalComponents(), 1);
    auto* menu = modal.getModalComponent (0);

    // Down three times from nothing highlighted lands on the third item.
    for (int i = 0; i < 3; ++i)
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Return only closes the menu with a result; the result and the posted load both arrive
    // through the message queue.
    pumpMessages (60);

    EXPECT_EQ (modal.getNumModalComponents(), 0);
    EXPECT_EQ (presets.getCurrentPresetIndex(), 2);
    EXPECT_EQ (programSlot().getProgramName(), "B");
}

// Posted actions may outlive the editor that posted them. They have to notice that their surface
// is gone and leave the processor, which lives on, as it was.
TEST_F (SurfaceCommands, AMenuActionPostedBeforeTheEditorClosesTouchesNothing)
{
    auto& presets = processor->presetManager;
    ASSERT_TRUE (presets.savePreset ("A"));
    // 80 is away from the default of 35, so a reset that still ran would show in the value as well
    // as in the preset name.
    setFromHost ("drive", 80.0f);

    surface().programMenuChosen (1); // would load "Init"
    surface().mainMenuChosen (1); // would reset to "Init" and show the toast
    surface().mainMenuChosen (4); // would open the About panel
    // The editor goes while all three actions are still queued; pumping before this line would let
    // them run and defeat the test.
    editor.reset();
    pumpMessages (60);

    EXPECT_EQ (presets.getCurrentPresetName(), "A");
    EXPECT_FLOAT_EQ (raw ("drive"), 80.0f);

    // A new editor is unaffected by the old one's actions.
    openEditor();
    pumpMessages();
    EXPECT_EQ (surface().getToastTicks(), 0);
    EXPECT_FALSE (surface().getInfoOverlay().isVisible());
}

// Covers both ways into the reset: handleMainMenuResult acts at once, while mainMenuChosen leaves
// the value alone until the messages are pumped.
TEST_F (SurfaceCommands, ResetToInitRestoresDefaultsAndConfirms)
{
    setFromHost ("drive", 80.0f);
    setFromHost ("bypass", 1.0f);

    surface().handleMainMenuResult (1);

    EXPECT_FLOAT_EQ (raw ("drive"), 35.0f);
    EXPECT_FLOAT_EQ (raw ("bypass"), 0.0f);
    EXPECT_EQ (surface().getToastText(), "Factory state restored");
    // A toast starts at 45 ticks, and no tick has run since the command, so the full count is
    // still there.
    EXPECT_EQ (surface().getToastTicks(), 45);
    EXPECT_FALSE (bypassKey().isOn());

    // Chosen from the menu, the same happens once the posted action has run.
    setFromHost ("drive", 80.0f);
    surface().mainMenuChosen (1);
    EXPECT_FLOAT_EQ (raw ("drive"), 80.0f);
    pumpMessages();
    EXPECT_FLOAT_EQ (raw ("drive"), 35.0f);
    EXPECT_GT (surface().getToastTicks(), 0);
}

TEST_F (SurfaceCommands, AboutShowsTheProductOverTheSurface)
{
    surface().handleMainMenuResult (4);

    auto& about = surface().getInfoOverlay();
    EXPECT_TRUE (about.isVisible());
    // The panel is a child of the editor, not of the surface, and fills the editor's 1200 by 800
    // area at 100 percent.
    EXPECT_EQ (about.getParentComponent(), editor.get());
    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));
    EXPECT_EQ (about.title, "QUILLON / ABOUT");
    EXPECT_TRUE (about.body.contains ("Quillon"));
    EXPECT_TRUE (about.body.contains ("1.9.7"));
    EXPECT_TRUE (about.body.contains ("Orvanta Audio"));

    surface().handleMainMenuResult (3); // the separator's number does nothing
    // An unknown number must be ignored without a toast, as the Reset command is the one that
    // shows one here.
    surface().handleMainMenuResult (99);
    EXPECT_EQ (surface().getToastTicks(), 0);
}

// A refused save must give the right reason, create no file and add nothing to the preset list.
// The folder has to match exactly: a folder below it and the folder above it are both refused.
TEST_F (SurfaceCommands, SavingIsConfinedToThePresetFolder)
{
    const auto folder = presetFolder();
#if ! JUCE_WINDOWS
    const auto upperCased = folder.getParentDirectory().getChildFile (folder.getFileName().toUpperCase());
#endif

    struct Case
    {
        juce::File file;
        juce::String error;
    };

    // The first entries have a good name in the wrong folder; the last three have the right folder
    // and a bad name. Init is reserved in either case of its first letter, and a name of spaces
    // alone is refused like a reserved one.
    const std::vector<Case> cases
    {
        { folder.getChildFile ("sub").getChildFile ("Warm.xml"), folderError },
            { folder.getParentDirectory().getChildFile ("Warm.xml"), folderError },
#if ! JUCE_WINDOWS
            // another folder where names are case-sensitive; on Windows it is the preset folder itself
            { upperCased.getChildFile ("Warm.xml"), folderError },
#endif
            { folder.getChildFile ("Init.xml"), nameError },
            { folder.getChildFile ("init.xml"), nameError },
            { folder.getChildFile ("   .xml"), nameError },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (surface().saveProgramToFile (c.file), c.error) << c.file.getFullPathName();
        EXPECT_FALSE (c.file.existsAsFile()) << c.file.getFullPathName();
    }

    // One entry is left, Init, so no refused name has slipped into the list.
    EXPECT_EQ (processor->presetManager.getPresets().size(), 1u);
}

// Only the final extension is taken off: "Warm.v2.xml" is saved as "Warm.v2", not as "Warm".
TEST_F (SurfaceCommands, TheSavedNameIsTheFileNameWithoutExtension)
{
    const auto folder = presetFolder();

    for (const auto& name : { juce::String ("My Tape"), juce::String ("Warm.v2"), juce::String ("Take 10") })
    {
        // The extension is appended as text because withFileExtension would replace ".v2" and give
        // "Warm.xml".
        const auto file = folder.getChildFile (name + ".xml");
        EXPECT_EQ (surface().saveProgramToFile (file), juce::String()) << name;
        EXPECT_TRUE (file.existsAsFile()) << name;
        EXPECT_EQ (processor->presetManager.getCurrentPresetName(), name);
        EXPECT_EQ (programSlot().getProgramName(), name);
    }
}

// The name is trimmed before saving, so the file written can differ from the file asked for. When
// the trimmed name belongs to an existing file, the save must be refused instead of replacing it.
TEST_F (SurfaceCommands, ANameWithSpacesAroundItNeverReplacesAnotherFileUnasked)
{
    ASSERT_TRUE (processor->presetManager.savePreset ("Warm"));
    const auto warm = presetFolder().getChildFile ("Warm.xml");
    const auto before = warm.loadFileAsString();
    // The drive now differs from what Warm.xml holds, so an overwrite would change the text
    // compared below.
    setFromHost ("drive", 90.0f);

    // The overlay confirmed nothing: " Warm .xml" does not exist, but the library would write Warm.xml.
    const auto error = surface().saveProgramToFile (presetFolder().getChildFile (" Warm .xml"));

    EXPECT_FALSE (error.isEmpty());
    EXPECT_EQ (warm.loadFileAsString(), before);

    // Without a clash the trimmed name is saved.
    EXPECT_EQ (surface().saveProgramToFile (presetFolder().getChildFile (" Cool .xml")), juce::String());
    EXPECT_TRUE (presetFolder().getChildFile ("Cool.xml").existsAsFile());
    EXPECT_EQ (processor->presetManager.getCurrentPresetName(), "Cool");
}

// The doubled backslash in the literal is a single character. Whether or not the save is accepted,
// no slash.xml may appear and the current preset must not be called "slash".
TEST_F (SurfaceCommands, ABackslashIsPartOfTheFileNameNotAFolder)
{
    // On Linux "back\slash.xml" is one file name; the preset is not called "slash".
    const auto file = presetFolder().getChildFile ("back\\slash.xml");
    const auto error = surface().saveProgramToFile (file);

    EXPECT_FALSE (presetFolder().getChildFile ("slash.xml").exists());
    EXPECT_NE (processor->presetManager.getCurrentPresetName(), "slash");

    // The library refuses path separators in a name; whatever it decides, a refusal is reported.
    if (processor->presetManager.getCurrentPresetName() != "back\\slash")
        EXPECT_FALSE (error.isEmpty());
}

// Goes through the overlay's own name field and button, so it covers how an error from
// saveProgramToFile gets back to the user and how a later good save closes the overlay.
TEST_F (SurfaceCommands, AFailedSaveKeepsTheOverlayOpenWithAnError)
{
    // A folder where the preset file should go: the write cannot succeed.
    presetFolder().getChildFile ("Broken.xml").createDirectory();

    surface().saveProgram();
    auto& overlay = surface().getFileOverlay();
    ASSERT_TRUE (overlay.isVisible());

    auto* name = findChild<juce::TextEditor> (overlay, "contextFileName");
    auto* commit = findChild<juce::Button> (overlay, "contextFileCommit");
    ASSERT_NE (name, nullptr);
    ASSERT_NE (commit, nullptr);

    // The name is typed without an extension and the overlay supplies it, as Fine.xml shows
    // further down.
    name->setText ("Broken");
    pumpMessages();
    // triggerClick posts the click instead of running it, so the save happens in the pump that
    // follows.
    commit->triggerClick();
    pumpMessages();

    EXPECT_TRUE (overlay.isVisible());
    // Repeats the failing save directly to get its message, then looks for a label in the overlay
    // with that same text. This avoids fixing the wording in the test.
    const auto error = surface().saveProgramToFile (presetFolder().getChildFile ("Broken.xml"));
    EXPECT_FALSE (error.isEmpty());
    EXPECT_NE (findLabelShowing (overlay, error), nullptr);

    // A good name then saves and closes the overlay.
    name->setText ("Fine");
    pumpMessages();
    commit->triggerClick();
    pumpMessages();

    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (presetFolder().getChildFile ("Fine.xml").existsAsFile());
}

// A refused file must leave the drive, the program name and the whole parameter state as they
// were. Success is judged by the returned text and the values, and the loaded program takes its
// name from the file.
TEST_F (SurfaceCommands, LoadingAcceptsOnlyReadablePresets)
{
    const auto elsewhere = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quillon-load-test");
    elsewhere.createDirectory();

    const auto notXml = elsewhere.getChildFile ("noise.xml");
    notXml.replaceWithText ("this is not xml <<<");
    const auto otherXml = elsewhere.getChildFile ("other.xml");
    // This is well-formed XML with a foreign root element. It carries a drive of 90, so a loader
    // that skipped the root check would move the drive away from 60.
    otherXml.replaceWithText ("<?xml version=\"1.0\"?>\n<SOMETHING drive=\"90\"><PARAM id=\"drive\" value=\"90\"/></SOMETHING>\n");
    const auto missing = elsewhere.getChildFile ("missing.xml");
    // The temporary folder has a fixed name, so a file left there by an earlier run is removed
    // first.
    missing.deleteFile();

    // Markup the library refuses, under the name of the program already loaded: an unchanged
    // program name must not pass for a successful load.
    const auto declared = elsewhere.getChildFile ("Init.xml");
    declared.replaceWithText ("<!DOCTYPE PARAMETERS [<!ENTITY v \"90\">]>\n<PARAMETERS><PARAM id=\"drive\" value=\"&v;\"/></PARAMETERS>\n");

    setFromHost ("drive", 60.0f);
    // Comparing the full state catches a partly applied file that touches something other than the
    // drive.
    const auto stateBefore = processor->parameters.copyState().toXmlString();

    for (const auto& file : { notXml, otherXml, missing, declared })
    {
        EXPECT_EQ (surface().loadProgramFromFile (file), readError) << file.getFileName();
        EXPECT_FLOAT_EQ (raw ("drive"), 60.0f);
        EXPECT_EQ (processor->presetManager.getCurrentPresetName(), "Init");
        EXPECT_EQ (processor->parameters.copyState().toXmlString(), stateBefore);
    }

    // A preset written elsewhere loads under its file's name.
    ASSERT_TRUE (processor->presetManager.savePreset ("Warm"));
    const auto copy = elsewhere.getChildFile ("Carried.xml");
    ASSERT_TRUE (presetFolder().getChildFile ("Warm.xml").copyFileTo (copy));
    // Warm was saved with the drive at 60. Moving it to 10 means that the 60 expected below can
    // only come from the copied file.
    setFromHost ("drive", 10.0f);

    EXPECT_EQ (surface().loadProgramFromFile (copy), juce::String());
    EXPECT_FLOAT_EQ (raw ("drive"), 60.0f);
    EXPECT_EQ (programSlot().getProgramName(), "Carried");

    elsewhere.deleteRecursively();
}
} // namespace quillon::test

namespace quillon::test
{
// Reads the menu without opening it. The item numbers are what handleMainMenuResult receives, so
// they must stay in step with the commands there.
TEST_F (SurfaceCommands, TheMainMenuHoldsItsItemsUnderTheirNumbers)
{
    struct Item
    {
        int id;
        juce::String text;
        bool separator;
    };

    // The separator takes the place of number 3, so About keeps number 4. The 0 in its row is not
    // compared.
    const std::vector<Item> expected {
        { 1, "Reset to Init", false },
        { 2, "Open program folder", false },
        { 0, "", true },
        { 4, "About Quillon", false },
    };

    const auto menu = ql::ui::Surface::createMainMenu();
    // The iterator refers to the menu instead of copying it, so the menu is kept in a variable
    // that outlives the loop.
    juce::PopupMenu::MenuItemIterator items (menu);
    size_t i = 0;

    for (; items.next(); ++i)
    {
        const auto& item = items.getItem();
        // An extra item stops the test here, before expected is indexed past its end. A missing
        // item is caught by the count after the loop.
        ASSERT_LT (i, expected.size());
        SCOPED_TRACE (expected[i].text);
        EXPECT_EQ (item.isSeparator, expected[i].separator);

        if (! item.isSeparator)
        {
            EXPECT_EQ (item.itemID, expected[i].id);
            EXPECT_EQ (item.text, expected[i].text);
            EXPECT_TRUE (item.isEnabled);
            EXPECT_FALSE (item.isTicked);
            EXPECT_EQ (item.subMenu, nullptr);
        }
    }

    EXPECT_EQ (i, expected.size());
}

// The menu opens under the MENU key, at least 280 wide (its items are wider), and its items reach the surface under their
// numbers: the first resets to Init, the last (past the separator) shows the About panel.
TEST_F (SurfaceCommands, TheOpenMainMenuRunsTheChosenItem)
{
    auto& modal = *juce::ModalComponentManager::getInstance();

    // Opens the menu, checks its place, moves the highlight down the given number of times and
    // presses return. It ends with no modal component left, so it can be called again.
    const auto choose = [&] (int downs)
    {
        surface().showMainMenu();
        EXPECT_EQ (modal.getNumModalComponents(), 1);
        auto* menu = modal.getModalComponent (0);

        // The count above has already failed the test in this case; leaving the lambda only keeps
        // the null pointer from being used.
        if (menu == nullptr)
            return;

        EXPECT_GE (menu->getWidth(), 280);
        EXPECT_EQ (menu->getParentComponent(), editor.get());
        // The key's area spans 852 to 928 across and ends at 88 downwards. The menu must overlap
        // that span and start at 84 or lower, which allows 4 pixels of overlap with the key.
        const auto key = juce::Rectangle<int> (852, 26, 76, 62);
        EXPECT_TRUE (menu->getBounds().getHorizontalRange().intersects (key.getHorizontalRange())) << menu->getBounds().toString();
        EXPECT_GE (menu->getY(), key.getBottom() - 4) << menu->getBounds().toString();

        for (int i = 0; i < downs; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (60);
        EXPECT_EQ (modal.getNumModalComponents(), 0);
    };

    setFromHost ("drive", 80.0f);
    choose (1);
    EXPECT_FLOAT_EQ (raw ("drive"), 35.0f);
    EXPECT_EQ (surface().getToastText(), "Factory state restored");
    EXPECT_FALSE (surface().getInfoOverlay().isVisible());

    // The highlight skips the separator, so three steps down pass Reset and Open program folder
    // and land on About.
    choose (3);
    EXPECT_TRUE (surface().getInfoOverlay().isVisible());
    EXPECT_EQ (surface().getInfoOverlay().title, "QUILLON / ABOUT");
}

namespace
{
    // Paints an open menu and keeps the options it paints with: those it was opened with.
    struct MenuOptionsProbe : public juce::LookAndFeel_V4
    {
        // The menu calls this while painting and hands over its options. Nothing is drawn, since
        // only the minimum width matters.
        void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int, int, const juce::PopupMenu::Options& options) override
        {
            minimumWidth = options.getMinimumWidth();
        }

        // Starts at -1 so that a probe that was never called differs from the program menu's
        // expected 0.
        int minimumWidth = -1;
    };
} // namespace

// The kit draws no menu item narrower than 340, so the width of an open menu cannot show the
// minimum it asked for; the minimum is read from the open menu itself.
TEST_F (SurfaceCommands, TheMainMenuAsksForItsMinimumWidthAndTheProgramMenuForNone)
{
    struct Case
    {
        const char* what;
        void (ql::ui::Surface::*open)();
        int minimumWidth;
    };

    const std::vector<Case> cases {
        { "main menu", &ql::ui::Surface::showMainMenu, 280 },
        { "program menu", &ql::ui::Surface::showProgramMenu, 0 },
    };

    auto& modal = *juce::ModalComponentManager::getInstance();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        (surface().*c.open)();
        ASSERT_EQ (modal.getNumModalComponents(), 1);
        auto& menu = *modal.getModalComponent (0);

        // The menu's own look is kept and put back before the probe, a local object, goes out of
        // scope; otherwise the menu would be left with a look that no longer exists.
        auto& kit = menu.getLookAndFeel();
        MenuOptionsProbe probe;
        menu.setLookAndFeel (&probe);
        // Painting into an image runs the menu's drawing at once, without waiting for the system
        // to ask for a repaint.
        juce::Image image (juce::Image::ARGB, menu.getWidth(), menu.getHeight(), true);
        {
            juce::Graphics g (image);
            menu.paintEntireComponent (g, false);
        }
        menu.setLookAndFeel (&kit);

        EXPECT_EQ (probe.minimumWidth, c.minimumWidth);

        // Dismissing finishes through the message queue. Without the pump, this menu could still
        // be modal when the next case expects exactly one.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (60);
        EXPECT_EQ (modal.getNumModalComponents(), 0);
    }
}

// Follows a load from the opened overlay to the changed parameters, with a bad file first and a
// good one after it in the same overlay.
TEST_F (SurfaceCommands, LoadOpensTheOverlayOnThePresetFolderAndLoadsTheChosenFile)
{
    setFromHost ("drive", 70.0f);
    ASSERT_TRUE (processor->presetManager.savePreset ("Warm"));
    presetFolder().getChildFile ("notes.txt").replaceWithText ("not a preset");
    presetFolder().getChildFile ("Broken.xml").replaceWithText ("this is not xml <<<");
    // Warm holds a drive of 70, so 10 marks the state before loading: it must survive the refused
    // file and change with the good one.
    setFromHost ("drive", 10.0f);

    surface().loadProgram();

    auto& overlay = surface().getFileOverlay();
    ASSERT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getParentComponent(), editor.get());
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));
    EXPECT_EQ (overlay.title, "QUILLON / LOAD PRESET");
    EXPECT_EQ (overlay.folder, presetFolder());
    EXPECT_EQ (overlay.wildcard, "*.xml");
    EXPECT_FALSE (overlay.saveMode);
    EXPECT_EQ (overlay.commitButton.getButtonText(), "LOAD");

    // The text file is filtered out by the wildcard, while Broken.xml is listed because its
    // content is not judged until it is committed. Init is absent because it has no file.
    juce::StringArray listed;
    for (const auto& entry : overlay.entries)
        listed.add (entry.getFileName());
    EXPECT_EQ (listed, juce::StringArray ({ "Broken.xml", "Warm.xml" }));

    // Stands for typing a name and pressing LOAD. The click is posted, so the second pump is what
    // runs the load.
    const auto commitTyped = [&] (const juce::String& text)
    {
        overlay.nameEditor.setText (text, true);
        pumpMessages();
        overlay.commitButton.triggerClick();
        pumpMessages();
    };

    // What is no preset is refused in the overlay's status line, and nothing changes.
    commitTyped ("Broken.xml");
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.statusLabel.getText(), readError);
    EXPECT_FLOAT_EQ (raw ("drive"), 10.0f);

    // A preset loads, and the overlay closes.
    commitTyped ("Warm.xml");
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FLOAT_EQ (raw ("drive"), 70.0f);
    EXPECT_EQ (processor->presetManager.getCurrentPresetName(), "Warm");
    EXPECT_EQ (programSlot().getProgramName(), "Warm");
}
} // namespace quillon::test
