/*
 * Runs the plug-in's audio path and hands its parameters and state to the host. prepareToPlay
 * sizes the engine and the dry buffers, and both process callbacks then cut the host's buffer into
 * pieces no longer than the prepared size. Each piece is copied into the delayed dry path,
 * processed in place by the engine, and faded towards the dry signal while bypass is on or still
 * ramping. Parameter values reach the audio thread through atomics, while session state travels as
 * XML and is repaired before it replaces the live tree.
 */
#include "processor/QuillonAudioProcessor.h"

#include "processor/ParamIDs.h"
#include "processor/ParameterText.h"
#include "processor/StateRepair.h"
#include "processor/XmlInput.h"
#include "ui/QuillonAudioProcessorEditor.h"

#include <cmath>

namespace
{
// JUCE's VST3 wrapper lists the single program to hosts; an empty name shows as a blank entry.
const juce::String programName { "Default" };

constexpr double bypassRampSeconds = 0.02;
constexpr double autoGainTimeConstantSeconds = 0.5;
constexpr float outputGainFloorDb = -100.0f;

// Serves the switches and the two-way character choice: their raw values are 0 or 1 (for a choice,
// the index), so 0.5 separates the two.
bool isOn (const std::atomic<float>* rawValue)
{
    return rawValue->load (std::memory_order_relaxed) > 0.5f;
}

float valueOf (const std::atomic<float>* rawValue)
{
    // Relaxed order is enough because each value stands alone; no other data is published along
    // with it.
    return rawValue->load (std::memory_order_relaxed);
}

// Percent parameters run from 0 to 100 in steps of 0.1, so the raw value is in percent and
// processSubBlock divides it by 100 for the engine.
std::unique_ptr<juce::RangedAudioParameter> makePercentParameter (const juce::String& id, const juce::String& name, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 },
                                                        name,
                                                        juce::NormalisableRange<float> (0.0f, 100.0f, 0.1f, 1.0f),
                                                        defaultValue,
                                                        juce::AudioParameterFloatAttributes().withStringFromValueFunction (percentText));
}
} // namespace

//==============================================================================
QuillonAudioProcessor::QuillonAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameters (*this, nullptr, "PARAMETERS", createParameterLayout())
    , presetManager (parameters)
{
    // These pointers refer to storage owned by the parameters member, so they stay valid as long
    // as the processor does.
    driveValue = parameters.getRawParameterValue (ParamIDs::drive);
    warmthValue = parameters.getRawParameterValue (ParamIDs::warmth);
    wowFlutterValue = parameters.getRawParameterValue (ParamIDs::wowFlutter);
    outputDbValue = parameters.getRawParameterValue (ParamIDs::outputDb);
    characterValue = parameters.getRawParameterValue (ParamIDs::character);
    autoGainValue = parameters.getRawParameterValue (ParamIDs::autoGain);
    bypassValue = parameters.getRawParameterValue (ParamIDs::bypass);
    bypassParameter = parameters.getParameter (ParamIDs::bypass);
}

QuillonAudioProcessor::~QuillonAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout QuillonAudioProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> layout;

    layout.push_back (makePercentParameter (ParamIDs::drive, "Drive", 35.0f));
    layout.push_back (makePercentParameter (ParamIDs::warmth, "Warmth", 50.0f));
    layout.push_back (makePercentParameter (ParamIDs::wowFlutter, "Wow & Flutter", 20.0f));
    layout.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParamIDs::outputDb, 1 },
                                                                   "Output",
                                                                   juce::NormalisableRange<float> (-12.0f, 12.0f, 0.01f, 1.0f),
                                                                   0.0f,
                                                                   juce::AudioParameterFloatAttributes().withStringFromValueFunction (decibelText)));
    // The order of the choices matters: processSubBlock takes index 1 as vintage, and saved states
    // hold the index.
    layout.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParamIDs::character, 1 },
                                                                    "Character",
                                                                    juce::StringArray { "Modern", "Vintage" },
                                                                    0));
    layout.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParamIDs::autoGain, 1 }, "Auto Gain", false));
    layout.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParamIDs::bypass, 1 }, "Bypass", false));

    juce::AudioProcessorValueTreeState::ParameterLayout result;
    result.add (layout.begin(), layout.end());
    return result;
}

//==============================================================================
const juce::String QuillonAudioProcessor::getName() const
{
    return "Quillon";
}

void QuillonAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The wider side decides, so the engine and both dry buffers are set up for the same channel
    // count.
    const auto channels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());

    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock, channels);

    // The latency is read only after prepare, and the dry delay below takes its length from it.
    const auto latency = engine.getLatencySamples();

    if (latency != getLatencySamples())
        setLatencySamples (latency);

    // At least one frame, even at zero latency: a length of 0 would make the runs in captureDry
    // empty, so its loop would never end, and the modulo there would divide by zero.
    dryDelayLength = juce::jmax (latency, 1);
    dryDelay.setSize (channels, dryDelayLength, false, false, true);
    // setSize is asked neither to keep nor to clear the content and may reuse the old memory, so
    // without this the previous run's audio could be heard through the bypass. The scratch buffer
    // needs no clearing, since captureDry fills the part that is read later.
    dryDelay.clear();
    dryWritePosition = 0;

    preparedBlockSize = juce::jmax (maximumExpectedSamplesPerBlock, 1);
    dryScratch.setSize (channels, preparedBlockSize, false, false, true);

    // The ramp is counted in frames: 48000 Hz gives 960 steps. The step count is set first, then
    // the value is snapped to the current switch position, so playback that starts bypassed does
    // not begin with a fade.
    bypassRamp.reset ((int) std::floor (sampleRate * bypassRampSeconds));
    bypassRamp.setCurrentAndTargetValue (isOn (bypassValue) ? 1.0f : 0.0f);

    smoothedAutoGainDb = 0.0f;
    outputGainDb.store (0.0f, std::memory_order_relaxed);
}

// The buffers are kept, so the next prepareToPlay can reuse their memory.
void QuillonAudioProcessor::releaseResources()
{
}

void QuillonAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processInBlocks (buffer, false);
}

// Takes the same route as normal processing, so the engine and the dry delay keep running and the
// change of state is cross-faded.
void QuillonAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processInBlocks (buffer, true);
}

double QuillonAudioProcessor::getTailLengthSeconds() const
{
    return 0.5;
}

bool QuillonAudioProcessor::acceptsMidi() const
{
    return false;
}

bool QuillonAudioProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorParameter* QuillonAudioProcessor::getBypassParameter() const
{
    return bypassParameter;
}

juce::AudioProcessorEditor* QuillonAudioProcessor::createEditor()
{
    return new QuillonAudioProcessorEditor (*this);
}

bool QuillonAudioProcessor::hasEditor() const
{
    return true;
}

// The presets in presetManager are not exposed as host programs, which is why the program setters
// do nothing.
int QuillonAudioProcessor::getNumPrograms()
{
    return 1;
}

int QuillonAudioProcessor::getCurrentProgram()
{
    return 0;
}

void QuillonAudioProcessor::setCurrentProgram (int)
{
}

const juce::String QuillonAudioProcessor::getProgramName (int)
{
    return programName;
}

void QuillonAudioProcessor::changeProgramName (int, const juce::String&)
{
}

// Processing happens in place, channel for channel, so the input and output sets must match.
bool QuillonAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    return input == output && (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo());
}

//==============================================================================
// Block processing (audio thread)

void QuillonAudioProcessor::processInBlocks (juce::AudioBuffer<float>& buffer, bool hostBypass)
{
    // Before the first prepareToPlay the dry delay has no channels, so this is 0: the loop below
    // then silences the whole buffer and the method returns.
    const auto numChannels = juce::jmin (dryDelay.getNumChannels(), buffer.getNumChannels());
    const auto numSamples = buffer.getNumSamples();

    for (auto channel = juce::jmax (numChannels, 0); channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    if (numChannels < 1 || preparedBlockSize < 1 || numSamples <= 0)
        return;

    // Hosts may send more than they announced, and dryScratch holds only preparedBlockSize frames.
    // With 512 prepared, a block of 1200 is handled as 512, 512 and 176. Each piece refers to the
    // host's memory, so nothing is copied back.
    for (auto offset = 0; offset < numSamples; offset += preparedBlockSize)
    {
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(),
                                        numChannels,
                                        offset,
                                        juce::jmin (numSamples - offset, preparedBlockSize));
        processSubBlock (piece, hostBypass);
    }
}

