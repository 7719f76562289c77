#pragma once

#include "ui/HintSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ql::ui
{
// The header's program-name field. The press itself, not the release, runs onClick, which opens the
// program menu.
class PresetSlot : public juce::Component,
                   public HintSource
{
public:
    explicit PresetSlot (std::function<void()> onClick);
    ~PresetSlot() override;

    void setProgramName (juce::String name);
    const juce::String& getProgramName() const noexcept { return programName; }

    // The text area: the bounds less 14 pixels on either side, never of negative width.
    juce::Rectangle<float> getTextArea() const;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onClick;

private:
    juce::String programName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSlot)
};
} // namespace ql::ui
