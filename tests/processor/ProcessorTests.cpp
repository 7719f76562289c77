/*
 * Checks what the processor tells a host: parameter identities, ranges and texts, channel layouts,
 * latency, programs and the editor. Expected values are written out as literals, so a changed
 * identifier, range or default fails here instead of passing along with the code. Hosts store
 * automation and sessions by such values, so a table entry should change only when that break is
 * intended. The text functions are called directly; the other tests each build their own
 * processor.
 */
#include "ProcessingTestSupport.h"

#include "processor/ParameterText.h"

using namespace processing_test;

namespace
{
struct ExpectedParameter
{
    const char* id;
    const char* name;
    // These are in the parameter's own units, not in the 0 to 1 scale that hosts use.
    float start, end, interval, defaultValue;
    juce::uint32 vst3Number;
};

// The VST3 wrapper's number for a parameter: JUCE's string hash of the identifier without its top bit.
juce::uint32 vst3NumberOf (const juce::String& id)
{
    // Clearing the top bit turns a hash of 0x85B6998A into 0x05B6998A, so the result never exceeds
    // 0x7FFFFFFF.
    return (juce::uint32) id.hashCode() & 0x7FFFFFFFu;
}
} // namespace

TEST (Parameters, SevenParametersInLayoutOrderWithTheirRangesDefaultsAndVst3Numbers)
{
    // The order matters, because the loop compares by index. The last column follows from the
    // identifier alone, so renaming an identifier changes the number while changing the displayed
    // name does not.
    const ExpectedParameter expected[] = {
        { "drive", "Drive", 0.0f, 100.0f, 0.1f, 35.0f, 0x05B6998A },
        { "warmth", "Warmth", 0.0f, 100.0f, 0.1f, 50.0f, 0x509D13B9 },
        { "wowFlutter", "Wow & Flutter", 0.0f, 100.0f, 0.1f, 20.0f, 0x5762627D },
        { "outputDb", "Output", -12.0f, 12.0f, 0.01f, 0.0f, 0x042EE55F },
        { "character", "Character", 0.0f, 1.0f, 1.0f, 0.0f, 0x5D3BBB29 },
        { "autoGain", "Auto Gain", 0.0f, 1.0f, 1.0f, 0.0f, 0x55BB2DCE },
        { "bypass", "Bypass", 0.0f, 1.0f, 1.0f, 0.0f, 0x2E186CE8 },
    };

    QuillonAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 7);

    for (int index = 0; index < 7; ++index)
    {
        const auto& want = expected[index];
        // The range and the conversions belong to this derived type; a parameter of another kind
        // gives null and stops the test.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr) << want.id;

        EXPECT_EQ (parameter->getParameterID(), want.id);
        EXPECT_EQ (parameter->getVersionHint(), 1) << want.id;
        // The argument is the longest name allowed, set well above these names so that nothing is
        // cut off.
        EXPECT_EQ (parameter->getName (100), want.name);
        EXPECT_EQ (parameter->getLabel(), "") << want.id;
        EXPECT_TRUE (parameter->isAutomatable()) << want.id;
        EXPECT_FALSE (parameter->isMetaParameter()) << want.id;

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, want.start) << want.id;
        EXPECT_FLOAT_EQ (range.end, want.end) << want.id;
        EXPECT_FLOAT_EQ (range.interval, want.interval) << want.id;
        EXPECT_FLOAT_EQ (range.skew, 1.0f) << want.id;
        // The default is reported on the 0 to 1 scale: Drive gives 0.35, which converts back to
        // 35. The next check shows that a new processor also starts at that value.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), want.defaultValue) << want.id;
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (want.id)->load(), want.defaultValue) << want.id;

        EXPECT_EQ (vst3NumberOf (want.id), want.vst3Number) << want.id;
    }

    EXPECT_EQ (processor.getBypassParameter(), processor.parameters.getParameter (ParamIDs::bypass));
}

TEST (Parameters, ValueTexts)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };

    // Percentages that lie halfway go to the even neighbour, so 34.5 reads 34% and 35.5 reads 36%.
    // Decibel values close to zero lose their minus sign on the way to one decimal.
    const Case cases[] = {
        { "drive", 0.0f, "0%" },
        { "drive", 100.0f, "100%" },
        { "drive", 35.0f, "35%" },
        { "drive", 34.5f, "34%" },
        { "drive", 35.5f, "36%" },
        { "warmth", 50.0f, "50%" },
        { "wowFlutter", 0.4f, "0%" },
        { "outputDb", 0.0f, "0.0 dB" },
        { "outputDb", 0.04f, "0.0 dB" },
        { "outputDb", -0.04f, "0.0 dB" },
        { "outputDb", -3.5f, "-3.5 dB" },
        { "outputDb", -12.0f, "-12.0 dB" },
        { "outputDb", 12.0f, "12.0 dB" },
        { "character", 0.0f, "Modern" },
        { "character", 1.0f, "Vintage" },
        { "autoGain", 0.0f, "Off" },
        { "autoGain", 1.0f, "On" },
        { "bypass", 1.0f, "On" },
    };

    QuillonAudioProcessor processor;

    for (const auto& c : cases)
    {
        auto* parameter = processor.parameters.getParameter (c.id);
        ASSERT_NE (parameter, nullptr) << c.id;
        // The value goes to the 0 to 1 scale and back before it is formatted, as it does when a
        // host asks for the text.
        EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (c.value), 1024), c.text) << c.id << " at " << c.value;
    }
}

