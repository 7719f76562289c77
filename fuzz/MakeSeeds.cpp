// Writes the fuzz targets' seed corpora from the processor's own output:
//   quillon_fuzz_seeds <corpus-folder>
// makes <corpus-folder>/state, /preset and /vst3_state. fuzz/corpus in the repository is made with it.

#include "FuzzSupport.h"
#include "processor/QuillonAudioProcessor.h"

namespace
{
// Missing parent folders are created too, so the corpus folder need not exist beforehand. A seed
// of the same name is replaced, while files under other names stay.
void write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock stateOf (QuillonAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Frames text by hand, so that seeds can hold XML the processor would not write itself. The length
// counts UTF-8 bytes without the closing zero: empty text gives 4 + 4 + 0 + 1 = 9 bytes with a
// length of 0.
juce::MemoryBlock frame (const juce::String& xmlText)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356); // "VC2!"
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The trailer JUCE's VST3 wrapper appends to every component state.
juce::MemoryBlock withTrailer (const juce::MemoryBlock& block, const juce::MemoryBlock& privateData)
{
    juce::MemoryOutputStream out;
    out.write (block.getData(), block.getSize());
    out.writeInt64 (0);
    out.write (privateData.getData(), privateData.getSize());
    out.writeInt64 ((juce::int64) privateData.getSize());
    // 15 characters, without the literal's terminating zero. With no private data the whole
    // trailer is 8 + 0 + 8 + 15 = 31 bytes.
    out.write ("JUCEPrivateData", 15);
    return out.getMemoryBlock();
}

juce::MemoryBlock textBlock (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus-folder>\n", argv[0]);
        return 2;
    }

    // Must come before the processor is constructed, which creates its preset folder under HOME.
    ql::fuzz::startJuce();
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto state = corpus.getChildFile ("state");
    const auto preset = corpus.getChildFile ("preset");
    const auto vst3 = corpus.getChildFile ("vst3_state");

    QuillonAudioProcessor processor;
    // Taken before the edits below, so it holds the state as constructed.
    const auto fresh = stateOf (processor);

    // Normalised values from 0 to 1, not the parameter's own units.
    processor.parameters.getParameter ("drive")->setValueNotifyingHost (0.9f);
    processor.parameters.getParameter ("character")->setValueNotifyingHost (1.0f);
    // The ampersand and the quotes have to be escaped in XML, which puts entities into the seeds.
    processor.parameters.state.setProperty ("presetName", "Warm & \"Dusty\"", nullptr);
    processor.parameters.state.setProperty ("uiScale", 1.25, nullptr);
    const auto edited = stateOf (processor);

    // Each variant below changes its own copy of this edited state, so it differs from it in one
    // respect only.
    auto xml = processor.parameters.copyState().createXml();
    const auto singleLine = juce::XmlElement::TextFormat().singleLine();

    write (state, "fresh", fresh);
    write (state, "edited", edited);
    auto lowerCase = *xml;
    lowerCase.setTagName ("parameters");
    write (state, "lower-case-tag", frame (lowerCase.toString (singleLine)));
    auto notANumber = *xml;
    if (auto* child = notANumber.getChildByAttribute ("id", "warmth"))
        child->setAttribute ("value", "nan");
    write (state, "nan-value", frame (notANumber.toString (singleLine)));
    write (state, "empty-frame", frame ({}));

    auto presetXml = *xml;
    // A preset carries no window scale, as loading one must leave the scale alone.
    presetXml.removeAttribute ("uiScale");
    write (preset, "saved", textBlock (presetXml.toString()));
    write (preset, "foreign-root", textBlock ("<?xml version=\"1.0\"?>\n<SOMETHING><PARAM id=\"drive\" value=\"12\"/></SOMETHING>\n"));
    write (preset, "not-xml", textBlock ("Quillon preset?"));

    write (vst3, "fresh", withTrailer (fresh, {}));
    write (vst3, "edited", withTrailer (edited, {}));
    // 100 zero bytes, so the trailer's size field reads 100 and the trailer takes 131 bytes.
    juce::MemoryBlock privateData (100, true);
    write (vst3, "private-data", withTrailer (edited, privateData));
    write (vst3, "no-trailer", edited);
    return 0;
}
