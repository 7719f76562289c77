/*
 * Shows a title and a body text on a centred panel until the CLOSE button or a close key hides it
 * through close(); the layout is worked out from the overlay's centre.
 */
#include "context/InfoOverlay.h"

#include "context/LookAndFeel.h"
#include "context/OverlayPlacement.h"
#include "context/OverlaySupport.h"

namespace orvanta::context
{
InfoOverlay::InfoOverlay()
{
    setVisible (false);
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this]
    { close(); };
}

InfoOverlay::~InfoOverlay() = default;

void InfoOverlay::close()
{
    // Comes before hiding, since JUCE offers the focus of a hidden component to its parent.
    releaseKeyboardFocusToHost (*this);
    setVisible (false);
}

juce::Rectangle<int> InfoOverlay::getPanelArea() const { return overlaySupport::fromCentre (*this, -328, -280, 656, 560); }
juce::Rectangle<int> InfoOverlay::getTitleArea() const { return overlaySupport::fromCentre (*this, -288, -242, 576, 40); }
juce::Rectangle<int> InfoOverlay::getBodyArea() const { return overlaySupport::fromCentre (*this, -288, -180, 576, 356); }

void InfoOverlay::paint (juce::Graphics& g)
{
    const auto& kit = overlaySupport::kitLookAndFeelFor (*this, fallbackLookAndFeel);

    overlaySupport::paintBackdropAndPanel (g, kit, getPanelArea());

    g.setColour (kit.accent);
    g.setFont (kit.makeFont (24.0f));
    g.drawText (title, getTitleArea().toFloat(), juce::Justification::centredLeft, true);

    g.setFont (kit.makeFont (20.0f));
    // At most 18 lines fit: 356 / 18 leaves just under 20 pixels each. The scale 0 selects JUCE's
    // default limit for squeezing text.
    g.drawFittedText (body, getBodyArea(), juce::Justification::topLeft, 18, 0.0f);
}

bool InfoOverlay::keyPressed (const juce::KeyPress& key)
{
    if (! overlaySupport::isCloseKey (key))
        return false;

    close();
    return true;
}

// Starts at 204, below the body text, which ends at -180 + 356 = 176.
void InfoOverlay::resized() { closeButton.setBounds (overlaySupport::fromCentre (*this, 144, 204, 144, 56)); }
} // namespace orvanta::context
