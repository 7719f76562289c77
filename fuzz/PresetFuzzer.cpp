// Arbitrary bytes as a preset file, loaded through the preset library from any folder.
//
// Every file must leave finite parameters and the window scale as it was; a file that is not XML
// must change nothing.

#include "ProcessorFixture.h"

namespace
{
ql::fuzz::ProcessorFixture* fixture = nullptr;
juce::File presetFile;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    ql::fuzz::startJuce();
    fixture = new ql::fuzz::ProcessorFixture();
    presetFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("quillon-fuzz-preset", ".xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    presetFile.replaceWithData (data, size);

    fixture->run ([] (QuillonAudioProcessor& processor)
                  { processor.presetManager.loadPresetFile (presetFile); },
                  XmlInput::parseFile (presetFile) == nullptr,
                  "a file that is not XML changed the state");

    const auto scale = (double) fixture->processor.parameters.state.getProperty ("uiScale");
    ql::fuzz::check (scale == 1.25, "loading a preset changed the window scale");
    return 0;
}
