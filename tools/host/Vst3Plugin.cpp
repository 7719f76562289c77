/*
 * Drives one hosted VST3 effect: loading, bus layout, processing, parameters and state. Most calls
 * go to the JUCE instance that load() creates and the object then owns. Where JUCE's view is late
 * or incomplete, as with latency and program names, the code reaches through findComponent() to
 * the SDK interfaces of the same component. Parameters are addressed by their index in the
 * instance's list, which findParameter() yields from a name or number. State travels in JUCE's XML
 * wrapping, which the last two methods take off and put on.
 */
#include "Vst3Plugin.h"

#include "FactoryIdentity.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra-semi")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace ql::host
{
namespace
{
    // JUCE's hosted VST3 instances wrap the component and controller states in this element, each as base64.
    const juce::String hostedStateTag { "VST3PluginState" };
    // Reading and writing the state share this tag; if it differed from the one JUCE uses,
    // getComponentState() would come back empty.
    const juce::String componentStateTag { "IComponent" };

    // Returns the instance's own component pointer, or null when the instance never reports itself
    // as a VST3 client. The callers only borrow it: they release what they query from it, not the
    // component itself.
    Steinberg::Vst::IComponent* findComponent (juce::AudioPluginInstance& instance)
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        };

        Visitor visitor;
        // The instance calls the visitor back before getExtensions() returns, so the pointer can
        // be read straight afterwards.
        instance.getExtensions (visitor);
        return visitor.component;
    }
} // namespace

std::unique_ptr<Vst3Plugin> Vst3Plugin::load (const juce::File& bundle, juce::String& error)
{
    if (! bundle.exists())
    {
        error = "No such bundle: " + bundle.getFullPathName();
        return {};
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
#if JUCE_WINDOWS
    // JUCE's Windows VST3 hosting opens the module file inside the bundle, not the bundle folder.
    format.findAllTypesForFile (types, findModuleFile (bundle).getFullPathName());
#else
    format.findAllTypesForFile (types, bundle.getFullPathName());
#endif

    // The first type that is not an instrument decides the outcome. If the bundle lists an
    // instrument and then two effects, the first effect is either returned or reported as an
    // error, and the second is not tried.
    for (auto* type : types)
    {
        if (type->isInstrument)
            continue;

        juce::String creationError;

        // The rate and block size here only serve the creation; prepare() sets the ones used for
        // processing.
        if (auto instance = format.createInstanceFromDescription (*type, 44100.0, 512, creationError))
            return std::unique_ptr<Vst3Plugin> (new Vst3Plugin (std::move (instance), *type));

        error = "Could not create " + type->name + ": " + creationError;
        return {};
    }

    error = "No audio effect found in " + bundle.getFullPathName();
    return {};
}

Vst3Plugin::Vst3Plugin (std::unique_ptr<juce::AudioPluginInstance> instanceToUse, juce::PluginDescription descriptionToUse)
    : instance (std::move (instanceToUse)), description (std::move (descriptionToUse))
{
    // Reserves event storage up front. clear() keeps that storage, so the audio calls can reuse
    // the buffer without allocating for small amounts of MIDI.
    midi.ensureSize (256);
}

Vst3Plugin::~Vst3Plugin()
{
    instance->releaseResources();
}

//==============================================================================
juce::StringArray Vst3Plugin::describeBuses (bool isInput) const
{
    juce::StringArray lines;

    for (int index = 0; index < instance->getBusCount (isInput); ++index)
        if (auto* bus = instance->getBus (isInput, index))
            lines.add (bus->getName() + ": " + bus->getCurrentLayout().getDescription()
                       + (bus->isEnabled() ? "" : " (disabled)"));

    return lines;
}

bool Vst3Plugin::supportsLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output) const
{
    const auto layout = mainBusesLayout (input, output);
    return layout.has_value() && instance->checkBusesLayoutSupported (*layout);
}

bool Vst3Plugin::setLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    const auto layout = mainBusesLayout (input, output);
    return layout.has_value() && instance->setBusesLayout (*layout);
}

