// Arbitrary bytes as a preset file, loaded through the preset library from any folder.
//
// Every file must leave finite parameters; a file that is not XML must change nothing.

#include "FuzzSupport.h"
#include "processor/QuillonAudioProcessor.h"

namespace
{
QuillonAudioProcessor* processor = nullptr;
juce::ValueTree baseline;
juce::File presetFile;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    ql::fuzz::startJuce();
    processor = new QuillonAudioProcessor();
    processor->prepareToPlay (48000.0, 256);

    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost (0.8f);
    processor->parameters.state.setProperty ("uiScale", 1.25, nullptr);
    baseline = processor->parameters.copyState();

    presetFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("quillon-fuzz-preset", ".xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    processor->parameters.replaceState (baseline.createCopy());
    const auto before = ql::fuzz::parameterValues (*processor);
    const auto stateBefore = processor->parameters.copyState().toXmlString();

    presetFile.replaceWithData (data, size);
    processor->presetManager.loadPresetFile (presetFile);

    const auto after = ql::fuzz::parameterValues (*processor);
    ql::fuzz::checkFinite (after);

    if (XmlInput::parseFile (presetFile) == nullptr)
    {
        ql::fuzz::check (after == before, "a file that is not XML changed a parameter");
        ql::fuzz::check (processor->parameters.copyState().toXmlString() == stateBefore, "a file that is not XML changed the state tree");
    }

    const auto& root = processor->parameters.state;
    ql::fuzz::check (root.hasType ("PARAMETERS"), "the tree lost its type");
    ql::fuzz::check (std::isfinite ((double) root.getProperty ("uiScale", 1.0)), "non-finite uiScale");
    ql::fuzz::check ((double) root.getProperty ("uiScale") == 1.25, "loading a preset changed the window scale");

    ql::fuzz::processSomeNoise (*processor, 64);
    return 0;
}
