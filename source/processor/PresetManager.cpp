#include "processor/PresetManager.h"

#include "context/PlatformFiles.h"
#include "processor/StateRepair.h"
#include "processor/XmlInput.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace
{
const juce::String initName { "Init" };
const juce::String presetExtension { ".xml" };

bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// A preset name comes from the user (or from a host script) and becomes a file name, so anything
// that could reach outside the preset folder, hide the file or clash with the built-in entry is
// refused. The name is already trimmed.
bool isAcceptableName (const juce::String& name)
{
    if (name.isEmpty() || name.equalsIgnoreCase (initName) || name.startsWithChar ('.'))
        return false;

    if (name.containsAnyOf ("/\\"))
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (isControlCharacter (*p))
            return false;

#if JUCE_WINDOWS
    // Windows gives these characters meanings of their own (a colon names a hidden stream of another
    // file), and a name such as CON or COM1 opens a device in any folder.
    if (name.containsAnyOf ("<>:\"|?*") || orvanta::context::isWindowsDeviceName (name + presetExtension))
        return false;
#endif

    return true;
}

// The text is written next to the target under a name the preset list never shows, then renamed
// over the target in one step, so that a failed write (read-only folder, full disk) leaves the old
// file as it was and never leaves half a preset behind.
bool replaceFileContent (const juce::File& target, const juce::MemoryBlock& content)
{
    const auto folder = target.getParentDirectory();
    const auto temporary = folder.getNonexistentChildFile (".saving-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()), ".tmp", false);

    bool written = false;
    {
        juce::FileOutputStream out (temporary);

        if (out.openedOk())
        {
            written = out.write (content.getData(), content.getSize());
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }

    // A short write on a full disk does not always show in the stream's status.
    written = written && temporary.getSize() == static_cast<juce::int64> (content.getSize());

    if (written)
    {
        std::error_code error;
        std::filesystem::rename (std::filesystem::u8path (temporary.getFullPathName().toStdString()),
                                 std::filesystem::u8path (target.getFullPathName().toStdString()),
                                 error);
        written = ! error;
    }

    if (! written)
        temporary.deleteFile();

    return written;
}
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& p)
    : parameters (p)
{
    const auto folder = getPresetFolder();

    if (folder != juce::File())
        folder.createDirectory();

    rescan();
}

juce::File PresetManager::getPresetFolder() const
{
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    // Without a base, a relative path would land wherever the host happens to run.
    if (base == juce::File())
        return {};

    return base.getChildFile ("Orvanta Audio").getChildFile ("Quillon").getChildFile ("Presets");
}

void PresetManager::rescan()
{
    presets.clear();
    presets.push_back ({ initName, true, {} });

    std::vector<PresetEntry> found;
    const auto folder = getPresetFolder();

    if (folder.isDirectory())
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*" + presetExtension))
        {
            const auto name = file.getFileNameWithoutExtension();

            if (! name.trim().equalsIgnoreCase (initName))
                found.push_back ({ name, false, file });
        }
    }

    std::stable_sort (found.begin(), found.end(), compareNames);
    presets.insert (presets.end(), found.begin(), found.end());

    if (onListChanged)
        onListChanged();
}

const std::vector<PresetEntry>& PresetManager::getPresets() const
{
    return presets;
}

bool PresetManager::savePreset (const juce::String& name)
{
    const auto trimmed = name.trim();

    if (! isAcceptableName (trimmed))
        return false;

    const auto folder = getPresetFolder();

    if (folder == juce::File() || folder.createDirectory().failed())
        return false;

    // Built from the folder's path rather than through getChildFile, which would read a leading
    // "~" as somebody's home folder.
    const juce::File target (folder.getFullPathName() + juce::File::getSeparatorString() + trimmed + presetExtension);

    if (target.getParentDirectory() != folder)
        return false;

    auto copy = parameters.copyState();
    copy.removeProperty (StateRepair::uiScaleProperty, nullptr);
    copy.setProperty (StateRepair::presetNameProperty, trimmed, nullptr);

    const auto xml = copy.createXml();

    if (xml == nullptr)
        return false;

    juce::MemoryBlock content;
    {
        juce::MemoryOutputStream out (content, false);
        xml->writeTo (out, {});
    }

    if (! replaceFileContent (target, content))
        return false;

    setCurrentPresetName (trimmed);
    rescan();
    return true;
}

void PresetManager::loadPreset (int index)
{
    if (! juce::isPositiveAndBelow (index, static_cast<int> (presets.size())))
        return;

    const auto entry = presets[static_cast<size_t> (index)];

    if (entry.isBuiltIn)
    {
        for (auto* parameter : parameters.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                ranged->setValueNotifyingHost (ranged->getDefaultValue());

        setCurrentPresetName (entry.name);

        if (onPresetLoaded)
            onPresetLoaded();

        return;
    }

    if (const auto xml = XmlInput::parseFile (entry.file))
    {
        applyPresetState (juce::ValueTree::fromXml (*xml), entry.name);

        if (onPresetLoaded)
            onPresetLoaded();
    }
}

void PresetManager::loadPresetFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    if (const auto xml = XmlInput::parseFile (file))
    {
        applyPresetState (juce::ValueTree::fromXml (*xml), file.getFileNameWithoutExtension());

        if (onPresetLoaded)
            onPresetLoaded();
    }
}

void PresetManager::applyPresetState (juce::ValueTree state, const juce::String& name)
{
    if (! state.isValid())
        return;

    // Loading a preset never changes a window scale that has been chosen.
    const auto keptScale = parameters.state.getProperty (StateRepair::uiScaleProperty);
    auto incoming = state.createCopy();

    if (! keptScale.isVoid())
        incoming.setProperty (StateRepair::uiScaleProperty, keptScale, nullptr);

    StateRepair::replaceState (parameters, incoming);
    setCurrentPresetName (name);
}

int PresetManager::getCurrentPresetIndex() const
{
    const auto current = getCurrentPresetName();

    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == current)
            return static_cast<int> (i);

    return -1;
}

juce::String PresetManager::getCurrentPresetName() const
{
    const auto name = parameters.state.getProperty (StateRepair::presetNameProperty).toString();
    return name.isEmpty() ? initName : name;
}

void PresetManager::setCurrentPresetName (const juce::String& name)
{
    if (parameters.state.isValid())
        parameters.state.setProperty (StateRepair::presetNameProperty, name, nullptr);
}

bool PresetManager::compareNames (const PresetEntry& a, const PresetEntry& b)
{
    return a.name.compareIgnoreCase (b.name) < 0;
}
