#include "QuillonAudioProcessorEditor.h"

#include "processor/QuillonAudioProcessor.h"
#include "processor/StateRepair.h"
#include "ui/Palette.h"

namespace
{
constexpr int designWidth = 1200;
constexpr int designHeight = 800;
constexpr double minimumScale = 0.75;
constexpr double maximumScale = 1.5;
constexpr float identityTolerance = 0.0001f;
} // namespace

QuillonAudioProcessorEditor::QuillonAudioProcessorEditor (QuillonAudioProcessor& p)
    : juce::AudioProcessorEditor (p), audioProcessor (p), surface (p)
{
    // The kit's overlays join this component to cover the Surface, and popup menus attach to the
    // nearest editor: both find the kit look-and-feel here.
    setLookAndFeel (&surface.getLookAndFeel());
    addAndMakeVisible (surface);
    setResizable (false, false);
    setWantsKeyboardFocus (false);
    surface.onScaleChanged = [this]
    { applyUiScale(); };
    applyUiScale();
}

QuillonAudioProcessorEditor::~QuillonAudioProcessorEditor()
{
    // An open menu draws with the Surface's look-and-feel and calls back into it: it goes first.
    juce::PopupMenu::dismissAllActiveMenus();
    setLookAndFeel (nullptr);
}

double QuillonAudioProcessorEditor::clampUiScale (double scale)
{
    // NaN fails both comparisons of a plain clamp; it takes the default instead.
    if (std::isnan (scale))
        return 1.0;

    if (scale < minimumScale)
        return minimumScale;

    return juce::jmin (maximumScale, scale);
}

void QuillonAudioProcessorEditor::applyUiScale()
{
    const auto stored = (double) audioProcessor.parameters.state.getProperty (StateRepair::uiScaleProperty, 1.0);
    const auto scale = clampUiScale (stored);
    setSize (juce::roundToInt (scale * designWidth), juce::roundToInt (scale * designHeight));
}

void QuillonAudioProcessorEditor::resized()
{
    const auto scale = (float) getWidth() / (float) designWidth;
    surface.setBounds (0, 0, designWidth, designHeight);

    if (std::abs (scale - 1.0f) < identityTolerance)
        surface.setTransform ({});
    else
        surface.setTransform (juce::AffineTransform::scale (scale));
}

void QuillonAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (ql::ui::palette::editorBackground);
}

void QuillonAudioProcessorEditor::parentHierarchyChanged()
{
    juce::ComponentPeer* peer = nullptr;

    if (isOnDesktop())
        peer = getPeer();
    else if (auto* parent = getParentComponent())
        peer = parent->getPeer();

    // Engine 0 is the software renderer wherever a platform offers more than one.
    if (peer != nullptr)
        peer->setCurrentRenderingEngine (0);
}
