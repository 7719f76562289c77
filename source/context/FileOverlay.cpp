/*
 * Runs an in-window file browser, from a typed or picked name to the caller's callback. open()
 * resets the state and lists the folder through refresh(); typing, selecting a row, UP and
 * double-clicks then change the field or the folder. Return and the commit key go to commit(),
 * which turns the text into a file and, when loading, passes it to commitLoad(); a double-clicked
 * file goes there without using the field. Both ways end in commitTarget(), where the callback's
 * result closes the overlay or fills the status line. The overwriteArmed flag links two successive
 * commits, so a change of name or folder has to clear it.
 */
#include "context/FileOverlay.h"

#include "context/LookAndFeel.h"
#include "context/OverlayPlacement.h"
#include "context/OverlaySupport.h"
#include "context/PlatformFiles.h"

#include <algorithm>
#include <vector>

namespace orvanta::context
{
namespace
{
    namespace texts
    {
        // The three captions belong to the commit key and follow saveMode and overwriteArmed; the
        // sentences after them are shown in the status line.
        const char* const saveCaption = "SAVE PRESET";
        const char* const loadCaption = "LOAD";
        const char* const overwriteCaption = "OVERWRITE";
        const char* const listingHint = "Double-click a folder to open it, or paste a full file path below.";
        const char* const emptyListing = "No matching files in this folder. Paste a file path or use UP to browse.";
        const char* const nothingEntered = "Enter a name or select a file first.";
        const char* const fileNotFound = "File not found. Select a file or check the path.";
        const char* const fileTooLarge = "This file is too large to load.";
        const char* const alreadyExists = "This file already exists. Click OVERWRITE to replace it.";
        const char* const nobodyListening = "This file cannot be used here: nothing has been set up to take it.";
    } // namespace texts

