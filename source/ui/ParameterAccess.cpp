/*
 * Reads a live parameter value from the atomic that the JUCE parameter tree keeps for it.
 */
#include "ui/ParameterAccess.h"

#include "processor/QuillonAudioProcessor.h"

namespace ql::ui
{
float readRawValue (const ParameterAccess& access, const juce::String& id)
{
    if (auto* value = access.processor.parameters.getRawParameterValue (id))
        return value->load();

    return 0.0f;
}
} // namespace ql::ui
