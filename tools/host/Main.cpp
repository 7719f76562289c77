// quillon-host: loads a VST3 bundle, prints what a host sees of it and renders audio files through it.

#include "FactoryIdentity.h"
#include "Renderer.h"
#include "Vst3Plugin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Printed to stderr, both for a help request and after a command line that cannot be used.
const char* const usage = R"(Usage:
  quillon-host <plugin.vst3>
      Prints the identity, buses, latency, tail and every parameter with its value texts.
  quillon-host <plugin.vst3> <input.wav> <output.wav> [name=value ...] [options]
      Renders the input file through the plug-in, latency-compensated, to a WAV file.
      name is a parameter's name ("Drive", "Wow & Flutter"), its identifier ("wowFlutter") or its
      VST3 number; value is typed as in a host ("80", "-3", "Vintage", "On").
Options:
  --block <n>     block size handed to the plug-in (default 512)
  --bits <n>      16, 24 or 32 (float) bits per sample in the output (default 24)
  --tail          also render the plug-in's tail after the end of the input
)";

void print (const juce::String& text)
{
    std::cout << text << "\n";
}

// Reads the factory through a module load of its own, separate from the plug-in instance that main
// holds. A failure is printed as part of the report and does not change the exit code.
void printIdentity (const juce::File& bundle)
{
    ql::host::FactoryIdentity identity;
    juce::String error;

    if (! ql::host::FactoryIdentity::read (bundle, identity, error))
    {
        print ("Factory: " + error);
        return;
    }

    print ("Module: " + ql::host::findModuleFile (bundle).getFullPathName());
    print ("Exports: " + identity.exports.joinIntoString (", ")
           + (identity.factoryIsShared ? " (one shared factory)" : " (a new factory per call)"));
    print ("Factory vendor: " + identity.vendor);
    print ("Factory url: " + identity.url);
    print ("Factory email: " + identity.email);
    print ("Factory flags: " + juce::String (identity.flags));

    if (identity.fixedFileVersion.isNotEmpty())
        print ("Version resource: file " + identity.fixedFileVersion + ", product " + identity.fixedProductVersion);

    for (const auto& key : identity.versionStrings.getAllKeys())
        print ("  " + key + ": " + identity.versionStrings[key]);

    for (size_t index = 0; index < identity.classes.size(); ++index)
    {
        const auto& entry = identity.classes[index];
        print ("Class " + juce::String ((int) index) + ": " + entry.category);
        print ("  name: " + entry.name);
        print ("  class id: " + entry.classIdText());
        print ("  subcategories: " + entry.subCategories);
        print ("  vendor: " + entry.vendor);
        print ("  version: " + entry.version);
        print ("  sdk version: " + entry.sdkVersion);
        print ("  cardinality: 0x" + juce::String::toHexString (entry.cardinality).toUpperCase()
               + ", flags: " + juce::String (entry.classFlags));
    }
}

