#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvanta::context
{
/** The interface kit's look-and-feel: one dark style built around a single accent colour, with an
    embedded panel image, two button images and the kit typeface. The overlays read the public
    members directly, so they stay public and never change after construction.
*/
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit LookAndFeel (juce::Colour accentColour);
    ~LookAndFeel() override;

    /** A fresh plain font of the kit typeface at the given height. */
    juce::Font makeFont (float height) const;

    //==============================================================================
    // juce::ScrollBar::LookAndFeelMethods
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    // juce::Button::LookAndFeelMethods
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // juce::TextEditor::LookAndFeelMethods
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // juce::AlertWindow::LookAndFeelMethods
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // juce::PopupMenu::LookAndFeelMethods
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted, const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;
    void drawPopupMenuSectionHeaderWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName, const juce::PopupMenu::Options&) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;
    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight, const juce::PopupMenu::Options&) override;
    int getMenuWindowFlags() override;
    int getPopupMenuBorderSize() override;

    //==============================================================================
    const juce::Colour accent;
    const juce::Colour accentDim;
    const juce::Image panelImage;
    const juce::Image buttonUpImage;
    const juce::Image buttonDownImage;
    const juce::Typeface::Ptr typeface;

    /** The fixed colours of the kit, besides the accent. */
    static constexpr juce::uint32 panelBackgroundArgb = 0xFF080E17;
    static constexpr juce::uint32 textEditorBackgroundArgb = 0xFF101820;
    static constexpr juce::uint32 listBackgroundArgb = 0xFF0B1119;
    static constexpr juce::uint32 scrollTrackArgb = 0xFF0B1118;

    /** Corner sizes handed to drawNineSlice. */
    static constexpr int panelCorner = 12;
    static constexpr int buttonCorner = 16;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace orvanta::context