std::optional<juce::AudioProcessor::BusesLayout> Vst3Plugin::mainBusesLayout (const juce::AudioChannelSet& input,
                                                                              const juce::AudioChannelSet& output) const
{
    // Starts from a copy of the current layout so that buses after the first, such as a side
    // chain, keep their channel sets. Only index 0 on each side is replaced, and a plug-in without
    // an input or an output bus gets no layout, which both callers turn into false.
    auto layout = instance->getBusesLayout();

    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return std::nullopt;

    layout.inputBuses.getReference (0) = input;
    layout.outputBuses.getReference (0) = output;
    return layout;
}

void Vst3Plugin::prepare (double sampleRate, int maximumBlockSize)
{
    // JUCE's hosted instance skips the call while it is active at the same rate and size, and otherwise
    // deactivates, sets the processing up anew and activates again.
    instance->prepareToPlay (sampleRate, juce::jmax (1, maximumBlockSize));
}

void Vst3Plugin::release()
{
    instance->releaseResources();
}

int Vst3Plugin::getLatencySamples() const
{
    // JUCE's hosted instance learns of a changed latency only when the plug-in's restart request has
    // been dispatched on the message thread; the component itself always has the current figure.
    if (auto* component = findComponent (*instance))
    {
        void* queried = nullptr;

        // A successful query adds a reference to the processor interface, which the release()
        // below gives back once the figure is read. Without it each latency query would keep the
        // plug-in's object alive for good.
        if (component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, &queried) == Steinberg::kResultOk && queried != nullptr)
        {
            auto* processor = static_cast<Steinberg::Vst::IAudioProcessor*> (queried);
            const auto latency = (int) processor->getLatencySamples();
            processor->release();
            return juce::jmax (0, latency);
        }
    }

    // Reached only when the component or its processor interface cannot be had; JUCE's stored
    // figure then has to do.
    return instance->getLatencySamples();
}

double Vst3Plugin::getTailSeconds() const
{
    return instance->getTailLengthSeconds();
}

void Vst3Plugin::process (juce::AudioBuffer<float>& buffer)
{
    // The plug-in may write events into this buffer while processing. Clearing it first keeps the
    // output events of one block from arriving as input to the next.
    midi.clear();
    instance->processBlock (buffer, midi);
}

void Vst3Plugin::processBypassed (juce::AudioBuffer<float>& buffer)
{
    midi.clear();
    instance->processBlockBypassed (buffer, midi);
}

//==============================================================================
int Vst3Plugin::getNumParameters() const
{
    return instance->getParameters().size();
}

// Tries three readings in a fixed order: displayed name, VST3 number, then identifier hash. A
// parameter named "2" is therefore found before one whose number is 2. The index returned fits
// getParameter() and the other index-based calls, except for -1, which setParameterText() answers
// with false.
int Vst3Plugin::findParameter (const juce::String& nameOrNumber) const
{
    const auto text = nameOrNumber.trim();
    const auto& parameters = instance->getParameters();

    for (int index = 0; index < parameters.size(); ++index)
        if (parameters[index]->getName (1024).equalsIgnoreCase (text))
            return index;

    auto findNumber = [&] (juce::uint32 number)
    {
        for (int index = 0; index < parameters.size(); ++index)
            if (getVst3ParameterId (index) == number)
                return index;

        return -1;
    };

    // "0x1F" leaves the digits "1F" and looks for number 31, while "35" is read as decimal 35.
    // Text with other characters, such as "wowFlutter", skips this step and goes to the hash, as
    // does a number that no parameter has.
    const auto isHex = text.startsWithIgnoreCase ("0x");
    const auto digits = isHex ? text.substring (2) : text;

    if (digits.isNotEmpty() && digits.containsOnly (isHex ? "0123456789abcdefABCDEF" : "0123456789"))
        if (const auto index = findNumber ((juce::uint32) (isHex ? digits.getHexValue64() : digits.getLargeIntValue())); index >= 0)
            return index;

    // JUCE plug-ins number their parameters by the identifier's string hash without the top bit.
    if (text.isNotEmpty())
        return findNumber ((juce::uint32) text.hashCode() & 0x7FFFFFFFu);

    return -1;
}

