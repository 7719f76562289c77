#pragma once

#include "ui/Painting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

// Paints widgets headlessly and measures what they drew against the plate behind them.
namespace widget_test
{
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paint (g);
    return image;
}

// The widget's background alone: what it would show with nothing drawn on the plate.
inline juce::Image renderPlate (const juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    ql::ui::paintPlateBehind (g, component);
    return image;
}

// The smallest rectangle holding every pixel in which the two images differ; empty when none do.
inline juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;
    bool any = false;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                area = any ? area.getUnion (pixel) : pixel;
                any = true;
            }
        }
    }

    return area;
}

inline int countPixels (const juce::Image& image, juce::Colour colour)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getARGB() == colour.getARGB())
                ++count;

    return count;
}

// Counts a widget's repaint requests. JUCE hands every repaint of a component to its cached image
// first; this one swallows them after counting, whole-bounds repaints apart from partial ones.
struct RepaintCounter : public juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++whole;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        ++partial;
        areas.push_back (area);
        return false;
    }
    void releaseResources() override {}

    // How often the area was repainted on its own.
    int count (const juce::Rectangle<int>& area) const { return (int) std::count (areas.begin(), areas.end(), area); }

    int whole = 0;
    int partial = 0;
    std::vector<juce::Rectangle<int>> areas; // every partial repaint, in order
};

// The component becomes visible (repaints are only requested for visible components) and owns the
// counter, which starts from zero.
inline RepaintCounter& countRepaints (juce::Component& component)
{
    component.setVisible (true);
    auto* counter = new RepaintCounter();
    component.setCachedComponentImage (counter);
    counter->whole = counter->partial = 0; // attaching it repaints once
    counter->areas.clear();
    return *counter;
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    return a.getBounds() == b.getBounds() && differingArea (a, b).isEmpty();
}
} // namespace widget_test