// Lists sample value texts for a parameter. With 2 to 16 steps every step is shown, at step /
// (steps - 1): three steps are asked for at 0, 0.5 and 1. Other parameters, including those that
// report a single step, are sampled at five evenly spaced positions, which also keeps the divisor
// above zero.
juce::String describeValues (ql::host::Vst3Plugin& plugin, int index)
{
    auto& parameter = plugin.getParameter (index);
    const auto steps = parameter.getNumSteps();
    juce::StringArray texts;

    if (steps >= 2 && steps <= 16)
    {
        for (int step = 0; step < steps; ++step)
            texts.add (plugin.getText (index, (float) step / (float) (steps - 1)));
    }
    else
    {
        for (auto value : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            texts.add (plugin.getText (index, value));
    }

    return texts.joinIntoString (" | ");
}

void printPlugin (ql::host::Vst3Plugin& plugin)
{
    const auto& description = plugin.getDescription();
    print ("Plug-in: " + description.name + " " + description.version + " by " + description.manufacturerName);
    print ("Category: " + description.category);

    for (auto isInput : { true, false })
        for (const auto& line : plugin.describeBuses (isInput))
            print ((isInput ? "Input bus " : "Output bus ") + line);

    juce::StringArray layouts;

    // Tries the four pairings of mono and stereo, so the line also tells whether the plug-in
    // accepts different input and output widths.
    for (auto input : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
        for (auto output : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
            layouts.add (input.getSpeakerArrangementAsString() + ">" + output.getSpeakerArrangementAsString() + " "
                         + (plugin.supportsLayout (input, output) ? "yes" : "no"));

    print ("Layouts: " + layouts.joinIntoString (", "));

    juce::StringArray latencies;

    // Latency can depend on the sample rate, so it is read while the plug-in is prepared at each
    // rate, and every prepare is paired with a release.
    for (auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        plugin.prepare (rate, 512);
        latencies.add (juce::String (plugin.getLatencySamples()) + " at " + juce::String (rate / 1000.0, 1) + " kHz");
        plugin.release();
    }

    print ("Latency: " + latencies.joinIntoString (", "));
    print ("Tail: " + juce::String (plugin.getTailSeconds()) + " s");
    print ("Programs: " + plugin.getProgramListNames().joinIntoString (", "));
    print ("Parameters: " + juce::String (plugin.getNumParameters()));

    for (int index = 0; index < plugin.getNumParameters(); ++index)
    {
        auto& parameter = plugin.getParameter (index);
        // The identifier is padded to eight digits, and only the digits are turned to upper case:
        // 0x1f prints as 0x0000001F. Default and current value are shown as the plug-in's own
        // text, the default also as its normalised number.
        print ("  " + juce::String (index) + " 0x" + juce::String::toHexString ((juce::int64) plugin.getVst3ParameterId (index)).paddedLeft ('0', 8).toUpperCase()
               + " \"" + parameter.getName (1024) + "\" default " + plugin.getText (index, parameter.getDefaultValue())
               + " (" + juce::String (parameter.getDefaultValue()) + "), now " + plugin.getText (index, plugin.getValue (index))
               + ", values " + describeValues (plugin, index));
    }
}

// Applies the arguments from left to right, then renders. Returns 0 on success, 1 when rendering
// fails and 2 for arguments it cannot use. Since rendering starts only after the whole list has
// been accepted, a mistake in the last argument leaves the output file untouched.
int render (ql::host::Vst3Plugin& plugin, const juce::StringArray& args)
{
    // Relative paths are resolved against the working directory, because juce::File expects
    // absolute ones; getChildFile returns an absolute path as it is.
    const auto input = juce::File::getCurrentWorkingDirectory().getChildFile (args[1]);
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (args[2]);
    auto blockSize = 512;
    auto bits = 24;
    auto includeTail = false;

    for (int index = 3; index < args.size(); ++index)
    {
        const auto& arg = args[index];

        // An option that is the last argument has no value to take, so it falls through to the
        // unknown argument branch.
        if ((arg == "--block" || arg == "--bits") && index + 1 < args.size())
        {
            const auto value = args[++index];

            // The digits test rejects signs and decimals, the second test rejects zero and an
            // empty value. Which bit depths are allowed is checked later by renderFile, and the
            // Renderer limits the block size.
            if (! value.containsOnly ("0123456789") || value.getIntValue() < 1)
            {
                std::cerr << "Not a positive number: " << value << "\n";
                return 2;
            }

            (arg == "--block" ? blockSize : bits) = value.getIntValue();
        }
        else if (arg == "--tail")
        {
            includeTail = true;
        }
        else if (arg.containsChar ('='))
        {
            // Splitting at the first equals sign leaves any further ones in the value.
            const auto name = arg.upToFirstOccurrenceOf ("=", false, false);
            const auto value = arg.fromFirstOccurrenceOf ("=", false, false);
            const auto parameter = plugin.findParameter (name);

            if (parameter < 0)
            {
                std::cerr << "No parameter named " << name << "\n";
                return 2;
            }

            plugin.setParameterText (parameter, value);
            // Echoes the text the plug-in reports after the change, not the typed one, so rounding
            // or limiting by the plug-in becomes visible.
            print (plugin.getParameter (parameter).getName (1024) + " = " + plugin.getText (parameter, plugin.getValue (parameter)));
        }
        else
        {
            std::cerr << "Unknown argument: " << arg << "\n"
                      << usage;
            return 2;
        }
    }

    // A progress line only where there is time to watch it: files over ten seconds.
    std::unique_ptr<juce::AudioFormatReader> probe;
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        probe.reset (formats.createReaderFor (input));
    }
    // A file of 480000 samples at 48 kHz lasts exactly 10 seconds and gets no progress line. An
    // unreadable input only turns progress off here; renderFile then reports the error.
    const auto showProgress = probe != nullptr && probe->sampleRate > 0 && (double) probe->lengthInSamples / probe->sampleRate > 10.0;
    // Closes the input before renderFile opens it with a reader of its own.
    probe.reset();

    const auto error = ql::host::Renderer::renderFile (plugin, input, output, blockSize, bits, includeTail, [showProgress] (double done)
                                                       {
                                                           // The carriage return rewrites the same line, and
                                                           // using stderr keeps progress out of redirected
                                                           // results. The line break after the render ends that
                                                           // line before further messages.
                                                           if (showProgress)
                                                               std::cerr << "\rRendering " << juce::roundToInt (done * 100.0) << "%" << std::flush; });

    if (showProgress)
        std::cerr << "\n";

    if (error.isNotEmpty())
    {
        std::cerr << error << "\n";
        return 1;
    }

    // The plug-in is still prepared at the file's sample rate, so this is the latency that applied
    // to the render.
    print ("Latency compensated: " + juce::String (plugin.getLatencySamples()) + " samples");
    print ("Wrote " + output.getFullPathName());
    return 0;
}
} // namespace

// One argument prints the report, three or more render a file. Two arguments name an input without
// an output and get the usage text with exit code 2.
int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int index = 1; index < argc; ++index)
        args.add (juce::String::fromUTF8 (argv[index]));

    // The test for an empty list has to come first, as the later ones look at the first argument.
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args.size() == 2)
    {
        std::cerr << usage;
        return args.isEmpty() || args.size() == 2 ? 2 : 0;
    }

    // Declared before the plug-in, so JUCE's message manager exists before the module is loaded
    // and is shut down only after the plug-in is gone.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);

    juce::String error;
    auto plugin = ql::host::Vst3Plugin::load (bundle, error);

    if (plugin == nullptr)
    {
        std::cerr << error << "\n";
        return 1;
    }

    if (args.size() == 1)
    {
        printIdentity (bundle);
        printPlugin (*plugin);
        return 0;
    }

    return render (*plugin, args);
}
