#include "context/OverlaySupport.h"

#include "context/LookAndFeel.h"
#include "context/NineSlice.h"

namespace orvanta::context::overlaySupport
{
LookAndFeel& kitLookAndFeelFor (juce::Component& overlay, std::unique_ptr<LookAndFeel>& fallback)
{
    if (auto* kit = dynamic_cast<LookAndFeel*> (&overlay.getLookAndFeel()))
        return *kit;

    if (fallback == nullptr)
        fallback = std::make_unique<LookAndFeel> (juce::Colours::white);

    return *fallback;
}

bool isCloseKey (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    return key.getKeyCode() == juce::KeyPress::escapeKey && ! modifiers.isShiftDown() && ! modifiers.isCtrlDown()
           && ! modifiers.isAltDown();
}

void paintBackdropAndPanel (juce::Graphics& g, const LookAndFeel& lookAndFeel, const juce::Rectangle<int>& panelArea)
{
    g.fillAll (juce::Colour (0x8C000000));
    drawNineSlice (g, lookAndFeel.panelImage, panelArea, LookAndFeel::panelCorner);
}

juce::Rectangle<int> fromCentre (const juce::Component& overlay, int dx, int dy, int width, int height)
{
    return { overlay.getWidth() / 2 + dx, overlay.getHeight() / 2 + dy, width, height };
}
} // namespace orvanta::context::overlaySupport
