#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Mouse events made by hand, so widgets can be driven without a window, and a listener that records
// what a parameter reports to the host.
namespace widget_test
{
inline juce::MouseEvent mouseEvent (juce::Component& component,
                                    juce::Point<float> position,
                                    juce::Point<float> pressPosition,
                                    juce::ModifierKeys modifiers = {},
                                    int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             pressPosition,
             now,
             clicks,
             position != pressPosition };
}

inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = {})
{
    return mouseEvent (component, position, position, modifiers);
}

inline juce::MouseWheelDetails wheel (float deltaY)
{
    juce::MouseWheelDetails details {};
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}

inline const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };

// Counts the gestures a parameter reports and keeps every value it sends to the host.
struct GestureRecorder : public juce::AudioProcessorParameter::Listener
{
    explicit GestureRecorder (juce::AudioProcessorParameter& p)
        : parameter (p) { parameter.addListener (this); }
    ~GestureRecorder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float newValue) override
    {
        values.push_back (newValue);

        // The host should see every edit while the parameter is touched.
        if (! isOpen())
            ++valuesOutsideGesture;
    }

    void parameterGestureChanged (int, bool starting) override
    {
        (starting ? begun : ended)++;

        if (begun - ended > 1 || ended > begun)
            unbalanced = true;
    }

    bool isOpen() const { return begun != ended; }

    juce::AudioProcessorParameter& parameter;
    int begun = 0;
    int ended = 0;
    int valuesOutsideGesture = 0;
    bool unbalanced = false; // nested begins, or an end without a begin
    std::vector<float> values;

    JUCE_DECLARE_NON_COPYABLE (GestureRecorder)
};
} // namespace widget_test