    juce::String extensionForSaving (const juce::String& wildcard)
    {
        // "*.abc" gives ".abc", while "*.abc;*.xyz" gives ".abc;*.xyz". commit() recognises the
        // second kind by its semicolon and then leaves the typed extension alone.
        if (! wildcard.containsChar ('*'))
            return {};

        return wildcard.fromFirstOccurrenceOf ("*", false, false);
    }
} // namespace

FileOverlay::FileOverlay()
{
    // The list asks this object for its rows from here on; entries is still empty, so it finds
    // none until open() has run refresh().
    fileList.setModel (this);

    setComponentID ("contextFiles");
    setVisible (false);
    setWantsKeyboardFocus (true);

    for (auto* child : std::initializer_list<juce::Component*> { &fileList, &nameEditor, &statusLabel, &folderLabel, &commitButton, &closeButton, &upButton })
        addAndMakeVisible (child);

    fileList.setRowHeight (36);
    fileList.setOutlineThickness (0);

    nameEditor.setComponentID ("contextFileName");
    commitButton.setComponentID ("contextFileCommit");
    closeButton.setComponentID ("contextFileClose");

    // An edited name is a different file, so a confirmation given for the old one must not carry
    // over.
    nameEditor.onTextChange = [this]
    { disarm(); };
    // Return and the commit key share commit(), so a second Return confirms an overwrite just as a
    // second click does.
    nameEditor.onReturnKey = [this]
    { commit(); };
    commitButton.onClick = [this]
    { commit(); };
    closeButton.onClick = [this]
    { close(); };
    upButton.onClick = [this]
    {
        folder = folder.getParentDirectory();
        refresh();
    };
}

// The list is a member and is destroyed after this body, so it is cut off from its model before
// the overlay comes apart around it.
FileOverlay::~FileOverlay() { fileList.setModel (nullptr); }

void FileOverlay::open (juce::Component& target, juce::String newTitle, juce::File startFolder, juce::String newWildcard, bool newSaveMode, CommitCallback newOnCommit)
{
    title = std::move (newTitle);
    folder = std::move (startFolder);
    wildcard = std::move (newWildcard);
    saveMode = newSaveMode;
    onCommit = std::move (newOnCommit);
    overwriteArmed = false;

    // This has to come before the directory is created and the listing made, as both work on the
    // final folder.
    if (folder.getFullPathName().isEmpty())
        folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    // A folder that cannot be created is not reported: its listing is simply empty.
    if (saveMode && folder.getFullPathName().isNotEmpty())
        folder.createDirectory();

    coverComponent (*this, target);

    const auto& kit = kitLookAndFeel();

    // A TextEditor applies its font and text colour to text added afterwards, so both are set
    // before the field is emptied.
    nameEditor.setFont (kit.makeFont (20.0f));
    nameEditor.setColour (juce::TextEditor::textColourId, kit.accent);
    nameEditor.setText ({}, true);
    nameEditor.setTextToShowWhenEmpty (saveMode ? "Preset name" : "Select a file or paste a full path",
                                       kit.accentDim);

    for (auto* label : { &statusLabel, &folderLabel })
    {
        label->setFont (kit.makeFont (16.0f));
        label->setColour (juce::Label::textColourId, kit.accentDim);
        label->setJustificationType (juce::Justification::topLeft);
    }

    commitButton.setButtonText (saveMode ? texts::saveCaption : texts::loadCaption);

    // Needs folder, wildcard and saveMode in place. It also writes the folder and status lines,
    // which wipes any message left from the last time the overlay was open.
    refresh();

    // Raises the overlay and lets it take the focus first; the name field then takes the focus
    // over, so that the user can type at once.
    toFront (true);

    // Only a component on screen can hold the focus (an editor drawn off screen has none).
    if (nameEditor.isShowing())
        nameEditor.grabKeyboardFocus();
}

void FileOverlay::close()
{
    // The focus is given up while the overlay is still visible: hiding a focused component makes
    // JUCE offer the focus to its parent. The folder, callback and listing stay as they are until
    // the next open().
    releaseKeyboardFocusToHost (*this);
    setVisible (false);
}

void FileOverlay::disarm()
{
    overwriteArmed = false;
    commitButton.setButtonText (saveMode ? texts::saveCaption : texts::loadCaption);
}

//==============================================================================
bool FileOverlay::compareEntries (const ListedEntry& a, const ListedEntry& b)
{
    // Folders sort before files. Within a kind the order ignores case and compares digits by
    // value, so "Pad 2" comes before "Pad 10". Equal names give false both ways round, as
    // std::sort requires.
    if (a.isFolder != b.isFolder)
        return a.isFolder;

    return a.file.getFileName().compareNatural (b.file.getFileName(), false) < 0;
}

void FileOverlay::refresh()
{
    // The same name in another folder is another file, so a pending overwrite ends with each new
    // listing.
    disarm();

    std::vector<ListedEntry> listed;

    for (const auto& child : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        listed.push_back ({ child, true });

    // The wildcard filters files alone; folders are listed whatever their names, or the user could
    // not browse through them.
    for (const auto& child : folder.findChildFiles (juce::File::findFiles, false, wildcard))
        listed.push_back ({ child, false });

    std::sort (listed.begin(), listed.end(), compareEntries);

    entries.clearQuick();

    for (const auto& entry : listed)
        entries.add (entry.file);

    // Row numbers now stand for other entries, so the old selection is dropped. updateContent()
    // makes the list read the new row count, and the repaint covers a new listing that has as many
    // rows as the old one.
    fileList.deselectAllRows();
    fileList.updateContent();
    fileList.repaint();

    folderLabel.setText (folder.getFullPathName(), juce::dontSendNotification);

    // Folders count as entries too, so the hint for an empty listing appears when there is neither
    // a sub-folder nor a matching file.
    statusLabel.setText (entries.isEmpty() ? texts::emptyListing : texts::listingHint, juce::dontSendNotification);
}

//==============================================================================
void FileOverlay::commit()
{
    // Trimmed again inside the quotes: " Warm" pasted with its quotes must be checked, and handed
    // on, as the Warm that the caller will write.
    const auto text = nameEditor.getText().trim().unquoted().trim();

    if (text.isEmpty())
    {
        statusLabel.setText (texts::nothingEntered, juce::dontSendNotification);
        return;
    }

    // With no folder at all a relative name would resolve against the host's working folder.
    if (! juce::File::isAbsolutePath (text) && folder.getFullPathName().isEmpty())
    {
        statusLabel.setText (texts::emptyListing, juce::dontSendNotification);
        return;
    }

    // A full path ignores the listed folder; anything else is taken relative to it, so "Warm"
    // means the Warm inside that folder and ".." its parent.
    auto target = juce::File::isAbsolutePath (text) ? juce::File (text) : folder.getChildFile (text);

    // Tested before an extension is added, and in both modes: typing the name of an existing
    // folder opens it instead of saving a file under that name.
    if (target.isDirectory())
    {
        folder = target;
        refresh();
        return;
    }

    if (! saveMode)
    {
        commitLoad (target);
        return;
    }

    // The extension is settled before the existence test, so that the question concerns the file
    // to be written. With "*.abc", "Warm" becomes "Warm.abc"; with several patterns the name stays
    // as typed.
    const auto extension = extensionForSaving (wildcard);

    if (! extension.containsChar (';'))
        target = target.withFileExtension (extension);

    // The name the caller writes is trimmed; the file asked about must be that same file.
    const auto stem = target.getFileNameWithoutExtension().trim();

    // A full path may end in a name that has nothing but blanks before its extension, and trimming
    // leaves no name of it.
    if (stem.isEmpty())
    {
        statusLabel.setText (texts::nothingEntered, juce::dontSendNotification);
        return;
    }

    target = target.getSiblingFile (stem + target.getFileExtension());

    // The first commit on an existing file arms and returns; the second, with name and folder
    // unchanged, finds the flag set and goes on. The flag also survives an error from the
    // callback, so a retry does not ask again.
    if (target.existsAsFile() && ! overwriteArmed)
    {
        overwriteArmed = true;
        commitButton.setButtonText (texts::overwriteCaption);
        statusLabel.setText (texts::alreadyExists, juce::dontSendNotification);
        return;
    }

    commitTarget (target);
}

void FileOverlay::commitLoad (const juce::File& target)
{
    // commit() has already ruled folders out, but a double-clicked row may have turned into one
    // since isFolderRow() looked.
    if (target.isDirectory())
    {
        folder = target;
        refresh();
        return;
    }

    // Has to come before the size test, because getSize() gives 0 for a missing file, which would
    // pass the limit.
    if (! isRegularFile (target))
    {
        statusLabel.setText (texts::fileNotFound, juce::dontSendNotification);
        return;
    }

    // The limit itself is allowed: 16,777,216 bytes still load, one byte more is refused.
    if (target.getSize() > maximumLoadBytes)
    {
        statusLabel.setText (texts::fileTooLarge, juce::dontSendNotification);
        return;
    }

    commitTarget (target);
}

void FileOverlay::commitTarget (const juce::File& target)
{
    // Calling an empty std::function throws, so a missing callback is reported in the status line
    // instead.
    if (onCommit == nullptr)
    {
        statusLabel.setText (texts::nobodyListening, juce::dontSendNotification);
        return;
    }

    // A copy: the callback may open this overlay again, which replaces onCommit while it runs, or
    // even delete the overlay.
    const auto callback = onCommit;
    // Becomes null if the callback deletes the overlay. Until that has been tested, nothing after
    // the call may touch a member; callback and error are locals and stay valid.
    juce::Component::SafePointer<FileOverlay> self (this);
    const auto error = callback (target);

    if (self == nullptr)
        return;

    if (error.isEmpty())
        close();
    else
        statusLabel.setText (error, juce::dontSendNotification);
}

//==============================================================================
int FileOverlay::getNumRows() { return entries.size(); }

// Asked of the file system each time: a row shows, and acts on, what its entry is now.
bool FileOverlay::isFolderRow (int row) const { return juce::isPositiveAndBelow (row, entries.size()) && entries.getReference (row).isDirectory(); }

void FileOverlay::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // JUCE may ask for rows beyond the end of the list, for instance to fill the space under the
    // last entry.
    if (! juce::isPositiveAndBelow (rowNumber, entries.size()))
        return;

    const auto& kit = kitLookAndFeel();

    if (rowIsSelected)
    {
        g.setColour (kit.accent.withAlpha ((juce::uint8) 0x1F));
        g.fillRoundedRectangle (juce::Rectangle<int> (4, 2, width - 8, height - 4).toFloat(), 4.0f);
    }

    const auto name = entries.getReference (rowNumber).getFileNameWithoutExtension();

    g.setColour (rowIsSelected ? kit.accent : kit.accentDim);
    g.setFont (kit.makeFont (19.0f));
    g.drawText (isFolderRow (rowNumber) ? "[+] " + name : name, juce::Rectangle<int> (16, 0, width - 32, height), juce::Justification::centredLeft, true);
}

void FileOverlay::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (! juce::isPositiveAndBelow (row, entries.size()))
        return;

