#include "context/OverlayPlacement.h"

#include "context/FocusHandBack.h"
#include "context/WindowSystem.h"

namespace orvanta::context
{
void coverComponent (juce::Component& overlay, juce::Component& target)
{
    auto* host = target.getParentComponent();

    if (host == nullptr)
        host = &target;

    // Already a child of the host: JUCE keeps its place among the siblings, and the callers bring
    // it to the front themselves.
    host->addAndMakeVisible (overlay);
    overlay.setBounds (0, 0, target.getWidth(), target.getHeight());
    overlay.setTransform (target.getTransform());
}

void releaseKeyboardFocusToHost (juce::Component& component)
{
    releaseKeyboardFocusToHost (component, createNativeWindowSystem());
}

void releaseKeyboardFocusToHost (juce::Component& component, std::shared_ptr<WindowSystem> windowSystem)
{
    juce::Component::SafePointer<juce::Component> topLevel (component.getTopLevelComponent());

    component.giveAwayKeyboardFocus();

    // Later, so that whatever the closing click or key press still does to the focus has happened.
    juce::MessageManager::callAsync (
        [topLevel, windowSystem]
        {
            if (windowSystem == nullptr)
                return;

            EditorFocusState editor;
            editor.editorExists = topLevel != nullptr;

            if (editor.editorExists)
            {
                editor.editorHasKeyboardFocus = topLevel->hasKeyboardFocus (true);

                if (auto* peer = topLevel->getPeer())
                    editor.window = reinterpret_cast<NativeWindow> (peer->getNativeHandle());
            }

            handFocusBackToHost (editor, *windowSystem);
        });
}
} // namespace orvanta::context
