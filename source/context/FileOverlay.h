#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace orvanta::context
{
class LookAndFeel;

/** The kit's in-window file browser: a dimmed backdrop with a panel that lists one folder's
    sub-folders and matching files, a field for a name or a full path, a status line and the
    CLOSE and commit keys. It resolves what was typed or picked, enters folders, refuses what cannot
    be loaded, asks once before an existing file is replaced, and hands the resolved file to the
    caller's callback; the callback's text (empty for success) decides whether it closes or shows
    the error and stays open. The overlay itself reads and writes no file.
*/
class FileOverlay : public juce::Component,
                    private juce::ListBoxModel
{
public:
    using CommitCallback = std::function<juce::String (const juce::File&)>;

    FileOverlay();
    ~FileOverlay() override;

    /** Shows the overlay over the target in load mode (saveMode false) or save mode and lists the
        folder; an empty folder means the user's documents folder. */
    void open (juce::Component& target, juce::String title, juce::File startFolder, juce::String wildcard, bool saveMode, CommitCallback onCommit);

    /** Hands the keyboard focus back to the host and hides the overlay (what CLOSE does). */
    void close();

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** Files larger than this are not offered to a load callback: nothing the kit is used for
        comes near it, and reading a runaway file would stall the host. */
    static constexpr juce::int64 maximumLoadBytes = 16 * 1024 * 1024;

    /** The panel's rectangle, centred on the overlay. */
    juce::Rectangle<int> getPanelArea() const;

    //==============================================================================
    juce::String title;
    juce::String wildcard;
    juce::File folder;
    bool saveMode = false;
    bool overwriteArmed = false;
    juce::Array<juce::File> entries;
    juce::ListBox fileList { "Files" };
    juce::TextEditor nameEditor;
    juce::Label statusLabel;
    juce::Label folderLabel;
    juce::TextButton commitButton;
    juce::TextButton closeButton { "CLOSE" };
    juce::TextButton upButton { "UP" };
    CommitCallback onCommit;

private:
    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;

    // An entry with its kind taken once while listing, so that the sort never asks the file system
    // (a folder changing during the sort must not make the order inconsistent).
    struct ListedEntry
    {
        juce::File file;
        bool isFolder = false;
    };

    static bool compareEntries (const ListedEntry& a, const ListedEntry& b);

    void refresh();
    void commit();
    void commitLoad (const juce::File& target);
    void commitTarget (const juce::File& target);
    void disarm();
    bool isFolderRow (int row) const;
    LookAndFeel& kitLookAndFeel();

    std::unique_ptr<LookAndFeel> fallbackLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileOverlay)
};
} // namespace orvanta::context
