#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orvanta::context
{
class LookAndFeel;

/** A titled text panel laid over a target, dimming what is under it, with one CLOSE button.
    The owner sets `title` and `body`, covers the target with it (coverComponent), brings it to the
    front and gives the CLOSE button the keyboard focus.
*/
class InfoOverlay : public juce::Component
{
public:
    InfoOverlay();
    ~InfoOverlay() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** Hands the keyboard focus back to the host and hides the overlay (what CLOSE does). */
    void close();

    /** The rectangles of the layout, centred on the overlay. */
    juce::Rectangle<int> getPanelArea() const;
    juce::Rectangle<int> getTitleArea() const;
    juce::Rectangle<int> getBodyArea() const;

    juce::String title;
    juce::String body;
    juce::TextButton closeButton { "CLOSE" };

private:
    std::unique_ptr<LookAndFeel> fallbackLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoOverlay)
};
} // namespace orvanta::context
