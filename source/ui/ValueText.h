#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ql::ui
{
// A knob's value read-out. Not opaque; it takes clicks and ignores them, so they go nowhere.
class ValueText : public juce::Component
{
public:
    ValueText();
    ~ValueText() override;

    // Repaints only when the text or the flag changed.
    void setText (juce::String newText, bool shouldBeDimmed);

    const juce::String& getText() const noexcept { return text; }
    bool isDimmed() const noexcept { return dimmed; }

    void paint (juce::Graphics& g) override;

private:
    juce::String text;
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueText)
};
} // namespace ql::ui
