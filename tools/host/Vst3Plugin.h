#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace ql::host
{
/** A VST3 plug-in loaded from a bundle through JUCE's VST3 hosting, with the few operations the
    command-line host and the tests need. Message thread only, apart from process(), which a test may
    call from any one thread while nothing else touches the plug-in.

    Typical use:
        juce::String error;
        auto plugin = ql::host::Vst3Plugin::load (bundle, error);   // null on failure, error says why
        plugin->setParameterText (plugin->findParameter ("Drive"), "80");
        plugin->prepare (48000.0, 512);
        plugin->process (buffer);                                    // in place, any channel count
*/
class Vst3Plugin
{
public:
    /** Loads the first audio effect of the bundle. Returns null and sets `error` when that fails. */
    static std::unique_ptr<Vst3Plugin> load (const juce::File& bundle, juce::String& error);

    ~Vst3Plugin();

    /** JUCE's hosted instance, for anything this class does not wrap. */
    juce::AudioPluginInstance& getInstance() noexcept { return *instance; }

    /** Name, manufacturer, version and category as the factory reports them. */
    const juce::PluginDescription& getDescription() const noexcept { return description; }

    //==============================================================================
    /** Input and output bus names and channel sets, e.g. "Input: Stereo". */
    juce::StringArray describeBuses (bool isInput) const;

    /** True when the plug-in accepts this main-bus layout (nothing is changed). */
    bool supportsLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output) const;

    /** Applies a main-bus layout; false when the plug-in refuses it. Call before prepare(). */
    bool setLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output);

    /** Activates the plug-in for a sample rate and maximum block size. Parameter values set before
        reach the plug-in before it is activated, as a host restoring a project would send them. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Deactivates the plug-in. */
    void release();

    int getLatencySamples() const;
    double getTailSeconds() const;

    /** Processes a block in place with an empty MIDI buffer. */
    void process (juce::AudioBuffer<float>& buffer);

    /** The same through the host's own bypass (processBlockBypassed). */
    void processBypassed (juce::AudioBuffer<float>& buffer);

    //==============================================================================
    int getNumParameters() const;

    /** Index of the parameter with this name (ignoring case), with this VST3 number (decimal or
        0x-prefixed hex), or with this JUCE parameter identifier ("wowFlutter", matched through the
        identifier hash JUCE's VST3 wrapper numbers parameters by); -1 when there is none. */
    int findParameter (const juce::String& nameOrNumber) const;

    juce::AudioProcessorParameter& getParameter (int index) const;

    /** The VST3 parameter number under which hosts store the parameter's automation. */
    juce::uint32 getVst3ParameterId (int index) const;

    float getValue (int index) const; // normalised 0..1
    void setValue (int index, float normalisedValue); // normalised 0..1, notifies the plug-in
    juce::String getText (int index, float normalisedValue) const;

    /** Sets the parameter from a typed text, parsed by the plug-in ("35", "Vintage", "On"); false when
        the index is out of range. */
    bool setParameterText (int index, const juce::String& text);

    /** The program names the plug-in lists to hosts (the VST3 unit's program list); JUCE's hosted
        instance does not show a single program, so this reads the list directly. */
    juce::StringArray getProgramListNames() const;

    //==============================================================================
    /** The component's own state block, exactly the bytes a host stores for it. */
    juce::MemoryBlock getComponentState();

    /** Hands a component state block to the plug-in and its controller, as a host restoring a project does. */
    void setComponentState (const juce::MemoryBlock& state);

private:
    Vst3Plugin (std::unique_ptr<juce::AudioPluginInstance>, juce::PluginDescription);

    // The current layout with the main buses replaced; none when the plug-in lacks a main bus.
    std::optional<juce::AudioProcessor::BusesLayout> mainBusesLayout (const juce::AudioChannelSet& input,
                                                                      const juce::AudioChannelSet& output) const;

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription description;
    juce::MidiBuffer midi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vst3Plugin)
};

} // namespace ql::host
