#pragma once

#include "context/LookAndFeel.h"

namespace ql::ui
{
// The product's look-and-feel: the maker's kit in Quillon's yellow accent.
class QlLookAndFeel : public orvanta::context::LookAndFeel
{
public:
    QlLookAndFeel();
    ~QlLookAndFeel() override;

    static constexpr juce::uint32 accentColour = 0xFFFFFC08;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QlLookAndFeel)
};
} // namespace ql::ui
