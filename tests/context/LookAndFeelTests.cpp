/*
 * Checks the kit's LookAndFeel by calling its drawing and measuring methods directly and reading
 * back single pixels, mostly without any window. Helpers render one menu item, outline or caption
 * into an image with a known background, so a pixel that differs from it must have been drawn.
 * Tests that depend on keyboard focus put their components in a FocusWindow on a real desktop and
 * are skipped without a display. The button background is tested through a component snapshot
 * instead, compared pixel by pixel with a nine-slice drawn separately.
 */
#include "ContextTestSupport.h"
#include "context/FontCompat.h"
#include "context/LookAndFeel.h"
#include "context/NineSlice.h"

#include <gtest/gtest.h>

namespace
{
using orvanta::context::LookAndFeel;
using orvanta::context::testing::testAccent;

// The channels are 8-bit values that are promoted to int before subtraction, so a negative
// difference does not wrap. The tolerance absorbs rounding from blending; alpha is compared as
// well, which matters for drawings on a transparent image.
bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
           && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
}

TEST (KitLookAndFeel, DimmedAccentKeepsHueAndAlpha)
{
    // Dimming scales the channels together: 0xC7, 0xC5 and 0x06 are about 0.78 of 0xFF, 0xFC and
    // 0x08, rounded. The ratio between them, and with it the hue, stays nearly the same.
    EXPECT_EQ (LookAndFeel (juce::Colour (testAccent)).accentDim.getARGB(), 0xFFC7C506u);
    EXPECT_EQ (LookAndFeel (juce::Colour (0x80FFFC08)).accentDim.getAlpha(), 0x80);
}

TEST (KitLookAndFeel, ColourTableFollowsTheAccent)
{
    const LookAndFeel lf { juce::Colour (testAccent) };
    const auto accent = juce::Colour (testAccent);

    // Backgrounds are fixed dark colours, while texts, caret and highlights derive from the
    // accent. The highlights keep its RGB and lower the alpha: 0x1F is 31 / 255, about 12 %, and
    // 0x47 is 71 / 255, about 28 %.
    const std::pair<int, juce::Colour> table[] = {
        { juce::PopupMenu::backgroundColourId, juce::Colour (0xFF080E17) },
        { juce::PopupMenu::textColourId, accent },
        { juce::PopupMenu::headerTextColourId, lf.accentDim },
        { juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x1FFFFC08) },
        { juce::PopupMenu::highlightedTextColourId, accent },
        { juce::TextEditor::backgroundColourId, juce::Colour (0xFF101820) },
        { juce::TextEditor::textColourId, accent },
        { juce::TextEditor::highlightColourId, juce::Colour (0x47FFFC08) },
        { juce::TextEditor::highlightedTextColourId, accent },
        { juce::CaretComponent::caretColourId, accent },
        { juce::AlertWindow::textColourId, accent },
        { juce::AlertWindow::backgroundColourId, juce::Colour (0xFF080E17) },
        { juce::TextButton::textColourOffId, accent },
        { juce::TextButton::textColourOnId, accent },
        { juce::ListBox::backgroundColourId, juce::Colour (0xFF0B1119) },
        { juce::ListBox::textColourId, accent },
        { juce::Label::textColourId, accent },
    };

    for (const auto& [id, colour] : table)
        EXPECT_EQ (lf.findColour (id).getARGB(), colour.getARGB()) << juce::String::toHexString (id);
}

TEST (KitLookAndFeel, KitFontsUseTheEmbeddedTypeface)
{
    LookAndFeel lf { juce::Colour (testAccent) };
    // A fatal check, since the fonts below are meant to be built from this typeface.
    ASSERT_NE (lf.typeface, nullptr);

    const auto font = lf.makeFont (18.0f);
    EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);
    // Compares pointers: the font must hold the very same typeface object, not one that merely has
    // the same name.
    EXPECT_EQ (font.getTypefacePtr(), lf.typeface);
    EXPECT_EQ (font.getStyleFlags(), juce::Font::plain);
    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (lf.getAlertWindowTitleFont().getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (lf.getAlertWindowMessageFont().getHeight(), 18.0f);
}

