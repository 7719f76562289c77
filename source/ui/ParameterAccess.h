#pragma once

#include <juce_core/juce_core.h>

class QuillonAudioProcessor;

namespace ql::ui
{
// How the surface and the knobs reach the processor's parameters by identifier. The surface owns the
// one instance; it must not outlive the processor it refers to.
struct ParameterAccess
{
    QuillonAudioProcessor& processor;
};

// The parameter's raw value in its own units (0..100, -12..12, a choice index, 0 or 1), or 0 when the
// identifier names no parameter.
float readRawValue (const ParameterAccess& access, const juce::String& id);
} // namespace ql::ui
