#pragma once

#include <juce_graphics/juce_graphics.h>

// The surface's named colours. They are inline variables so that any file's static initialisers
// (the surface's colour tables) may read them: an inline variable defined earlier in a header is
// initialised before anything in a file that includes it.
namespace ql::ui::palette
{
// Where a finish has no plate image.
inline const juce::Colour plateFallback { 0xFF1A1A19 };
// The editor window behind the scaled surface; derived so that it follows the plate's tone.
inline const juce::Colour editorBackground = plateFallback.brighter (0.1f);
inline const juce::Colour textBright { 0xFFFCFB84 };
inline const juce::Colour textDim { 0xFF8C8918 };
inline const juce::Colour insetFill { 0xFF05060A };
// The lower edge of an inset box, drawn at alpha byte 26.
inline const juce::Colour insetHighlight { 0xFFE8E8E4 };
// The accent of the surface's look-and-feel.
inline const juce::Colour accent { 0xFFFFFC08 };
} // namespace ql::ui::palette
