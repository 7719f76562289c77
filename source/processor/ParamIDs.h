#pragma once

#include <juce_core/juce_core.h>

// The parameters' identifiers. Every translation unit gets its own copy; identifiers are compared by
// text, never by address.
namespace ParamIDs
{
static const juce::String drive { "drive" };
static const juce::String warmth { "warmth" };
static const juce::String wowFlutter { "wowFlutter" };
static const juce::String outputDb { "outputDb" };
static const juce::String character { "character" };
static const juce::String autoGain { "autoGain" };
static const juce::String bypass { "bypass" };
} // namespace ParamIDs