TEST (KitLookAndFeel, MenuHasItsBorderAndNoShadow)
{
    LookAndFeel lf { juce::Colour (testAccent) };
    EXPECT_EQ (lf.getPopupMenuBorderSize(), 12);
    // JUCE has both forms of this query, so both must give the same border.
    EXPECT_EQ (lf.getPopupMenuBorderSizeWithOptions (juce::PopupMenu::Options()), 12);
    // The drop shadow is one of the window style flags a menu may ask for; 0 asks for none.
    EXPECT_EQ (lf.getMenuWindowFlags(), 0);
}

TEST (KitLookAndFeel, PopupMenuItemSizes)
{
    LookAndFeel lf { juce::Colour (testAccent) };
    // Expected width of an item's first line: the rounded text width at height 18 plus 80 for the
    // space around it.
    const auto measured = [&lf] (const juce::String& line)
    { return juce::roundToInt (orvanta::context::stringWidth (lf.makeFont (18.0f), line)) + 80; };

    const juce::String longLine = "A first line long enough to need more than the narrowest menu width";

    struct Case
    {
        juce::String text;
        bool separator;
        int width, height;
    };

    // Width is the larger of the measured first line and a minimum, 340 for one line or 580 once a
    // newline adds a second. The second line is not measured, so "Warm" counts alone although a
    // longer phrase follows. An empty first line still gives the two-line size, and a separator is
    // 12 high at the narrowest width.
    const Case cases[] = {
        { "Reset to Init", false, juce::jmax (340, measured ("Reset to Init")), 38 },
        { "Warm\nA long phrase that explains the preset in some detail", false, juce::jmax (580, measured ("Warm")), 74 },
        { "\nOnly a second line", false, 580, 74 },
        { longLine, false, measured (longLine), 38 },
        { {}, true, 340, 12 },
    };

    // The row for longLine expects the bare measurement without a minimum, which holds only if the
    // text really exceeds 340.
    ASSERT_GT (measured (longLine), 340);

    for (const auto& c : cases)
    {
        // Starting at -1 exposes an output that the call leaves unset.
        int width = -1, height = -1;
        // The 99 is the standard item height a caller may suggest; no row expects it, so the
        // suggestion must be ignored.
        lf.getIdealPopupMenuItemSizeWithOptions (c.text, c.separator, 99, width, height, juce::PopupMenu::Options());
        EXPECT_EQ (width, c.width) << c.text;
        EXPECT_EQ (height, c.height) << c.text;
    }
}

// A black, opaque surface for drawing one menu item. Pixels the item does not touch stay exactly
// black, so the tests can compare them without a tolerance.
struct ItemCanvas
{
    ItemCanvas() { image.clear (image.getBounds(), juce::Colours::black); }

    void draw (LookAndFeel& lf, const juce::PopupMenu::Item& item, bool highlighted, juce::Rectangle<int> area)
    {
        // The graphics context ends with this method, so drawing is finished before a test reads
        // pixels.
        juce::Graphics g (image);
        lf.drawPopupMenuItemWithOptions (g, area, highlighted, item, juce::PopupMenu::Options());
    }

    juce::Image image { juce::Image::RGB, 400, 100, true };
};

juce::PopupMenu::Item makeItem (const juce::String& text, bool enabled = true, bool ticked = false)
{
    juce::PopupMenu::Item item (text);
    item.isEnabled = enabled;
    item.isTicked = ticked;
    return item;
}

TEST (KitPopupMenu, HighlightOnlyForActiveItems)
{
    LookAndFeel lf { juce::Colour (testAccent) };
    const juce::Rectangle<int> area (0, 0, 340, 38);
    // Inside the inset highlight, left of where the text starts.
    const juce::Point<int> probe (14, 19);

    ItemCanvas active;
    // Both canvases pass highlighted as true and differ only in isEnabled. Over black, the 0x1F
    // alpha leaves roughly (31, 31, 1), within the default tolerance of closeTo.
    active.draw (lf, makeItem ("Item"), true, area);
    EXPECT_TRUE (closeTo (active.image.getPixelAt (probe.x, probe.y),
                          juce::Colours::black.overlaidWith (juce::Colour (0x1FFFFC08))));
    // Outside the inset: untouched.
    EXPECT_EQ (active.image.getPixelAt (5, 19), juce::Colours::black);
    EXPECT_EQ (active.image.getPixelAt (14, 1), juce::Colours::black);

    ItemCanvas inactive;
    inactive.draw (lf, makeItem ("Item", false), true, area);
    EXPECT_EQ (inactive.image.getPixelAt (probe.x, probe.y), juce::Colours::black);
}

