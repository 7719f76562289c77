/*
 * Draws JUCE's stock widgets in the kit's style from two colours, three images and one typeface,
 * which the constructor prepares once for all later painting. Widgets drawn by JUCE itself pick up
 * the colours registered there, while the overrides paint buttons, text fields, scroll bars,
 * alerts and popup menus directly. Text drawn here gets its font from makeFont(), so a build
 * without the typeface changes in one place. Popup menu items may carry a second line after a
 * newline; the code that measures an item and the code that draws it must agree on that layout.
 */
#include "context/LookAndFeel.h"

#include "context/FontCompat.h"
#include "context/KitResources.h"
#include "context/NineSlice.h"

namespace orvanta::context
{
namespace
{
    juce::Image decodeImage (KitResource block)
    {
        // A missing block gives a null image, which drawNineSlice skips. A negative size must not
        // reach the cast, where it would become a huge unsigned length.
        if (block.data == nullptr || block.size <= 0)
            return {};

        return juce::ImageFileFormat::loadFrom (block.data, static_cast<size_t> (block.size));
    }

    juce::Typeface::Ptr createKitTypeface()
    {
        const auto block = kitResources::typeface();

        // A null typeface is a valid result: makeFont() tests for it on each call.
        if (block.data == nullptr || block.size <= 0)
            return nullptr;

        return juce::Typeface::createSystemTypefaceFor (block.data, static_cast<size_t> (block.size));
    }

    juce::String firstLineOf (const juce::String& text) { return text.upToFirstOccurrenceOf ("\n", false, false); }

    // Small components would otherwise give negative sizes: a button 20 wide minus 24 of margin
    // comes to -4, which becomes 0 here.
    juce::Rectangle<float> nonNegative (float x, float y, float width, float height)
    {
        return { x, y, juce::jmax (0.0f, width), juce::jmax (0.0f, height) };
    }
} // namespace

// The images and the typeface are decoded here so that painting does not have to do it. The dim
// colour keeps the accent's hue at 78 % of its brightness and serves for secondary text and
// outlines.
LookAndFeel::LookAndFeel (juce::Colour accentColour)
    : accent (accentColour), accentDim (accentColour.withMultipliedBrightness (0.78f)), panelImage (decodeImage (kitResources::panelImage())), buttonUpImage (decodeImage (kitResources::buttonUpImage())), buttonDownImage (decodeImage (kitResources::buttonDownImage())), typeface (createKitTypeface())
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (panelBackgroundArgb));
    setColour (juce::PopupMenu::textColourId, accent);
    setColour (juce::PopupMenu::headerTextColourId, accentDim);
    // The cast picks the overload that takes alpha from 0 to 255; Colour also has one for a float
    // from 0 to 1, and a plain int would be ambiguous. 0x1F is 31 of 255, about 12 %.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accent.withAlpha ((juce::uint8) 0x1F));
    setColour (juce::PopupMenu::highlightedTextColourId, accent);
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (textEditorBackgroundArgb));
    setColour (juce::TextEditor::textColourId, accent);
    setColour (juce::TextEditor::highlightColourId, accent.withAlpha ((juce::uint8) 0x47));
    setColour (juce::TextEditor::highlightedTextColourId, accent);
    setColour (juce::CaretComponent::caretColourId, accent);
    setColour (juce::AlertWindow::textColourId, accent);
    setColour (juce::AlertWindow::backgroundColourId, juce::Colour (panelBackgroundArgb));
    setColour (juce::TextButton::textColourOffId, accent);
    setColour (juce::TextButton::textColourOnId, accent);
    setColour (juce::ListBox::backgroundColourId, juce::Colour (listBackgroundArgb));
    setColour (juce::ListBox::textColourId, accent);
    setColour (juce::Label::textColourId, accent);
}

LookAndFeel::~LookAndFeel() = default;

