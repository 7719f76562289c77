#include "processor/ParameterText.h"

#include <cmath>

juce::String percentText (float value, int)
{
    return juce::String (juce::roundToInt (value)) + "%";
}

juce::String decibelText (float value, int)
{
    if (std::abs (value) < 0.05f)
        value = 0.0f;

    return juce::String ((double) value, 1) + " dB";
}