TEST (KitPopupMenu, TickIsADotAtItsPlace)
{
    LookAndFeel lf { juce::Colour (testAccent) };
    ItemCanvas canvas;
    // The area starts at (20, 30) rather than the origin, so a dot placed in image coordinates
    // instead of relative to the area would miss the probe.
    canvas.draw (lf, makeItem ("Item", true, true), false, { 20, 30, 340, 38 });

    EXPECT_TRUE (closeTo (canvas.image.getPixelAt (20 + 19, 30 + 17), juce::Colour (testAccent), 40));
    // Seven pixels below the probe it is black again, which bounds the size of the dot.
    EXPECT_EQ (canvas.image.getPixelAt (20 + 19, 30 + 24), juce::Colours::black);
}

TEST (KitPopupMenu, SubMenuChevronTipSitsFifteenFromTheRightEdge)
{
    LookAndFeel lf { juce::Colour (testAccent) };
    auto item = makeItem ("More");
    // The submenu is empty: merely having one is enough for the chevron.
    item.subMenu = std::make_unique<juce::PopupMenu>();

    ItemCanvas canvas;
    canvas.draw (lf, item, false, { 0, 0, 340, 38 });

    // Tip at (340 - 15, 19); the point beyond it stays dark.
    EXPECT_GT (canvas.image.getPixelAt (340 - 15 - 1, 19).getBrightness(), 0.3f);
    EXPECT_EQ (canvas.image.getPixelAt (340 - 15 + 3, 19), juce::Colours::black);
}

TEST (KitPopupMenu, SeparatorIsAnInsetLineAtTheMiddle)
{
    LookAndFeel lf { juce::Colour (testAccent) };
    juce::PopupMenu::Item separator;
    separator.isSeparator = true;

    ItemCanvas wide;
    // The middle row is 10 + 12 / 2 = 16, and black rows at 15 and 17 make the line one pixel
    // thick. Pixels 10 and 189 are each the eleventh from their end, so the inset is at least 11
    // on both sides.
    wide.draw (lf, separator, false, { 0, 10, 200, 12 });
    EXPECT_NE (wide.image.getPixelAt (100, 16), juce::Colours::black);
    EXPECT_EQ (wide.image.getPixelAt (100, 15), juce::Colours::black);
    EXPECT_EQ (wide.image.getPixelAt (100, 17), juce::Colours::black);
    EXPECT_EQ (wide.image.getPixelAt (10, 16), juce::Colours::black);
    EXPECT_EQ (wide.image.getPixelAt (189, 16), juce::Colours::black);

    ItemCanvas narrow;
    // At a width of 24 the insets leave no room for a line, and nothing may be drawn, not even a
    // reversed or stray piece.
    narrow.draw (lf, separator, false, { 0, 10, 24, 12 });
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ (narrow.image.getPixelAt (x, 16), juce::Colours::black) << x;
}

TEST (KitTextEditor, OutlineIsDimmedWithoutFocus)
{
    LookAndFeel lf { juce::Colour (testAccent) };
    // Not on the desktop, so it cannot have the keyboard focus, and the outline takes its
    // unfocused form.
    juce::TextEditor editor;
    editor.setSize (100, 40);

    juce::Image image (juce::Image::ARGB, 100, 40, true);
    {
        juce::Graphics g (image);
        lf.drawTextEditorOutline (g, 100, 40, editor);
    }

    // The image started transparent, so the pixel holds the outline's own colour and alpha: 0x73
    // is 115 / 255, about 45 %. Storing it premultiplied by alpha rounds the channels, hence the
    // tolerance.
    EXPECT_TRUE (closeTo (image.getPixelAt (50, 0), lf.accentDim.withAlpha ((juce::uint8) 0x73), 4));
}

// A window on the desktop, holding the display's keyboard focus while it lives: for what depends
// on which component has the focus.
struct FocusWindow
{
    // The children are added by pointer and stay owned by the caller. Declare them before the
    // FocusWindow, so that the window is destroyed first.
    FocusWindow (std::initializer_list<juce::Component*> children)
    {
        window.setSize (300, 100);

        for (auto* child : children)
            window.addAndMakeVisible (child);
    }

    ~FocusWindow()
    {
        // Leaving the desktop can queue messages; they are run while the window and its children
        // still exist.
        window.removeFromDesktop();
        orvanta::context::testing::pumpMessages();
    }

