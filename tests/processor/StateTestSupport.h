#pragma once

#include "processor/ParamIDs.h"
#include "processor/QuillonAudioProcessor.h"

#include <gtest/gtest.h>

#include <map>

// Helpers shared by the state block and preset tests: setting and reading every parameter by its
// identifier, and building processor blocks by hand.
namespace state_test
{
using Values = std::map<juce::String, float>;

// A value for every parameter, each away from its default, on the parameter's grid.
inline Values distinctValues()
{
    return { { ParamIDs::drive, 72.5f },
             { ParamIDs::warmth, 90.0f },
             { ParamIDs::wowFlutter, 3.4f },
             { ParamIDs::outputDb, -7.25f },
             { ParamIDs::character, 1.0f },
             { ParamIDs::autoGain, 1.0f },
             { ParamIDs::bypass, 1.0f } };
}

inline Values defaultValues()
{
    return { { ParamIDs::drive, 35.0f },
             { ParamIDs::warmth, 50.0f },
             { ParamIDs::wowFlutter, 20.0f },
             { ParamIDs::outputDb, 0.0f },
             { ParamIDs::character, 0.0f },
             { ParamIDs::autoGain, 0.0f },
             { ParamIDs::bypass, 0.0f } };
}

inline void setValue (QuillonAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline void setValues (QuillonAudioProcessor& processor, const Values& values)
{
    for (const auto& [id, value] : values)
        setValue (processor, id, value);
}

inline float valueOf (QuillonAudioProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

inline void expectValues (QuillonAudioProcessor& processor, const Values& expected, const char* context = "")
{
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (valueOf (processor, id), value, 1.0e-4f) << context << ": " << id;
}

// A processor block as the processor writes one: "VC2!", the 32-bit length, the text, a zero byte.
// The length field can be given a different value to craft damaged blocks.
inline juce::MemoryBlock makeBlock (const juce::String& xmlText, int lengthField)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.write ("VC2!", 4);
    out.writeInt (lengthField);
    out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();
    return block;
}

inline juce::MemoryBlock makeBlock (const juce::String& xmlText)
{
    return makeBlock (xmlText, static_cast<int> (xmlText.getNumBytesAsUTF8()));
}

inline juce::String paramElement (const juce::String& id, const juce::String& value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

// The whole parameter set as XML text under the given root tag and root attributes.
inline juce::String treeText (const juce::String& tag, const Values& values, const juce::String& rootAttributes = {})
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + tag + rootAttributes + ">";

    for (const auto& [id, value] : values)
        text << paramElement (id, juce::String (value));

    return text + "</" + tag + ">";
}

inline void restore (QuillonAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

inline juce::MemoryBlock stateOf (QuillonAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace state_test
