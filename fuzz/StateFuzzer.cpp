// Arbitrary bytes as a host state block, straight into the processor.
//
// Every block must leave finite parameters; a block the processor is to refuse must change nothing.

#include "FuzzSupport.h"
#include "processor/QuillonAudioProcessor.h"

namespace
{
QuillonAudioProcessor* processor = nullptr;
juce::ValueTree baseline;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    ql::fuzz::startJuce();
    processor = new QuillonAudioProcessor();
    processor->prepareToPlay (48000.0, 256);

    // A baseline away from the defaults, so that a refused block resetting anything shows.
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost (0.8f);
    processor->parameters.state.setProperty ("presetName", "Fuzz baseline", nullptr);
    processor->parameters.state.setProperty ("uiScale", 1.25, nullptr);
    baseline = processor->parameters.copyState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    processor->parameters.replaceState (baseline.createCopy());
    const auto before = ql::fuzz::parameterValues (*processor);
    const auto stateBefore = processor->parameters.copyState().toXmlString();

    processor->setStateInformation (data, (int) std::min (size, (size_t) std::numeric_limits<int>::max()));

    const auto after = ql::fuzz::parameterValues (*processor);
    ql::fuzz::checkFinite (after);

    if (! ql::fuzz::processorAccepts (data, size))
    {
        ql::fuzz::check (after == before, "a refused block changed a parameter");
        ql::fuzz::check (processor->parameters.copyState().toXmlString() == stateBefore, "a refused block changed the state tree");
    }

    const auto& root = processor->parameters.state;
    ql::fuzz::check (root.hasType ("PARAMETERS"), "the tree lost its type");
    if (root.hasProperty ("uiScale"))
        ql::fuzz::check (std::isfinite ((double) root.getProperty ("uiScale")), "non-finite uiScale");

    ql::fuzz::processSomeNoise (*processor, 64);
    return 0;
}
