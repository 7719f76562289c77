#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ql::ui
{
// The surface's typefaces, decoded once from the embedded blocks and shared by every paint.
// The embedded bold face is not part of the set: no text uses it.
class Fonts
{
public:
    Fonts();

    juce::Typeface::Ptr medium;
    juce::Typeface::Ptr regular;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Fonts)
};

// The font set, built on the first call.
const Fonts& getFonts();

// A font of the typeface at the height; name and style come from the typeface.
juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height);
juce::Font mediumFont (float height);
juce::Font regularFont (float height);

// The font with JUCE's extra kerning factor set.
juce::Font withKerning (juce::Font font, float kerning);
} // namespace ql::ui
