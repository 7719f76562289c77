#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orvanta::context
{
class LookAndFeel;

namespace overlaySupport
{
    /** The kit look-and-feel in effect for the overlay. An overlay shown somewhere without one would
    have nothing to draw with, so it gets a plain kit look-and-feel of its own, made on first need
    and kept in `fallback`. */
    LookAndFeel& kitLookAndFeelFor (juce::Component& overlay, std::unique_ptr<LookAndFeel>& fallback);

    /** Escape with none of Shift, Ctrl and Alt held: the key that closes an overlay. */
    bool isCloseKey (const juce::KeyPress& key);

    /** The dimmed backdrop over everything and the panel image in the panel's rectangle. */
    void paintBackdropAndPanel (juce::Graphics& g, const LookAndFeel& lookAndFeel, const juce::Rectangle<int>& panelArea);

    /** A rectangle given relative to the overlay's centre (width / 2, height / 2, truncated). */
    juce::Rectangle<int> fromCentre (const juce::Component& overlay, int dx, int dy, int width, int height);
} // namespace overlaySupport
} // namespace orvanta::context
