// Arbitrary bytes as a host state block, straight into the processor.
//
// Every block must leave finite parameters; a block the processor is to refuse must change nothing.

#include "ProcessorFixture.h"

namespace
{
ql::fuzz::ProcessorFixture* fixture = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    ql::fuzz::startJuce();
    fixture = new ql::fuzz::ProcessorFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto sizeInBytes = (int) std::min (size, (size_t) std::numeric_limits<int>::max());

    fixture->run ([&] (QuillonAudioProcessor& processor)
                  { processor.setStateInformation (data, sizeInBytes); },
                  ! ql::fuzz::processorAccepts (data, size),
                  "a refused block changed the state");
    return 0;
}
