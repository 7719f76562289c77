#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ql::ui
{
// A component that edits one parameter by vertical drag, mouse wheel and double-click, each edit
// inside a change gesture that the host is told about. Subclasses say which parameter (if any), how
// many pixels cover the whole range, and what to do after an edit.
class DragTarget : public juce::Component
{
public:
    DragTarget();
    ~DragTarget() override;

    // The parameter to edit now, or nullptr to refuse edits.
    virtual juce::RangedAudioParameter* getDragParameter() = 0;
    // Called after every edit.
    virtual void dragValueChanged() = 0;
    // The vertical distance that covers the whole normalised range.
    virtual float getDragRangePixels() = 0;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    // True from a press that found a parameter until the release.
    bool isDragging() const noexcept { return dragging; }

private:
    void endDragGesture();

    float dragStartValue = 0.0f;
    bool dragging = false;
    // The parameter whose gesture the press opened. The release closes the gesture on it even when the
    // widget has since stopped offering a parameter (disabled mid-drag), so the host never keeps a
    // parameter touched.
    juce::RangedAudioParameter* gestureParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragTarget)
};
} // namespace ql::ui