    // A copy, not a reference into entries: refresh() clears that array, and the callback reached
    // through commitLoad() may delete the overlay while it still uses the file.
    const auto entry = entries[row];

    if (isFolderRow (row))
    {
        folder = entry;
        refresh();
        return;
    }

    // The row's own file, whatever the field holds: the name field may have been edited after the
    // row was selected, or the row may already have been selected before that.
    if (! saveMode)
        commitLoad (entry);
}

void FileOverlay::selectedRowsChanged (int lastRowSelected)
{
    // Clearing the selection reports row -1, which leaves the field as it is. For a file, the bare
    // name is enough, since commit() resolves it against the listed folder.
    if (juce::isPositiveAndBelow (lastRowSelected, entries.size()) && ! isFolderRow (lastRowSelected))
        nameEditor.setText (entries[lastRowSelected].getFileName(), true);
}

//==============================================================================
juce::Rectangle<int> FileOverlay::getPanelArea() const { return overlaySupport::fromCentre (*this, -320, -310, 640, 620); }

void FileOverlay::paint (juce::Graphics& g)
{
    const auto& kit = kitLookAndFeel();

    overlaySupport::paintBackdropAndPanel (g, kit, getPanelArea());

    g.setColour (kit.accent);
    g.setFont (kit.makeFont (24.0f));
    g.drawText (title, overlaySupport::fromCentre (*this, -280, -278, 560, 36), juce::Justification::centredLeft, true);

    g.setColour (kit.accentDim);
    g.setFont (kit.makeFont (18.0f));
    g.drawText (saveMode ? "PRESET NAME" : "FILE NAME OR PATH", overlaySupport::fromCentre (*this, -280, 56, 560, 24), juce::Justification::centredLeft, true);
}

bool FileOverlay::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves the key to the components further up.
    if (! overlaySupport::isCloseKey (key))
        return false;

    close();
    return true;
}

void FileOverlay::resized()
{
    using overlaySupport::fromCentre;

    folderLabel.setBounds (fromCentre (*this, -280, -232, 444, 44));
    upButton.setBounds (fromCentre (*this, 180, -238, 108, 48));
    fileList.setBounds (fromCentre (*this, -280, -182, 560, 220));
    nameEditor.setBounds (fromCentre (*this, -280, 84, 560, 40));
    statusLabel.setBounds (fromCentre (*this, -280, 138, 560, 68));
    closeButton.setBounds (fromCentre (*this, -288, 224, 152, 56));
    commitButton.setBounds (fromCentre (*this, 40, 224, 248, 56));
}

LookAndFeel& FileOverlay::kitLookAndFeel() { return overlaySupport::kitLookAndFeelFor (*this, fallbackLookAndFeel); }
} // namespace orvanta::context
