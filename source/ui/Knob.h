#pragma once

#include "ui/DragTarget.h"
#include "ui/HintSource.h"
#include "ui/ParameterAccess.h"

#include <functional>
#include <limits>

namespace ql::ui
{
// The surface's rotary control, bound to one parameter that it edits itself (drag, Shift for fine,
// wheel steps, double-click for the default). It draws the unlit ring, the ring lit up to the value,
// the cap and the rotated pointer, and sends its read-out text through onValueText.
class Knob : public DragTarget,
             public HintSource
{
public:
    // kind 3 reads out in decibels, any other kind in per cent.
    Knob (ParameterAccess& parameters, int kind, juce::String parameterId);
    ~Knob() override;

    // Sends the read-out (and repaints) when the value moved since the last one sent.
    void refreshValue();

    // Each re-sends the read-out and repaints when the flag changes. A disabled knob refuses edits; a
    // dimmed one only looks it.
    void setDimmed (bool shouldBeDimmed);
    void setDisabled (bool shouldBeDisabled);

    bool isDimmed() const noexcept { return dimmed; }
    bool isDisabled() const noexcept { return disabled; }
    int getKind() const noexcept { return kind; }
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

    // The pointer's angle in radians, clockwise from 12 o'clock: -135 degrees at 0, +135 at 1.
    float getPointerAngle() const;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    juce::RangedAudioParameter* getDragParameter() override;
    void dragValueChanged() override;
    float getDragRangePixels() override;

    std::function<void (const juce::String& text, bool dimmed)> onValueText;

private:
    void changeLook (bool& flag, bool newValue);
    void sendValueText (float value);

    int kind;
    juce::RangedAudioParameter* parameter = nullptr;
    float lastShownValue = std::numeric_limits<float>::lowest();
    bool disabled = false;
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

// The read-out text: kind 3 as decibels with one decimal ("-3.5 dB", "0.0 dB" for |v| < 0.05), any
// other kind as a rounded per cent ("35 %").
juce::String formatValueText (int kind, float value);

// The parameter's value in its own units, snapped to its legal values; 0 without a parameter.
float getDisplayValue (const juce::RangedAudioParameter* parameter);

// The first knob's art in design space, (63, 260, 228, 226): the ring image and the ring square.
juce::Rectangle<float> knobArtBounds();

// A design-space rectangle of the first knob's art in knob-local coordinates.
juce::Rectangle<float> toKnobLocal (juce::Rectangle<float> r);

// The design-space bounds of knob 0..3; the knob centres are x = 177, 459, 741 and 1023.
juce::Rectangle<float> knobBounds (int index);
} // namespace ql::ui
