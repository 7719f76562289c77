// Arbitrary bytes as the component state a host restores from a project file, through the built
// VST3 bundle: JUCE's wrapper first takes its own trailer off the block, then hands the rest to the
// processor.
//
// Every block must leave finite parameters and must not read outside itself (the sanitizers watch
// the plug-in too); a block that is to be refused must change nothing.

#include "FuzzSupport.h"
#include "host/Vst3Plugin.h"

#include <cstring>

namespace
{
std::unique_ptr<ql::host::Vst3Plugin> plugin;
juce::MemoryBlock baseline;

// What the wrapper passes on to the processor: the block without its trailer (a 64-bit zero, the
// private data, the private data's 64-bit size, "JUCEPrivateData"), the block as it is when it
// has no trailer, or nothing when the trailer's size does not fit in the block.
bool processorPart (const uint8_t* data, size_t size, size_t& partSize)
{
    static constexpr char identifier[] = "JUCEPrivateData";
    constexpr size_t identifierSize = sizeof (identifier) - 1;

    partSize = size;
    if (size < identifierSize + sizeof (juce::uint64)
        || std::memcmp (data + size - identifierSize, identifier, identifierSize) != 0)
        return true;

    juce::uint64 privateSize = 0;
    std::memcpy (&privateSize, data + size - identifierSize - sizeof (juce::uint64), sizeof (privateSize));
    privateSize = juce::ByteOrder::swapIfBigEndian (privateSize);

    const auto trailerSize = identifierSize + 2 * sizeof (juce::uint64);
    if (size < trailerSize || privateSize > size - trailerSize)
        return false;

    partSize = size - trailerSize - (size_t) privateSize;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    ql::fuzz::startJuce();

    juce::String error;
    plugin = ql::host::Vst3Plugin::load (juce::File (QUILLON_VST3_BUNDLE), error);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "could not load %s: %s\n", QUILLON_VST3_BUNDLE, error.toRawUTF8());
        std::abort();
    }

    // A host unloads the module before it exits. Here the module stays loaded to the end, and at
    // exit the host's and the plug-in's copies of JUCE would tear their statics down in an order
    // neither controls; the run ends before that instead.
    std::atexit ([]
                 { std::_Exit (0); });

    plugin->prepare (48000.0, 256);
    for (int i = 0; i < plugin->getNumParameters(); ++i)
        plugin->setValue (i, 0.8f);
    baseline = plugin->getComponentState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    plugin->setComponentState (baseline);
    const auto before = ql::fuzz::parameterValues (plugin->getInstance());
    const auto stateBefore = plugin->getComponentState();

    plugin->setComponentState (juce::MemoryBlock (data, size));

    const auto after = ql::fuzz::parameterValues (plugin->getInstance());
    ql::fuzz::checkFinite (after);

    size_t partSize = 0;
    const bool passedOn = processorPart (data, size, partSize);
    if (! passedOn || partSize == 0 || ! ql::fuzz::processorAccepts (data, partSize))
    {
        ql::fuzz::check (after == before, "a refused block changed a parameter");
        ql::fuzz::check (plugin->getComponentState() == stateBefore, "a refused block changed the state");
    }

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    plugin->process (buffer);
    ql::fuzz::checkFinite (buffer);
    return 0;
}