TEST (Parameters, TextFunctionsIgnoreTheMaximumLengthAndNeverShowMinusZero)
{
    // The limits 4 and 2 are shorter than the texts, which must still come back whole.
    EXPECT_EQ (decibelText (-12.0f, 4), "-12.0 dB");
    EXPECT_EQ (percentText (100.0f, 2), "100%");
    EXPECT_EQ (decibelText (-0.0f, 100), "0.0 dB");
    // One decimal would turn this value into minus zero, so the sign has to be dropped.
    EXPECT_EQ (decibelText (-0.049f, 100), "0.0 dB");
    EXPECT_EQ (decibelText (0.05f, 100), "0.1 dB"); // the test is strict: 0.05 keeps its value
    EXPECT_EQ (percentText (0.5f, 100), "0%");
    EXPECT_EQ (percentText (1.5f, 100), "2%");
}

TEST (Parameters, TypedTextsParseBackThroughTheFrameworkDefault)
{
    QuillonAudioProcessor processor;
    auto* drive = processor.parameters.getParameter (ParamIDs::drive);
    auto* output = processor.parameters.getParameter (ParamIDs::outputDb);

    EXPECT_FLOAT_EQ (drive->convertFrom0to1 (drive->getValueForText ("80")), 80.0f);
    // The typed unit is ignored and the sign is kept. The parsed result is on the 0 to 1 scale,
    // hence the conversion back.
    EXPECT_FLOAT_EQ (output->convertFrom0to1 (output->getValueForText ("-3.5 dB")), -3.5f);
}

TEST (Processor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    struct Case
    {
        juce::AudioChannelSet input, output;
        bool accepted;
    };

    const Case cases[] = {
        { mono, mono, true },
        { stereo, stereo, true },
        { mono, stereo, false },
        { stereo, mono, false },
        { juce::AudioChannelSet::disabled(), juce::AudioChannelSet::disabled(), false },
        { juce::AudioChannelSet::createLCR(), juce::AudioChannelSet::createLCR(), false },
    };

    QuillonAudioProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " > " << c.output.getDescription();
    }

    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    // The loop above only asks about layouts and applies none, so these counts describe the
    // default stereo buses.
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (Processor, LatencyFollowsTheSampleRateAndIsReportedOnlyWhenItChanges)
{
    struct LatencyCounter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        // Other kinds of change also arrive here, so only those flagged as latency changes are
        // counted.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override { count += details.latencyChanged ? 1 : 0; }
        int count = 0;
    };

    QuillonAudioProcessor processor;
    LatencyCounter counter;
    processor.addListener (&counter);

    // The three latencies differ, so each preparation has to be reported once.
    const std::pair<double, int> cases[] = { { 44100.0, 302 }, { 48000.0, 321 }, { 96000.0, 561 } };

    for (const auto& [rate, latency] : cases)
    {
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), latency) << rate;
        EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.5) << rate;
    }

    EXPECT_EQ (counter.count, 3);
    // Preparing again at the same rate gives the same 561 samples, and the count must stay at 3.
    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (counter.count, 3);

    // The counter is declared after the processor and so is destroyed first; the processor must
    // not keep a pointer to it.
    processor.removeListener (&counter);
}

TEST (Processor, HostAnswers)
{
    QuillonAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Quillon");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // The wrapper lists the single program to hosts, which show an empty name as a blank entry.
    EXPECT_TRUE (processor.getProgramName (0).isNotEmpty());

    // There is one program, so selecting number 3 must leave 0 current, and renaming has no
    // effect.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Other");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // An index outside the single program gets the same name as program 0.
    EXPECT_EQ (processor.getProgramName (0), processor.getProgramName (5));
    EXPECT_NE (processor.getProgramName (0), "Other");
}

TEST (Processor, CreatesTheEditor)
{
    QuillonAudioProcessor processor;
    // createEditor hands ownership to the caller. Declared after the processor, the editor is
    // destroyed before the processor it refers to.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (&editor->processor, &processor);
}
