#pragma once

#include "FuzzSupport.h"
#include "processor/QuillonAudioProcessor.h"

#include <functional>

namespace ql::fuzz
{
// A prepared processor whose every parameter sits away from its default, with "presetName" and
// "uiScale" set, so that an input which resets anything shows. Each input starts from that state.
class ProcessorFixture
{
public:
    ProcessorFixture()
    {
        processor.prepareToPlay (48000.0, 256);

        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (0.8f);
        processor.parameters.state.setProperty ("presetName", "Fuzz baseline", nullptr);
        processor.parameters.state.setProperty ("uiScale", 1.25, nullptr);
        baseline = processor.parameters.copyState();
    }

    // Applies one input from the baseline and checks what must hold after any input: finite
    // parameters in range, the tree's type, a finite window scale, finite audio; and, when the
    // input is one to refuse, that nothing changed at all.
    void run (const std::function<void (QuillonAudioProcessor&)>& apply, bool refused, const char* what)
    {
        processor.parameters.replaceState (baseline.createCopy());
        const auto before = parameterValues (processor);
        const auto stateBefore = processor.parameters.copyState().toXmlString();

        apply (processor);

        const auto after = parameterValues (processor);
        checkFinite (after);

        if (refused)
        {
            check (after == before, what);
            check (processor.parameters.copyState().toXmlString() == stateBefore, what);
        }

        const auto& root = processor.parameters.state;
        check (root.hasType ("PARAMETERS"), "the tree lost its type");
        check (std::isfinite ((double) root.getProperty ("uiScale", 1.0)), "non-finite uiScale");

        processSomeNoise (processor, 64);
    }

    QuillonAudioProcessor processor;

private:
    juce::ValueTree baseline;
};
} // namespace ql::fuzz
