#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace ql::ui
{
// The part of a widget that explains it while the mouse is over it. A hint reads
// "TITLE – description" (an en dash between spaces); the hint strip splits it there.
struct HintSource
{
    juce::String hint;
    std::function<void (const juce::String&)> onHint;

    // Entering announces the hint, leaving withdraws it with an empty text.
    void showHint (bool entering) const;
};
} // namespace ql::ui