juce::Font LookAndFeel::makeFont (float height) const
{
    // Only a build without the typeface block gets here without one; the default sans-serif face
    // keeps every text readable.
    if (typeface == nullptr)
        return juce::Font (height);

    return fontFromTypeface (typeface, height);
}

//==============================================================================
void LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.setColour (juce::Colour (scrollTrackArgb));
    g.fillRoundedRectangle (juce::Rectangle<int> (x, y, width, height).toFloat(), 3.0f);

    // The thumb's start and length run along the scrolling direction; across it, 3 pixels stay
    // free on each side, so a bar 12 wide has a thumb 6 wide.
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x + 3, thumbStartPosition, width - 6, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y + 3, thumbSize, height - 6);
    g.setColour (accentDim.withAlpha ((juce::uint8) 0xB2));
    g.fillRoundedRectangle (thumb.toFloat(), 3.0f);
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool shouldDrawButtonAsDown)
{
    // Just the pressed state changes the picture; the background colour and the hover state passed
    // in are ignored.
    drawNineSlice (g, shouldDrawButtonAsDown ? buttonDownImage : buttonUpImage, button.getLocalBounds(), buttonCorner);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int) { return makeFont (18.0f); }

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    auto font = makeFont (19.0f);

    // setUnderline rather than the underlined style flag: on JUCE 7 changing the style flags of a
    // font made from an embedded typeface drops that typeface.
    if (button.hasKeyboardFocus (true))
        font.setUnderline (true);

    // The underline set above is what marks keyboard focus on a button, as the background does not
    // show it.
    g.setFont (font);
    g.setColour (button.isEnabled() ? accent : accentDim.withAlpha ((juce::uint8) 0x8C));

    // The label moves down one pixel with the pressed image.
    const auto drop = shouldDrawButtonAsDown ? 1.0f : 0.0f;
    g.drawText (button.getButtonText(),
                nonNegative (12.0f, 6.0f + drop, (float) button.getWidth() - 24.0f, (float) button.getHeight() - 12.0f),
                juce::Justification::centred,
                true);
}

void LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (textEditorBackgroundArgb));
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, width, height).toFloat(), 4.0f);
}

void LookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The focused field gets the full accent colour; the others have a dim outline at 0x73, about
    // 45 %.
    g.setColour (editor.hasKeyboardFocus (true) ? accent : accentDim.withAlpha ((juce::uint8) 0x73));
    // The half-pixel inset centres the 1 pixel line on whole pixels: at a width of 200 it runs
    // from 0.5 to 199.5 and is not clipped at the edge.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 4.0f, 1.0f);
}

void LookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // The panel goes first, because the finished text layout is drawn on top of it.
    drawNineSlice (g, panelImage, alert.getLocalBounds(), panelCorner);
    textLayout.draw (g, textArea.toFloat());
}

juce::Font LookAndFeel::getAlertWindowTitleFont() { return makeFont (24.0f); }
juce::Font LookAndFeel::getAlertWindowMessageFont() { return makeFont (18.0f); }
juce::Font LookAndFeel::getAlertWindowFont() { return makeFont (18.0f); }

//==============================================================================
void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawNineSlice (g, panelImage, { 0, 0, width, height }, panelCorner);
}

void LookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height, const juce::PopupMenu::Options&)
{
    drawPopupMenuBackground (g, width, height);
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        const auto left = area.getX() + 12;
        const auto right = area.getRight() - 12;

        // An area of 24 pixels or less has no room between the two margins, so no line is drawn.
        if (right > left)
        {
            g.setColour (accentDim.withAlpha ((juce::uint8) 0x40));
            g.drawHorizontalLine (area.getY() + area.getHeight() / 2, (float) left, (float) right);
        }
        return;
    }

    // Both kinds of item are laid out from this inset rectangle. For a two-line item 74 high, it
    // is 68 high and starts at 3; the first line fills 5 to 31 and the description 31 to 69.
    const juce::Rectangle<int> r (area.getX() + 10, area.getY() + 3, juce::jmax (0, area.getWidth() - 20), juce::jmax (0, area.getHeight() - 6));

    // A disabled item gets no highlight, so it does not look as if it could be chosen.
    if (isHighlighted && isActive)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 0x1F));
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
    }

    g.setColour (isActive ? accent : accentDim);
    g.setFont (makeFont (18.0f));
    g.drawText (firstLineOf (text),
                nonNegative ((float) r.getX() + 24.0f, (float) r.getY() + 2.0f, (float) r.getWidth() - 48.0f, 26.0f),
                juce::Justification::centredLeft,
                true);

    // Everything after the first newline is the description, in smaller dim type and fitted into
    // at most two lines.
    if (text.containsChar ('\n'))
    {
        g.setColour (accentDim);
        g.setFont (makeFont (16.0f));
        g.drawFittedText (text.fromFirstOccurrenceOf ("\n", false, false),
                          { r.getX() + 24, r.getY() + 28, juce::jmax (0, r.getWidth() - 42), 38 },
                          juce::Justification::topLeft,
                          2,
                          0.0f);
    }

    // The dot and the chevron sit in the 24 pixel margins that the first line leaves free on both
    // sides, so neither overlaps it.
    if (isTicked)
    {
        g.setColour (accent);
        g.fillEllipse ((float) r.getX() + 6.0f, (float) r.getY() + 11.0f, 6.0f, 6.0f);
    }

    if (hasSubMenu)
    {
        const auto right = (float) r.getRight();
        const auto middle = (float) (r.getY() + r.getHeight() / 2);

        juce::Path chevron;
        chevron.startNewSubPath (right - 11.0f, middle - 4.0f);
        chevron.lineTo (right - 5.0f, middle);
        chevron.lineTo (right - 11.0f, middle + 4.0f);

        g.setColour (accent);
        g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void LookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted, const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&)
{
    // An item's shortcut text, icon and own colour are not passed on, as drawPopupMenuItem() draws
    // none of them.
    drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, isHighlighted, item.isTicked, item.subMenu != nullptr, item.text, {}, nullptr, nullptr);
}

void LookAndFeel::drawPopupMenuSectionHeaderWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName, const juce::PopupMenu::Options&)
{
    g.setColour (accentDim);
    g.setFont (makeFont (16.0f));
    g.drawText (sectionName,
                juce::Rectangle<int> (area.getX() + 24, area.getY(), juce::jmax (0, area.getWidth() - 48), juce::jmax (0, area.getHeight())),
                juce::Justification::centredLeft,
                true);
}

juce::Font LookAndFeel::getPopupMenuFont() { return makeFont (18.0f); }

void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth, int& idealHeight)
{
    const auto twoLines = text.containsChar ('\n');
    // Measured with the same 18 point font that draws the first line. Drawing takes 20 + 48 = 68
    // pixels of margin, so the 80 added here leaves 12 to spare. The description is not measured,
    // since it wraps within the width.
    const auto measured = juce::roundToInt (stringWidth (makeFont (18.0f), firstLineOf (text))) + 80;

    // A label measuring 300 asks for 380 on a one-line item, but 580 when a description follows,
    // because the larger value wins.
    idealWidth = juce::jmax (twoLines ? 580 : 340, measured);
    // These heights belong to the fixed offsets in drawPopupMenuItem(); changing one side without
    // the other would cut off the description or leave a gap. JUCE's standard item height is
    // ignored.
    idealHeight = isSeparator ? 12 : (twoLines ? 74 : 38);
}

void LookAndFeel::getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight, const juce::PopupMenu::Options&)
{
    getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

// No extra window style is requested, so the menu gets no native drop shadow from here.
int LookAndFeel::getMenuWindowFlags() { return 0; }

// Keeps the items 12 pixels away from the edge of the panel image drawn behind them.
int LookAndFeel::getPopupMenuBorderSize() { return 12; }
} // namespace orvanta::context
