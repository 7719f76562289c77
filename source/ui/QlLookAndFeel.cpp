/*
 * Passes the accent colour to the base class and adds no drawing of its own.
 */
#include "QlLookAndFeel.h"

namespace ql::ui
{
QlLookAndFeel::QlLookAndFeel()
    : orvanta::context::LookAndFeel (juce::Colour (accentColour))
{
}

QlLookAndFeel::~QlLookAndFeel() = default;
} // namespace ql::ui