// The range check is an assertion and so is gone from release builds; callers must pass an index
// from 0 to getNumParameters() - 1.
juce::AudioProcessorParameter& Vst3Plugin::getParameter (int index) const
{
    jassert (juce::isPositiveAndBelow (index, getNumParameters()));
    return *instance->getParameters()[index];
}

// The decimal text is parsed as a 64-bit value because VST3 numbers are unsigned 32-bit:
// 3000000000 is a valid uint32 but does not fit a signed int. A parameter that is not of JUCE's
// hosted type gives 0.
juce::uint32 Vst3Plugin::getVst3ParameterId (int index) const
{
    // A hosted VST3 parameter's identifier is its VST3 number in decimal.
    if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&getParameter (index)))
        return (juce::uint32) hosted->getParameterID().getLargeIntValue();

    return 0;
}

float Vst3Plugin::getValue (int index) const
{
    return getParameter (index).getValue();
}

// Values outside the range are clamped, so 1.2 is sent as 1.0.
void Vst3Plugin::setValue (int index, float normalisedValue)
{
    // On the message thread JUCE passes the value straight to the controller, which hands it on to
    // the processor while it is not playing; the next process() call also carries it.
    getParameter (index).setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalisedValue));
}

juce::String Vst3Plugin::getText (int index, float normalisedValue) const
{
    return getParameter (index).getText (normalisedValue, 1024);
}

bool Vst3Plugin::setParameterText (int index, const juce::String& text)
{
    // findParameter() can be passed straight in: its -1 for an unknown name is caught here, before
    // getParameter() would index with it.
    if (! juce::isPositiveAndBelow (index, getNumParameters()))
        return false;

    setValue (index, getParameter (index).getValueForText (text.trim()));
    return true;
}

// Asks the component for its unit interface and joins the names of its program lists into one
// array, in list order. The array is empty when the component does not offer that interface, and a
// list or name that cannot be read is left out, so a position in the result need not equal a
// program number.
juce::StringArray Vst3Plugin::getProgramListNames() const
{
    juce::StringArray names;
    auto* component = findComponent (*instance);
    void* queried = nullptr;

    if (component == nullptr || component->queryInterface (Steinberg::Vst::IUnitInfo_iid, &queried) != Steinberg::kResultOk || queried == nullptr)
        return names;

    auto* units = static_cast<Steinberg::Vst::IUnitInfo*> (queried);

    for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        Steinberg::Vst::ProgramListInfo info {};

        if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
            continue;

        for (Steinberg::int32 program = 0; program < info.programCount; ++program)
        {
            // Zeroed for each program so that the text is terminated even before the plug-in fills
            // it in. The SDK's 16-bit characters are then read as UTF-16.
            Steinberg::Vst::String128 name {};

            if (units->getProgramName (info.id, program, name) == Steinberg::kResultOk)
                names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
        }
    }

    units->release();
    return names;
}

//==============================================================================
juce::MemoryBlock Vst3Plugin::getComponentState()
{
    juce::MemoryBlock wrapped;
    instance->getStateInformation (wrapped);

    juce::MemoryBlock component;

    // Undoes JUCE's wrapping: binary block to XML, then the component's element, then its base64
    // text. If the XML or the element is missing, the block returned stays empty.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int) wrapped.getSize()))
        if (auto* child = xml->getChildByName (componentStateTag))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

// Builds the same wrapping that getComponentState() takes apart, with the component's element
// alone and none for the controller. The base64 is JUCE's own variant, which puts the byte count
// in front, so both directions have to go through MemoryBlock.
void Vst3Plugin::setComponentState (const juce::MemoryBlock& state)
{
    juce::XmlElement xml (hostedStateTag);
    xml.createNewChildElement (componentStateTag)->addTextElement (state.toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (xml, wrapped);
    instance->setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}

} // namespace ql::host
