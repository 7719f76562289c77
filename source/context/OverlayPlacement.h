#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orvanta::context
{
class WindowSystem;

/** Shows an overlay over a target: the overlay becomes a visible child of the target's parent (or
    of the target itself when it has none), at that parent's origin with the target's size and
    transform.
*/
void coverComponent (juce::Component& overlay, juce::Component& target);

/** Called when an overlay closes: drops JUCE's keyboard focus from the component at once, then, a
    moment later on the message thread, hands the window system's keyboard focus back to the host's
    window when the editor's window is embedded in it and still holds that focus.
*/
void releaseKeyboardFocusToHost (juce::Component& component);

/** The same, with the window system given explicitly (tests hand in a fake). */
void releaseKeyboardFocusToHost (juce::Component& component, std::shared_ptr<WindowSystem> windowSystem);
} // namespace orvanta::context
