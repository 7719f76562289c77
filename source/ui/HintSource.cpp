/*
 * Passes the hint or an empty string to onHint, if set.
 */
#include "ui/HintSource.h"

namespace ql::ui
{
void HintSource::showHint (bool entering) const
{
    if (onHint)
        onHint (entering ? hint : juce::String());
}
} // namespace ql::ui
