#include "ui/DragTarget.h"

namespace ql::ui
{
namespace
{
    constexpr float fineDragFactor = 0.25f;
    constexpr float wheelStep = 0.01f;
    constexpr float fineWheelStep = 0.0025f;
    constexpr float wheelDeadZone = 0.0001f;
} // namespace

DragTarget::DragTarget() = default;

DragTarget::~DragTarget()
{
    // A widget removed mid-drag must not leave the host holding the parameter.
    endDragGesture();
}

void DragTarget::mouseDown (const juce::MouseEvent&)
{
    // A press while a drag is still open (another button) first closes the open gesture, so that
    // gestures never nest.
    endDragGesture();

    if (auto* p = getDragParameter())
    {
        dragStartValue = p->getValue();
        p->beginChangeGesture();
        gestureParameter = p;
        dragging = true;
    }
}

void DragTarget::mouseDrag (const juce::MouseEvent& event)
{
    auto* p = getDragParameter();

    if (p == nullptr || ! dragging || p != gestureParameter)
        return;

    // Absolute from the press: pressing or releasing Shift mid-drag rescales the whole distance.
    const auto factor = event.mods.isShiftDown() ? fineDragFactor : 1.0f;
    const auto distance = (float) event.getDistanceFromDragStartY();
    const auto value = juce::jlimit (0.0f, 1.0f, dragStartValue + (-distance / getDragRangePixels()) * factor);

    p->setValueNotifyingHost (value);
    dragValueChanged();
}

void DragTarget::mouseUp (const juce::MouseEvent&)
{
    endDragGesture();
}

void DragTarget::mouseDoubleClick (const juce::MouseEvent&)
{
    auto* p = getDragParameter();

    if (p == nullptr)
        return;

    const auto ownGesture = ! (dragging && p == gestureParameter);

    if (ownGesture)
        p->beginChangeGesture();

    p->setValueNotifyingHost (p->getDefaultValue());

    if (ownGesture)
        p->endChangeGesture();

    dragValueChanged();
}

void DragTarget::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    auto* p = getDragParameter();

    if (p == nullptr || std::abs (wheel.deltaY) < wheelDeadZone)
        return;

    // One step per event, whatever its size.
    auto step = event.mods.isShiftDown() ? fineWheelStep : wheelStep;

    if (! (wheel.deltaY > 0.0f))
        step = -step;

    // While the button is held the drag's gesture is still open; a wheel step then belongs to it
    // rather than opening a second, nested one.
    const auto ownGesture = ! (dragging && p == gestureParameter);

    if (ownGesture)
        p->beginChangeGesture();

    p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, p->getValue() + step));

    if (ownGesture)
        p->endChangeGesture();

    dragValueChanged();
}

void DragTarget::endDragGesture()
{
    if (dragging && gestureParameter != nullptr)
        gestureParameter->endChangeGesture();

    dragging = false;
    gestureParameter = nullptr;
}
} // namespace ql::ui
