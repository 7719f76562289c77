#pragma once

#include "ui/HintSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ql::ui
{
// An image push button with an optional caption. A latching key shows its latched face and a lit,
// glowing caption while it is on; the key never latches itself, its owner does through setOn.
class Key : public juce::Component,
            public HintSource
{
public:
    struct Design
    {
        juce::String id; // selects the face images in the skin
        juce::Rectangle<float> face; // in the parent's (design) coordinates
        juce::Rectangle<float> captionArea; // in the parent's (design) coordinates
        juce::String caption; // empty for none
        float fontHeight = 0.0f;
        float kerning = 0.0f;
        bool latching = false;
    };

    // Key state codes, as the skin's key faces are looked up.
    enum State
    {
        up = 0,
        latched = 1,
        down = 2
    };

    Key (Design design, std::function<void()> onClick);
    ~Key() override;

    void setOn (bool shouldBeOn);
    void setDimmed (bool shouldBeDimmed);

    bool isOn() const noexcept { return on; }
    bool isPressed() const noexcept { return pressed; }
    bool isDimmed() const noexcept { return dimmed; }
    const Design& getDesign() const noexcept { return design; }

    // The face that paint draws for the current state.
    int getStateCode() const noexcept;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // Called after every change of the pressed state (press, release, or the mouse leaving).
    std::function<void()> onPressedChange;

    // Runs when a press is released inside the key.
    std::function<void()> onClick;

private:
    Design design;
    bool on = false;
    bool pressed = false;
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Key)
};
} // namespace ql::ui
