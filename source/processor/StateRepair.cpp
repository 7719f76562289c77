#include "processor/StateRepair.h"

#include <cmath>

const juce::Identifier StateRepair::presetNameProperty { "presetName" };
const juce::Identifier StateRepair::uiScaleProperty { "uiScale" };

namespace
{
// The names the framework gives a parameter's child in the tree.
const juce::Identifier parameterChildType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

// The framework reads a child's "value" as a float, so "1e300" is as unusable as "inf".
bool holdsUsableValue (const juce::ValueTree& child)
{
    const auto* value = child.getPropertyPointer (valueProperty);
    return value == nullptr || std::isfinite (static_cast<float> (*value));
}

juce::ValueTree withType (const juce::ValueTree& tree, const juce::Identifier& type)
{
    if (tree.hasType (type))
        return tree;

    juce::ValueTree retyped (type);
    retyped.copyPropertiesAndChildrenFrom (tree, nullptr);
    return retyped;
}
} // namespace

juce::ValueTree StateRepair::repair (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& incoming)
{
    if (! incoming.isValid())
        return {};

    const auto liveType = parameters.state.isValid() ? parameters.state.getType() : juce::Identifier ("PARAMETERS");
    auto tree = withType (incoming.createCopy(), liveType);

    for (auto* parameter : parameters.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr || parameters.getParameter (ranged->paramID) != ranged)
            continue;

        const auto currentValue = parameters.getRawParameterValue (ranged->paramID)->load();
        bool found = false;

        // The framework binds a parameter to every child carrying its id in turn (the last one wins),
        // whatever the child's type, so every such child is checked.
        for (auto child : tree)
        {
            if (child.getProperty (idProperty).toString() != ranged->paramID)
                continue;

            found = true;

            if (! holdsUsableValue (child))
                child.setProperty (valueProperty, currentValue, nullptr);
        }

        if (! found)
        {
            juce::ValueTree child (parameterChildType);
            child.setProperty (idProperty, ranged->paramID, nullptr);
            child.setProperty (valueProperty, currentValue, nullptr);
            tree.appendChild (child, nullptr);
        }
    }

    if (const auto* scale = tree.getPropertyPointer (uiScaleProperty))
        if (! std::isfinite (static_cast<double> (*scale)))
            tree.removeProperty (uiScaleProperty, nullptr);

    return tree;
}

bool StateRepair::replaceState (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& incoming)
{
    auto repaired = repair (parameters, incoming);

    if (! repaired.isValid())
        return false;

    parameters.replaceState (repaired);
    return true;
}
