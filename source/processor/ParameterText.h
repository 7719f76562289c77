#pragma once

#include <juce_core/juce_core.h>

// Value texts of the float parameters, as the host and the editor show them. The maximum length is
// ignored: a shortened text would show a different value.

// Whole percent, rounded to nearest with ties to even: 34.5 gives "34%", 35.5 gives "36%".
juce::String percentText (float value, int maximumLength);

// One decimal place and " dB"; magnitudes below 0.05 show as "0.0 dB", never "-0.0 dB".
juce::String decibelText (float value, int maximumLength);