    void show() { orvanta::context::testing::showOnDesktop (window); }

    // Comes before the window, so the display lock outlasts it.
    const orvanta::context::testing::DisplayLock displayLock;
    juce::Component window;
};

TEST (KitTextEditor, OutlineIsTheAccentWhileTheEditorHasTheFocus)
{
    if (! orvanta::context::testing::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    LookAndFeel lf { juce::Colour (testAccent) };
    juce::TextEditor editor;
    juce::TextButton other ("OTHER");
    FocusWindow focusWindow { &editor, &other };
    editor.setBounds (0, 0, 100, 40);
    other.setBounds (150, 0, 100, 40);
    focusWindow.show();

    // Draws afresh on each call, so the result shows the focus state at that moment.
    const auto outlineAt = [&] (juce::Point<int> where)
    {
        juce::Image image (juce::Image::ARGB, 100, 40, true);
        {
            juce::Graphics g (image);
            lf.drawTextEditorOutline (g, 100, 40, editor);
        }
        return image.getPixelAt (where.x, where.y);
    };

    // Along the top, the left side and the bottom of the 1-unit outline; nothing inside it.
    const juce::Point<int> onTheOutline[] = { { 50, 0 }, { 0, 20 }, { 50, 39 } };

    editor.grabKeyboardFocus();
    // Fatal, because without the focus the colours below would say nothing about the focused
    // state.
    ASSERT_TRUE (editor.hasKeyboardFocus (true));
    for (auto where : onTheOutline)
        EXPECT_TRUE (closeTo (outlineAt (where), lf.accent, 4)) << where.toString();
    EXPECT_EQ (outlineAt ({ 50, 20 }).getAlpha(), 0);

    // Focus moves to a sibling in the same window, so the editor loses it while the window stays
    // open.
    other.grabKeyboardFocus();
    ASSERT_FALSE (editor.hasKeyboardFocus (true));
    for (auto where : onTheOutline)
        EXPECT_TRUE (closeTo (outlineAt (where), lf.accentDim.withAlpha ((juce::uint8) 0x73), 4)) << where.toString();
}

// The caption drawn alone on black: the rows in which any pixel comes near the accent.
juce::Range<int> captionRows (LookAndFeel& lf, juce::TextButton& button, bool down)
{
    // The method is called directly, so the button's background is not drawn and cannot be
    // mistaken for the caption.
    juce::Image image (juce::Image::RGB, button.getWidth(), button.getHeight(), true);
    {
        juce::Graphics g (image);
        lf.drawButtonText (g, button, false, down);
    }

    // With no matching pixel both stay -1 and the result is { -1, 0 }; a negative start therefore
    // means no caption was found. Otherwise the end is exclusive: rows 20 to 33 give { 20, 34 }.
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (closeTo (image.getPixelAt (x, y), juce::Colour (testAccent), 60))
            {
                first = first < 0 ? y : first;
                last = y;
            }

    return { first, last + 1 };
}

TEST (KitButton, CaptionIsTheAccentAndSitsLowerWhenPressed)
{
    LookAndFeel lf { juce::Colour (testAccent) };
    juce::TextButton button ("CLOSE");
    button.setSize (144, 56);

    const auto up = captionRows (lf, button, false);
    const auto down = captionRows (lf, button, true);
    ASSERT_GE (up.getStart(), 0);
    // Both ends move by one, so the caption is shifted down a pixel and not stretched.
    EXPECT_EQ (down.getStart(), up.getStart() + 1);
    EXPECT_EQ (down.getEnd(), up.getEnd() + 1);

    button.setEnabled (false);
    // A disabled caption may still be drawn, but no pixel of it may come within 60 of the accent
    // in every channel.
    EXPECT_LT (captionRows (lf, button, false).getStart(), 0);
}

TEST (KitButton, FocusedCaptionIsUnderlined)
{
    if (! orvanta::context::testing::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    LookAndFeel lf { juce::Colour (testAccent) };
    juce::TextButton button ("CLOSE");
    FocusWindow focusWindow { &button };
    button.setBounds (0, 0, 144, 56);
    focusWindow.show();

    // Measured before the button takes the focus, as the baseline for the underline.
    const auto plain = captionRows (lf, button, false);
    button.grabKeyboardFocus();
    ASSERT_TRUE (button.hasKeyboardFocus (true));
    const auto focused = captionRows (lf, button, false);

    // An unchanged top shows that the text has not moved; the larger end is the line added below
    // it.
    EXPECT_EQ (focused.getStart(), plain.getStart());
    EXPECT_GT (focused.getEnd(), plain.getEnd());
}

// Compares contents exactly, without a tolerance. The == of juce::Image only tells whether two
// handles share the same pixel data, so it cannot replace this. Different sizes are rejected
// first, which keeps the loops inside both images.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Behind its caption a button is its image nine-sliced with corner 16 over its whole rectangle: the
// image at rest, the pressed image while held down.
TEST (KitButton, BackgroundIsTheNineSlicedImageOfItsState)
{
    LookAndFeel lf { juce::Colour (testAccent) };
    juce::TextButton button;
    button.setSize (144, 56);
    button.setLookAndFeel (&lf);

    const auto nineSliced = [&] (const juce::Image& source)
    {
        juce::Image image (juce::Image::ARGB, 144, 56, true);
        juce::Graphics g (image);
        orvanta::context::drawNineSlice (g, source, { 0, 0, 144, 56 }, 16);
        return image;
    };

    // A snapshot runs the button's own painting, and so goes through the look-and-feel set above.
    const auto snapshot = [&]
    { return button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f); };

    const auto up = nineSliced (lf.buttonUpImage);
    const auto down = nineSliced (lf.buttonDownImage);
    // If the source images gave equal results, the matches below could not tell which one the
    // button had used.
    ASSERT_FALSE (samePixels (up, down));
    ASSERT_FALSE (samePixels (up, nineSliced (lf.panelImage)));

    const auto atRest = snapshot();
    EXPECT_TRUE (samePixels (atRest, up));

    // The images are opaque to their corners, so the button hides what lies behind it; resampling
    // at the image's edge may let a trace of the background through the outermost pixels.
    for (auto corner : { juce::Point<int> (0, 0), { 143, 0 }, { 0, 55 }, { 143, 55 }, { 72, 28 } })
        EXPECT_GE (atRest.getPixelAt (corner.x, corner.y).getAlpha(), 250) << corner.toString();

    // A caption changes nothing outside the area it is drawn in.
    button.setButtonText ("CLOSE");
    const auto captioned = snapshot();
    // The button's 144 x 56 inset by 12 at the sides and 6 at top and bottom: 144 - 24 = 120 and
    // 56 - 12 = 44.
    const juce::Rectangle<int> captionArea { 12, 6, 120, 44 };

    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 144; ++x)
            if (! captionArea.contains (x, y))
                ASSERT_EQ (captioned.getPixelAt (x, y).toString(), up.getPixelAt (x, y).toString()) << x << ", " << y;

    // The caption is removed again, so that the whole rectangle can be compared with the pressed
    // background.
    button.setButtonText ({});
    button.setState (juce::Button::buttonDown);
    EXPECT_TRUE (samePixels (snapshot(), down));

    // The button does not own lf, so the link is cut before either goes out of scope.
    button.setLookAndFeel (nullptr);
}
} // namespace

