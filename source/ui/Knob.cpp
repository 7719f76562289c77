/*
 * Draws a rotary parameter control and formats its read-out. Edits arrive through the DragTarget
 * base, which asks getDragParameter for something to edit and calls dragValueChanged afterwards;
 * that leads to refreshValue, which sends new text and repaints. Nothing here listens to the
 * parameter, so a change made elsewhere needs a call to refreshValue. The free functions at the
 * end turn values into text and place the four knobs in design space.
 */
#include "ui/Knob.h"

#include "processor/QuillonAudioProcessor.h"
#include "ui/Painting.h"

#include <array>
#include <cmath>

namespace ql::ui
{
namespace
{
    constexpr int decibelKind = 3;
    // Dragging up 26 pixels adds 0.1 to the normalised value, or 0.025 with Shift.
    constexpr float dragRangePixels = 260.0f;
    constexpr float valueEpsilon = 0.0001f;
    constexpr float degreesToRadians = 0.017453292f;
    constexpr std::array<float, 4> knobCentresX { 177.0f, 459.0f, 741.0f, 1023.0f };

    // Knob-local art, all centred on (114, 114).
    const juce::Rectangle<float> ringArea { 0.0f, 0.0f, 228.0f, 196.0f };
    const juce::Rectangle<float> capArea { 42.0f, 42.0f, 144.0f, 144.0f };
    const juce::Rectangle<float> pointerArea { 110.0f, 46.0f, 8.0f, 136.0f };
    const juce::Point<float> knobCentre { 114.0f, 114.0f };

    // The lit wedge is a pie on the circle of the ring image's larger side, starting a little before
    // the bottom-left end stop and ending as far past the pointer.
    constexpr float ringRadius = 228.0f;
    // At value 0 the pointer is at -135 degrees, so the wedge spans -140.625 to -129.375 and a
    // sliver stays lit.
    constexpr float litStartAngle = -2.4543693f; // -140.625 degrees
    constexpr float litOvershoot = 0.0981748f; // 5.625 degrees

    constexpr float inactiveOpacity = 0.34f;
    constexpr juce::uint8 capShadeAlpha = 87;
} // namespace

Knob::Knob (ParameterAccess& parameters, int kindToUse, juce::String parameterId)
    : kind (kindToUse), parameter (parameters.processor.parameters.getParameter (parameterId))
{
    setOpaque (true);
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

Knob::~Knob() = default;

void Knob::refreshValue()
{
    // The first call gets past the check below because lastShownValue starts at the lowest float.
    const auto value = getDisplayValue (parameter);

    if (std::abs (value - lastShownValue) < valueEpsilon)
        return;

    lastShownValue = value;
    sendValueText (value);
    repaint();
}

void Knob::setDimmed (bool shouldBeDimmed)
{
    changeLook (dimmed, shouldBeDimmed);
}

void Knob::setDisabled (bool shouldBeDisabled)
{
    changeLook (disabled, shouldBeDisabled);
}

float Knob::getPointerAngle() const
{
    const auto v = parameter != nullptr ? parameter->getValue() : 0.0f;
    // A value of 0.25 gives 67.5 - 135 = -67.5 degrees.
    return (v * 270.0f - 135.0f) * degreesToRadians;
}

void Knob::mouseEnter (const juce::MouseEvent&)
{
    showHint (true);
}

void Knob::mouseExit (const juce::MouseEvent&)
{
    showHint (false);
}

void Knob::paint (juce::Graphics& g)
{
    const auto inactive = disabled || dimmed;
    const auto opacity = inactive ? inactiveOpacity : 1.0f;
    const auto angle = getPointerAngle();
    const auto& skin = getSkinFor (this);

    paintPlateBehind (g, *this);
    drawImageStretched (g, skin.ringOff, ringArea, 1.0f);

    {
        // The saved state confines the wedge clip to this block; without it the cap and pointer
        // would be clipped too.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path wedge;
        wedge.addPieSegment (juce::Rectangle<float> (2.0f * ringRadius, 2.0f * ringRadius).withCentre (knobCentre),
                             litStartAngle,
                             angle + litOvershoot,
                             0.0f);
        g.reduceClipRegion (wedge);
        drawImageStretched (g, skin.ringOn, ringArea, opacity);
    }

    drawImageStretched (g, skin.knobcap, capArea, 1.0f);

    if (inactive)
    {
        // An inactive cap is still drawn at full opacity and darkened by this disc, unlike the lit
        // ring and pointer, which fade.
        g.setColour (juce::Colours::black.withAlpha (capShadeAlpha));
        g.fillEllipse (capArea.reduced (2.0f));
    }

    drawImageRotated (g, skin.knobPointer, pointerArea, angle, opacity);
}

juce::RangedAudioParameter* Knob::getDragParameter()
{
    // Null makes the base ignore presses, drags, wheel and double-clicks, so disabling mid-drag
    // stops further edits; dimming has no effect here.
    return disabled ? nullptr : parameter;
}

void Knob::dragValueChanged()
{
    refreshValue();
}

float Knob::getDragRangePixels()
{
    return dragRangePixels;
}

void Knob::changeLook (bool& flag, bool newValue)
{
    if (flag == newValue)
        return;

    // The read-out's dim flag follows at once, even though the value did not move; what was last
    // shown as a value stays as it was.
    flag = newValue;
    sendValueText (getDisplayValue (parameter));
    repaint();
}

void Knob::sendValueText (float value)
{
    if (onValueText)
        onValueText (formatValueText (kind, value), disabled || dimmed);
}

juce::String formatValueText (int kind, float value)
{
    if (kind == decibelKind)
    {
        // Without this, -0.04 would read "-0.0 dB".
        if (std::abs (value) < 0.05f)
            value = 0.0f;

        return juce::String (value, 1) + " dB";
    }

    return juce::String (juce::roundToInt (value)) + " %";
}

float getDisplayValue (const juce::RangedAudioParameter* parameter)
{
    if (parameter == nullptr)
        return 0.0f;

    // The value is clamped first because the conversion works on 0..1.
    const auto& range = parameter->getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue())));
}

juce::Rectangle<float> knobArtBounds()
{
    const juce::Rectangle<float> ringImage { 63.0f, 260.0f, 228.0f, 196.0f };
    const juce::Rectangle<float> ringSquare { 65.0f, 262.0f, 224.0f, 224.0f };
    // The square reaches 30 pixels below the ring image, to y = 486, which gives the height of
    // 226; the centre (177, 374) becomes (114, 114) in local coordinates.
    return ringImage.getUnion (ringSquare);
}

juce::Rectangle<float> toKnobLocal (juce::Rectangle<float> r)
{
    return r - knobArtBounds().getPosition();
}

juce::Rectangle<float> knobBounds (int index)
{
    // An index out of range asserts in debug builds and is clamped otherwise, so 7 gives the last
    // knob. Index 1 shifts the art by 459 - 177 = 282.
    jassert (juce::isPositiveAndBelow (index, (int) knobCentresX.size()));
    const auto centre = knobCentresX[(size_t) juce::jlimit (0, (int) knobCentresX.size() - 1, index)];
    return knobArtBounds().translated (centre - knobCentresX[0], 0.0f);
}
} // namespace ql::ui
