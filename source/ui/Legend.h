#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ql::ui
{
// A fixed caption (the knob titles, CHARACTER). It takes no clicks, so they reach the surface behind.
class Legend : public juce::Component
{
public:
    Legend (juce::String text, float fontHeight, float kerning);
    ~Legend() override;

    void setDimmed (bool shouldBeDimmed);

    const juce::String& getText() const noexcept { return text; }
    float getFontHeight() const noexcept { return fontHeight; }
    float getKerning() const noexcept { return kerning; }
    bool isDimmed() const noexcept { return dimmed; }

    void paint (juce::Graphics& g) override;

private:
    juce::String text;
    float fontHeight;
    float kerning;
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Legend)
};
} // namespace ql::ui