namespace
{
TEST (KitLookAndFeel, DecodesTheKitImagesAtTwiceTheDesignResolution)
{
    const LookAndFeel lf { juce::Colour (testAccent) };

    // Halved, these are 400 x 320 and 240 x 56 design units; 56 is the button height used in the
    // tests above.
    EXPECT_EQ (lf.panelImage.getBounds(), juce::Rectangle<int> (0, 0, 800, 640));
    EXPECT_EQ (lf.buttonUpImage.getBounds(), juce::Rectangle<int> (0, 0, 480, 112));
    EXPECT_EQ (lf.buttonDownImage.getBounds(), juce::Rectangle<int> (0, 0, 480, 112));

    for (const auto* image : { &lf.panelImage, &lf.buttonUpImage, &lf.buttonDownImage })
        EXPECT_EQ (image->getPixelAt (0, 0).getAlpha(), 255);
}

TEST (KitLookAndFeel, EachInstanceDecodesItsOwnImages)
{
    const LookAndFeel first { juce::Colour (testAccent) };
    const LookAndFeel second { juce::Colour (testAccent) };
    // Compares the identity of the pixel data, not its contents: the pictures look the same, but
    // the instances must not share them.
    EXPECT_NE (first.panelImage, second.panelImage);
}
} // namespace
