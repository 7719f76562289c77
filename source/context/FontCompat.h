#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvanta::context
{
// JUCE 8 builds fonts from juce::FontOptions, JUCE 7 from the typeface itself. Every font made
// from one of our embedded typefaces goes through here, so the code builds on both.
inline juce::Font fontFromTypeface (const juce::Typeface::Ptr& typeface, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typeface).withHeight (height));
#else
    return juce::Font (typeface).withHeight (height);
#endif
}

// JUCE 8 measures text through juce::GlyphArrangement, JUCE 7 through the font.
inline float stringWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    return font.getStringWidthFloat (text);
#endif
}
} // namespace orvanta::context
