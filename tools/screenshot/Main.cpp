/*
 * Renders the plug-in's editor in a series of set states and writes each as a PNG. main() first
 * points HOME at a temporary folder, then starts JUCE and has a Shooter take one picture after
 * another. Each shot builds its own processor and editor, applies a small set-up function to them
 * and lets pending messages run before the snapshot. The exit code is 0 only if every picture was
 * written.
 */
#include "processor/QuillonAudioProcessor.h"
#include "ui/QuillonAudioProcessorEditor.h"
#include "ui/Surface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace
{
// The processor keeps its presets under HOME; the pictures must not depend on, or touch, the
// presets of whoever runs the tool.
juce::File useTemporaryHome()
{
#if JUCE_WINDOWS
    // JUCE ignores HOME on Windows: there the pictures show the user's own preset list.
    return {};
#else
    // mkdtemp replaces the X's in place with a unique suffix, so this must be a writable array and
    // not a pointer to a literal.
    char homeTemplate[] = "/tmp/quillon-screenshot-home-XXXXXX";

    if (const char* home = ::mkdtemp (homeTemplate))
    {
        ::setenv ("HOME", home, 1);
        return juce::File (home);
    }

    return {};
#endif
}

// Takes the value in the parameter's own units, such as 70 for "drive", and converts it to the
// 0..1 that hosts send. An unknown identifier is ignored without a message.
void setParameter (QuillonAudioProcessor& processor, const juce::String& id, float plainValue)
{
    if (auto* parameter = processor.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Runs a few seconds of noise through the processor, so that the automatic gain has a real value.
void runAudio (QuillonAudioProcessor& processor, double seconds)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // The fixed seed gives the same noise on every run, so the gain shown does not vary because of
    // the input.
    juce::Random random (7);

    // Only whole blocks are run: 3 seconds are 144000 samples, or 281.25 blocks, so 281 are
    // processed.
    for (int block = 0; block < (int) (seconds * sampleRate / blockSize); ++block)
    {
        // The buffer is processed in place, so it needs fresh noise for each block. Samples lie
        // between -0.25 and 0.25.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));

        processor.processBlock (buffer, midi);
    }

    processor.releaseResources();
}

class Shooter
{
public:
    explicit Shooter (juce::File folder)
        : outputFolder (std::move (folder)) { outputFolder.createDirectory(); }

    bool shoot (const juce::String& name, const std::function<void (QuillonAudioProcessor&, QuillonAudioProcessorEditor&)>& setUp)
    {
        // A new processor for each shot keeps one picture's parameters out of the next. It is
        // declared before the editor so that the editor, which refers to it, is destroyed first.
        QuillonAudioProcessor processor;
        std::unique_ptr<QuillonAudioProcessorEditor> editor (
            dynamic_cast<QuillonAudioProcessorEditor*> (processor.createEditor()));

        if (editor == nullptr)
            return false;

        setUp (processor, *editor);
        editor->getSurface().tick();
        // Messages posted during the set-up are handled only while the loop runs; 50 ms gives them
        // time to take effect before the snapshot.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        const auto file = outputFolder.getChildFile (name + ".png");
        // A JUCE file stream appends to an existing file, so without this an earlier picture would
        // stay in front of the new data.
        file.deleteFile();

        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        const bool written = stream.openedOk() && png.writeImageToStream (image, stream);
        std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << " (" << image.getWidth() << "x"
                  << image.getHeight() << ")\n";
        return written;
    }

private:
    juce::File outputFolder;
};
} // namespace

int main (int argc, char** argv)
{
    // HOME has to be changed before the first processor exists, since the presets are kept under
    // it.
    const auto home = useTemporaryHome();
    const juce::File folder (argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                      : juce::File (QUILLON_SCREENSHOT_DIR));
    bool ok = true;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        Shooter shooter (folder);

        // With &= the call on the right always runs, so one failed picture does not stop the
        // others.
        ok &= shooter.shoot ("modern", [] (auto&, auto&) {});
        ok &= shooter.shoot ("vintage", [] (auto& p, auto&)
                             { setParameter (p, "character", 1.0f); });
        ok &= shooter.shoot ("bypass", [] (auto& p, auto&)
                             { setParameter (p, "bypass", 1.0f); });
        ok &= shooter.shoot ("autogain", [] (auto& p, auto&)
                             {
            // Both parameters are set before the noise runs, so the automatic gain settles with
            // this drive.
            setParameter (p, "drive", 70.0f);
            setParameter (p, "autoGain", 1.0f);
            runAudio (p, 3.0); });
        ok &= shooter.shoot ("toast", [] (auto&, auto& e)
                             { e.getSurface().handleMainMenuResult (1); });
        ok &= shooter.shoot ("about", [] (auto&, auto& e)
                             { e.getSurface().handleMainMenuResult (4); });
        ok &= shooter.shoot ("save", [] (auto&, auto& e)
                             { e.getSurface().saveProgram(); });
        ok &= shooter.shoot ("scale75", [] (auto&, auto& e)
                             { e.getSurface().setUiScalePercent (75); });
        ok &= shooter.shoot ("scale150", [] (auto& p, auto& e)
                             {
            setParameter (p, "character", 1.0f);
            e.getSurface().setUiScalePercent (150); });
        ok &= shooter.shoot ("hint", [] (auto&, auto& e)
                             { e.getSurface().showHint ("DRIVE" + ql::ui::Surface::hintSeparator()
                                                        + "how hard the signal hits the tape, until the peaks flatten"); });
    }

    // The block above has ended, so the processors, the editors and JUCE's GUI are gone before
    // their home folder is deleted.
    home.deleteRecursively();
    return ok ? 0 : 1;
}
