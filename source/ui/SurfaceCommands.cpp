// The Surface's commands: what its keys, program slot and menus do, program navigation, loading
// and saving through the file overlay, the main menu and the toast.
#include "Surface.h"

#include "context/OverlayPlacement.h"
#include "processor/ParamIDs.h"
#include "processor/QuillonAudioProcessor.h"
#include "processor/XmlInput.h"
#include "ui/SurfaceShared.h"

namespace ql::ui
{
namespace
{
    using namespace surface;

    constexpr int toastDurationTicks = 45;

    bool sameFolder (const juce::File& a, const juce::File& b)
    {
        // juce::File compares with the platform's own case rule: exactly on Linux, where two
        // spellings are two folders, and ignoring case on Windows and macOS.
        return a == b;
    }

    bool isPresetTree (const juce::XmlElement& xml)
    {
        return xml.getTagName().equalsIgnoreCase ("PARAMETERS");
    }

    // The file the library writes for a name. Built from the folder's path, because getChildFile would
    // read a name beginning with "~" as somebody's home folder.
    juce::File presetFileFor (const juce::File& folder, const juce::String& name)
    {
        return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name.trim() + ".xml");
    }

    bool isRefusedPresetName (const juce::String& name)
    {
        const auto trimmed = name.trim();
        return trimmed.isEmpty() || trimmed.equalsIgnoreCase ("Init");
    }
} // namespace

juce::String Surface::getAboutText()
{
    return "Quillon " + versionText + "\n" + "Orvanta Audio\n\n"
           + "A tape-path effect: saturation, head bump and high-frequency loss, wow and flutter, "
             "with an automatic gain that holds the loudness steady.";
}

//==============================================================================
void Surface::showHint (const juce::String& text)
{
    if (text == hintText)
        return;

    hintText = text;
    repaint (roundedBounds (stripArea));
}

void Surface::showToast (const juce::String& text)
{
    toastText = text;
    toastTicks = toastDurationTicks;
    repaint();
}

void Surface::toggleParameter (const juce::String& parameterId)
{
    if (auto* parameter = processor.parameters.getParameter (parameterId))
    {
        const auto value = parameter->getValue();
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value > 0.5f ? 0.0f : 1.0f);
        parameter->endChangeGesture();
    }

    refresh();
}

void Surface::chooseCharacter (bool vintage)
{
    if (auto* parameter = processor.parameters.getParameter (ParamIDs::character))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (vintage ? 1.0f : 0.0f);
        parameter->endChangeGesture();
    }

    refresh();
}

void Surface::stepProgram (int delta)
{
    auto& presets = processor.presetManager;
    const auto count = (int) presets.getPresets().size();

    if (count == 0)
        return;

    const auto current = juce::jmax (0, presets.getCurrentPresetIndex());
    presets.loadPreset ((count + current + (delta % count)) % count);
    refresh();
}

juce::Rectangle<int> Surface::toScreen (juce::Rectangle<float> area) const
{
    return localAreaToGlobal (roundedBounds (area));
}

void Surface::showMenu (juce::PopupMenu& menu,
                        juce::Rectangle<float> target,
                        int minimumWidth,
                        void (Surface::*onChosen) (int))
{
    menu.setLookAndFeel (&lookAndFeel);

    const auto options = juce::PopupMenu::Options()
                             .withParentComponent (findParentComponentOfClass<juce::AudioProcessorEditor>())
                             .withTargetScreenArea (toScreen (target))
                             .withMinimumWidth (minimumWidth);

    // The editor may close while the menu is open, or before a chosen action runs: both hold the
    // Surface only by a safe pointer.
    const SafePointer<Surface> safe (this);
    auto chosen = [safe, onChosen] (int result)
    {
        if (auto* surface = safe.getComponent())
            (surface->*onChosen) (result);
    };

    menu.showMenuAsync (options, juce::ModalCallbackFunction::create (std::move (chosen)));
}

void Surface::post (std::function<void (Surface&)> action)
{
    const SafePointer<Surface> safe (this);
    auto run = [safe, action = std::move (action)]
    {
        if (auto* surface = safe.getComponent())
            action (*surface);
    };

    juce::MessageManager::callAsync (std::move (run));
}