void QuillonAudioProcessor::captureDry (float* const* channels, int numChannels, int numSamples)
{
    // A non-finite input sample would stay in the tape stage's filters and the level averages for
    // good; it is taken as silence on both the processed and the dry path.
    //
    // Channel by channel, in runs that end where the ring wraps: the loops vectorise, and each
    // channel's ring sees the same reads and writes in the same order as frame by frame.
    auto* const* rings = dryDelay.getArrayOfWritePointers();
    auto* const* delayed = dryScratch.getArrayOfWritePointers();

    for (auto channel = 0; channel < numChannels; ++channel)
    {
        auto* const input = channels[channel];
        auto* const ring = rings[channel];
        auto* const output = delayed[channel];
        // Each channel starts from the same ring position on a local copy; the member moves on
        // once, after the last channel.
        auto position = dryWritePosition;

        for (auto done = 0; done < numSamples;)
        {
            // With a ring of 4, position 3 and 6 frames, the runs are 1, 4 and 1 and the position
            // ends at 1, the same as (3 + 6) % 4 below.
            const auto run = juce::jmin (numSamples - done, dryDelayLength - position);

            for (auto i = 0; i < run; ++i)
            {
                const auto sample = std::isfinite (input[done + i]) ? input[done + i] : 0.0f;
                input[done + i] = sample;
                // The old ring sample must be read before the new one overwrites it; in the
                // reverse order the dry signal would not be delayed at all.
                output[done + i] = ring[position + i];
                ring[position + i] = sample;
            }

            done += run;
            position += run;

            if (position == dryDelayLength)
                position = 0;
        }
    }

    // The sum is formed in 64 bits so that it cannot overflow before the modulo.
    dryWritePosition = (int) (((juce::int64) dryWritePosition + numSamples) % dryDelayLength);
}

void QuillonAudioProcessor::processSubBlock (juce::AudioBuffer<float>& piece, bool hostBypass)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = piece.getNumSamples();
    const auto numChannels = piece.getNumChannels();
    auto* const* channels = piece.getArrayOfWritePointers();

    // Must come before the engine, which overwrites the piece in place. It runs even when bypass
    // is off, so the ring already holds recent input when a fade starts.
    captureDry (channels, numChannels, numSamples);

    SaturationEngine::Snapshot snapshot;
    snapshot.drive = valueOf (driveValue) / 100.0f;
    snapshot.warmth = valueOf (warmthValue) / 100.0f;
    snapshot.wowFlutter = valueOf (wowFlutterValue) / 100.0f;
    // With auto gain on, the manual output setting is ignored. The smoothed value comes from
    // earlier pieces, because the estimate is only read after the engine has run.
    snapshot.outputDb = isOn (autoGainValue) ? smoothedAutoGainDb : valueOf (outputDbValue);
    snapshot.vintage = isOn (characterValue) ? 1 : 0;

    engine.process (piece, snapshot);

    const auto gain = engine.getOutputGain();
    // A gain of 0.5 is stored as about -6 dB. Zero has no finite logarithm, so it goes straight to
    // the floor, as do negative values and NaN.
    outputGainDb.store (gain > 0.0f ? juce::jmax (20.0f * std::log10 (gain), outputGainFloorDb) : outputGainFloorDb,
                        std::memory_order_relaxed);

    // One-pole smoothing per piece; the coefficient follows the piece length, so the time constant
    // does not depend on how the host cut the block.
    const auto coefficient = (float) std::exp (-numSamples / (autoGainTimeConstantSeconds * getSampleRate()));
    const auto estimate = engine.getAutoGainDb();

    // A single NaN or infinity would stay in this recursive average until the next prepareToPlay.
    // The average is updated even while auto gain is off, so switching it on starts from a
    // followed value.
    if (std::isfinite (estimate))
        smoothedAutoGainDb = coefficient * smoothedAutoGainDb + (1.0f - coefficient) * estimate;

    bypassRamp.setTargetValue (hostBypass || isOn (bypassValue) ? 1.0f : 0.0f);

    // Both tests are needed: at the first frame of a fade into bypass the current value is still
    // 0, but the ramp is already smoothing.
    if (! bypassRamp.isSmoothing() && bypassRamp.getCurrentValue() <= 0.0f)
        return;

    auto* const* delayed = dryScratch.getArrayOfWritePointers();

    for (auto i = 0; i < numSamples; ++i)
    {
        // Advanced once per frame, outside the channel loop, so the channels share one mix and the
        // fade lasts the same time in mono and stereo.
        const auto mix = bypassRamp.getNextValue();

        for (auto channel = 0; channel < numChannels; ++channel)
        {
            const auto wet = channels[channel][i];
            channels[channel][i] = wet + (delayed[channel][i] - wet) * mix;
        }
    }
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuillonAudioProcessor();
}

//==============================================================================
// Host state

void QuillonAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState brings the tree up to date with the parameters first. Unlike a saved preset, this
    // copy keeps the window scale, so it is stored with the host's session.
    auto state = parameters.copyState();

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
    else
        destData.reset(); // never hand the host whatever the block held before
}

void QuillonAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = XmlInput::parseBinaryFrame (data, sizeInBytes);

    // A block that cannot be parsed leaves the current state untouched.
    if (xml == nullptr)
        return;

    // Hosts and older versions may have written the tag in another letter case. The tree is
    // repaired before it goes live: see StateRepair.
    if (xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        StateRepair::replaceState (parameters, juce::ValueTree::fromXml (*xml));
}
