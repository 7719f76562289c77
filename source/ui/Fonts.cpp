#include "ui/Fonts.h"

#include "context/FontCompat.h"

#include <BinaryData.h>

namespace ql::ui
{
Fonts::Fonts()
    : medium (juce::Typeface::createSystemTypefaceFor (BinaryData::SpaceGroteskMedium_ttf,
                                                       static_cast<size_t> (BinaryData::SpaceGroteskMedium_ttfSize)))
    , regular (juce::Typeface::createSystemTypefaceFor (BinaryData::SpaceGroteskRegular_ttf,
                                                        static_cast<size_t> (BinaryData::SpaceGroteskRegular_ttfSize)))
{
}

const Fonts& getFonts()
{
    static const Fonts fonts;
    return fonts;
}

juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height)
{
    // The embedded faces always load; should one ever not, text falls back to the default face
    // rather than dereferencing a null typeface.
    if (typeface == nullptr)
        return juce::Font().withHeight (height);

    return orvanta::context::fontFromTypeface (typeface, height);
}

juce::Font mediumFont (float height)
{
    return makeFont (getFonts().medium, height);
}

juce::Font regularFont (float height)
{
    return makeFont (getFonts().regular, height);
}

juce::Font withKerning (juce::Font font, float kerning)
{
    return font.withExtraKerningFactor (kerning);
}
} // namespace ql::ui