void Surface::showProgramMenu()
{
    juce::PopupMenu menu;
    const auto& entries = processor.presetManager.getPresets();
    const auto current = processor.presetManager.getCurrentPresetIndex();

    for (size_t i = 0; i < entries.size(); ++i)
        menu.addItem ((int) i + 1, entries[i].name, true, (int) i == current);

    showMenu (menu, programSlotArea, 0, &Surface::programMenuChosen);
}

void Surface::programMenuChosen (int result)
{
    if (result < 1)
        return;

    auto load = [result] (Surface& surface)
    {
        surface.processor.presetManager.loadPreset (result - 1);
        surface.refresh();
    };

    post (std::move (load));
}

juce::PopupMenu Surface::createMainMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Reset to Init");
    menu.addItem (2, "Open program folder");
    menu.addSeparator();
    menu.addItem (4, "About Quillon");
    return menu;
}

void Surface::showMainMenu()
{
    auto menu = createMainMenu();
    showMenu (menu, menuFaceArea, 280, &Surface::mainMenuChosen);
}

void Surface::mainMenuChosen (int result)
{
    if (result >= 1)
        post ([result] (Surface& surface)
              { surface.handleMainMenuResult (result); });
}

void Surface::handleMainMenuResult (int result)
{
    switch (result)
    {
        case 1:
            processor.presetManager.loadPreset (0);
            refresh();
            showToast ("Factory state restored");
            break;

        case 2:
            processor.presetManager.getPresetFolder().revealToUser();
            break;

        case 4:
            infoOverlay.title = "QUILLON / ABOUT";
            infoOverlay.body = getAboutText();
            orvanta::context::coverComponent (infoOverlay, *this);
            infoOverlay.toFront (true);

            // Only a component on screen can hold the focus (an editor drawn off screen has none).
            if (infoOverlay.closeButton.isShowing())
                infoOverlay.closeButton.grabKeyboardFocus();
            break;

        default:
            break;
    }
}

//==============================================================================
void Surface::saveProgram() { openPresetOverlay ("QUILLON / SAVE PRESET", true); }

void Surface::loadProgram() { openPresetOverlay ("QUILLON / LOAD PRESET", false); }

void Surface::openPresetOverlay (const juce::String& title, bool saving)
{
    fileOverlay.open (*this,
                      title,
                      processor.presetManager.getPresetFolder(),
                      "*.xml",
                      saving,
                      [this, saving] (const juce::File& file)
                      { return saving ? saveProgramToFile (file) : loadProgramFromFile (file); });
}

juce::String Surface::saveProgramToFile (const juce::File& file)
{
    auto& presets = processor.presetManager;

    if (! sameFolder (file.getParentDirectory(), presets.getPresetFolder()))
        return "Save in the user preset folder shown above.";

    const auto name = file.getFileNameWithoutExtension();

    if (isRefusedPresetName (name))
        return "Choose a different preset name; Init is reserved.";

    // The library stores the trimmed name: a file other than the chosen one would be replaced without
    // the overlay's confirmation, which concerned the chosen file.
    const auto written = presetFileFor (presets.getPresetFolder(), name);

    if (written != file && written.exists())
        return "A preset of this name already exists. Type its exact name to replace it.";

    // The library also refuses names it cannot store (a path separator, a leading dot) and reports a
    // failed write; neither may close the overlay as if the preset had been saved.
    if (! presets.savePreset (name) || ! written.existsAsFile())
        return "Could not save this preset; try another name.";

    refresh();
    return {};
}

juce::String Surface::loadProgramFromFile (const juce::File& file)
{
    // Read as the library reads it: JUCE's own parser can hang on markup the library refuses.
    const auto xml = XmlInput::parseFile (file);

    if (xml == nullptr || ! isPresetTree (*xml))
        return "Could not read this preset.";

    auto& presets = processor.presetManager;
    presets.loadPresetFile (file);
    refresh();

    if (presets.getCurrentPresetName() != file.getFileNameWithoutExtension())
        return "Could not read this preset.";

    return {};
}
} // namespace ql::ui
