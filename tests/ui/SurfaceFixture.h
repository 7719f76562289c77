#pragma once

#include "processor/QuillonAudioProcessor.h"
#include "ui/QuillonAudioProcessorEditor.h"
#include "ui/Surface.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillon::test
{
// A processor with its editor, as the host builds them when it opens the plug-in's view.
struct EditorFixture : public ::testing::Test
{
    void SetUp() override
    {
        processor = std::make_unique<QuillonAudioProcessor>();

        // Every test starts from an empty preset folder: the test program shares one HOME.
        presetFolder().deleteRecursively();
        presetFolder().createDirectory();
        processor->presetManager.rescan();

        openEditor();
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    void openEditor()
    {
        editor.reset (dynamic_cast<QuillonAudioProcessorEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
    }

    ql::ui::Surface& surface() { return editor->getSurface(); }

    // The Surface's children in z-order: program slot, prev, next, SAVE, LOAD, MENU, the four size
    // keys, AUTO GAIN, BYPASS, then knob, legend and read-out for each knob, CHARACTER, MODERN, VINTAGE.
    template <typename ComponentType>
    ComponentType& child (int index)
    {
        auto* c = dynamic_cast<ComponentType*> (surface().getChildComponent (index));
        EXPECT_NE (c, nullptr) << "child " << index;
        return *c;
    }

    ql::ui::Key& sizeKey (int i) { return child<ql::ui::Key> (6 + i); }
    ql::ui::Key& autoGainKey() { return child<ql::ui::Key> (10); }
    ql::ui::Key& bypassKey() { return child<ql::ui::Key> (11); }
    ql::ui::Knob& knob (int i) { return child<ql::ui::Knob> (12 + 3 * i); }
    ql::ui::Legend& legend (int i) { return child<ql::ui::Legend> (13 + 3 * i); }
    ql::ui::ValueText& valueText (int i) { return child<ql::ui::ValueText> (14 + 3 * i); }
    ql::ui::Legend& characterLegend() { return child<ql::ui::Legend> (24); }
    ql::ui::Key& modernKey() { return child<ql::ui::Key> (25); }
    ql::ui::Key& vintageKey() { return child<ql::ui::Key> (26); }
    ql::ui::PresetSlot& programSlot() { return child<ql::ui::PresetSlot> (0); }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor->parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Sets a parameter the way a host's automation does: plain value, host notified, no gesture.
    void setFromHost (const juce::String& id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    float raw (const juce::String& id) { return processor->parameters.getRawParameterValue (id)->load(); }

    juce::File presetFolder() { return processor->presetManager.getPresetFolder(); }

    // Runs whatever the message queue holds (posted menu actions, async updates).
    static void pumpMessages (int milliseconds = 20)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    template <typename ComponentType>
    static ComponentType* findChild (juce::Component& parent, const juce::String& componentId)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getComponentID() == componentId)
                if (auto* typed = dynamic_cast<ComponentType*> (child))
                    return typed;

            if (auto* found = findChild<ComponentType> (*child, componentId))
                return found;
        }

        return nullptr;
    }

    std::unique_ptr<QuillonAudioProcessor> processor;
    std::unique_ptr<QuillonAudioProcessorEditor> editor;
};
} // namespace quillon::test
