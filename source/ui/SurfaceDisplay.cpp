// The Surface's display: the timer's reading of the processor into the widgets, the status line,
// the LEDs, the hint and status strip, the toast and the window scale.
#include "Surface.h"

#include "processor/ParamIDs.h"
#include "processor/QuillonAudioProcessor.h"
#include "processor/StateRepair.h"
#include "ui/Fonts.h"
#include "ui/Painting.h"
#include "ui/SurfaceShared.h"

namespace ql::ui
{
namespace
{
    using namespace surface;

    const juce::Rectangle<float> versionArea { 1080.0f, 731.0f, 84.0f, 24.0f };
    // The pressed key's glow sits in a box of another size, 148 by 116 units against 145 by 128,
    // so updateLeds() repaints the union of the two boxes when the lamp or the key changes.
    const juce::Rectangle<float> autoGainLedUp { 288.0f, 91.0f, 145.0f, 128.0f };
    const juce::Rectangle<float> autoGainLedDown { 288.0f, 91.0f, 148.0f, 116.0f };
    const juce::Rectangle<float> toastShadowArea { 356.0f, 369.0f, 488.0f, 62.0f };
    const juce::Rectangle<float> toastBoxArea { 360.0f, 373.0f, 480.0f, 54.0f };

    // Index i goes with sizePercents[i] and sizeKeys[i], so the order must stay the same in those
    // arrays. Neighbouring glows overlap: the first box ends at x 1024 while the second starts at
    // 967.
    const std::array<juce::Rectangle<float>, 4> sizeLedsUp { { { 923.0f, 28.0f, 101.0f, 90.0f },
                                                               { 967.0f, 29.0f, 116.0f, 87.0f },
                                                               { 1026.0f, 28.0f, 116.0f, 86.0f },
                                                               { 1082.0f, 28.0f, 118.0f, 87.0f } } };
    const std::array<juce::Rectangle<float>, 4> sizeLedsDown { { { 923.0f, 28.0f, 101.0f, 90.0f },
                                                                 { 967.0f, 28.0f, 116.0f, 88.0f },
                                                                 { 1026.0f, 28.0f, 116.0f, 86.0f },
                                                                 { 1082.0f, 28.0f, 118.0f, 87.0f } } };

    // While Auto Gain runs, this knob's read-out shows the automatic gain instead of its own value.
    constexpr size_t outputKnob = 3;

    // One line of text measured the way it is drawn, kerning included.
    float lineWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        // The range 0 to -1 takes in the glyphs up to the end of the line, and the true flag
        // counts white space, so a trailing space widens the result.
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }

    juce::Font stripFont (const juce::Typeface::Ptr& typeface, float height, float kerning)
    {
        return withKerning (makeFont (typeface, height), kerning);
    }
} // namespace

bool isCharacterParameterOn (const ParameterAccess& access)
{
    // A NaN value fails this comparison and so reads as off.
    return readRawValue (access, ParamIDs::character) > 0.5f;
}

//==============================================================================
float Surface::readParameter (const juce::String& parameterId) const
{
    return readRawValue (parameterAccess, parameterId);
}

void Surface::timerCallback()
{
    tick();
}

void Surface::tick()
{
    // The knobs refresh before syncControls(), which under Auto Gain writes the automatic gain
    // into the output knob's read-out and must have the last word there.
    for (auto& knob : knobs)
        knob->refreshValue();

    syncControls();
    updateStatusLine();
    updateLeds();

    // The toast's life is counted in ticks. paintOverChildren() draws it only while the count is
    // above 0, so the step from 1 to 0 needs one more repaint to take it off the screen.
    if (toastTicks > 0)
    {
        --toastTicks;

        if (toastTicks == 0)
            repaint();
    }

    // Flushes the areas invalidated above within this tick instead of leaving them to the next
    // paint message. Without a window there is no peer and the step is skipped.
    if (auto* peer = findPeer())
        peer->performAnyPendingRepaintsNow();
}

juce::ComponentPeer* Surface::findPeer() const
{
    if (isOnDesktop())
        return getPeer();

    if (auto* parent = getParentComponent())
        return parent->getPeer();

    return nullptr;
}

// Does the reading part of tick() at once and also sets the program name, which tick() leaves
// alone. The toast count is not touched.
void Surface::refresh()
{
    for (auto& knob : knobs)
        knob->refreshValue();

    syncControls();
    programSlot->setProgramName (processor.presetManager.getCurrentPresetName());
    updateStatusLine();
    updateLeds();
}

void Surface::syncControls()
{
    const auto percent = getUiScalePercent();

    for (size_t i = 0; i < sizeKeys.size(); ++i)
        sizeKeys[i]->setOn (percent == sizePercents[i]);

    const bool vintage = readParameter (ParamIDs::character) > 0.5f;
    auto& finish = getProperties();
    const juce::Identifier finishProperty (vintageFinishProperty);

    // The contains() test makes the first call store the property even for the modern finish,
    // since a missing entry would read as false and look unchanged. Later calls with the same
    // finish cause no repaint here.
    if (! finish.contains (finishProperty) || (bool) finish[finishProperty] != vintage)
    {
        finish.set (finishProperty, juce::var (vintage));
        repaint();

        for (auto* child : getChildren())
            child->repaint();
    }

    const bool autoGain = readParameter (ParamIDs::autoGain) > 0.5f;
    const bool bypassed = readParameter (ParamIDs::bypass) > 0.5f;

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i]->setDimmed (bypassed);
        // Bypass dims knobs and legends alike, while Auto Gain dims only the output knob's legend
        // and, below, disables that knob.
        legends[i]->setDimmed (bypassed || (i == outputKnob && autoGain));
    }

    knobs[outputKnob]->setDisabled (autoGain);

    if (autoGain)
    {
        // A relaxed load is enough because this one number is only displayed and no other data is
        // read on the strength of it.
        auto gain = (double) processor.outputGainDb.load (std::memory_order_relaxed);

        // Small values such as -0.03 would print as "-0.0", so they become 0.0, as do NaN and
        // infinity. A gain of -3.27 shows as "AUTO -3.3 dB".
        if (! std::isfinite (gain) || std::abs (gain) < 0.05)
            gain = 0.0;

        valueTexts[outputKnob].setText ("AUTO " + juce::String (gain, 1) + " dB", bypassed);
    }

    characterLegend->setDimmed (bypassed);
    modernKey->setDimmed (bypassed);
    vintageKey->setDimmed (bypassed);
    autoGainKey->setDimmed (bypassed);

    autoGainKey->setOn (autoGain);
    bypassKey->setOn (bypassed);

    const auto character = readParameter (ParamIDs::character);
    // Negating the same test, instead of writing <= 0.5f, keeps exactly one of the two keys on
    // even if the value is NaN.
    modernKey->setOn (! (character > 0.5f));
    vintageKey->setOn (character > 0.5f);
}

juce::String Surface::formatParameterPercent (const juce::String& parameterId) const
{
    // The raw value is used as a percentage without scaling: 42.3 gives "42 %".
    return juce::String (juce::roundToInt (readParameter (parameterId))) + " %";
}

void Surface::updateStatusLine()
{
    juce::String text;

    if (readParameter (ParamIDs::bypass) > 0.5f)
    {
        text = "BYPASS" + hintSeparator() + "the dry signal, matched for latency";
    }
    else
    {
        const auto dot = juce::String ("  ") + juce::String::charToString ((juce::juce_wchar) 0x00B7);

        text << (isCharacterParameterOn (parameterAccess) ? "VINTAGE" : "MODERN") << hintSeparator()
             << "drive " << formatParameterPercent (ParamIDs::drive)
             << dot << "  warmth " << formatParameterPercent (ParamIDs::warmth)
             << dot << "  wow " << formatParameterPercent (ParamIDs::wowFlutter);

        if (readParameter (ParamIDs::autoGain) > 0.5f)
            text << dot << "  auto gain";
    }

    // This runs on each tick, so the text is compared before a repaint is asked for. While a hint
    // covers the strip the new text is only stored, and drawStatusStrip() falls back to it once
    // the hint is empty.
    if (text != statusText)
    {
        statusText = text;

        if (hintText.isEmpty())
            repaint (roundedBounds (stripArea));
    }
}

//==============================================================================
int Surface::getUiScalePercent() const
{
    const auto scale = (double) processor.parameters.state.getProperty (StateRepair::uiScaleProperty, 1.0);

    // A scale that is no number shows as the default the editor falls back to; an infinite one
    // matches no size key.
    if (std::isnan (scale))
        return 100;

    if (! std::isfinite (scale))
        return 0;

    // Rounding to a whole percent lets the size keys be matched with == despite floating-point
    // residue: 1.25 gives 125.
    return juce::roundToInt (scale * 100.0);
}

void Surface::setUiScalePercent (int percent)
{
    // The state must be written before updateLeds() runs, because that reads the percent back
    // through getUiScalePercent(). A percent of 125 is stored as 1.25, and the null undo manager
    // keeps the change out of any undo history.
    processor.parameters.state.setProperty (StateRepair::uiScaleProperty, percent / 100.0, nullptr);

    for (size_t i = 0; i < sizeKeys.size(); ++i)
        sizeKeys[i]->setOn (percent == sizePercents[i]);

    updateLeds();

    // Called last, so that the listener finds the state, the keys and the LED bookkeeping already
    // in agreement.
    if (onScaleChanged)
        onScaleChanged();
}

void Surface::updateLeds()
{
    // This must stay the same condition as in drawLeds(); if they differed, the lamp could change
    // without a repaint being requested.
    const bool lit = readParameter (ParamIDs::autoGain) > 0.5f && ! (readParameter (ParamIDs::bypass) > 0.5f);
    const bool down = autoGainKey->isPressed();

    if (lit != autoGainLedOn || down != autoGainKeyDown)
    {
        autoGainLedOn = lit;
        autoGainKeyDown = down;
        repaint (roundedBounds (autoGainLedUp.getUnion (autoGainLedDown)));
    }

    const auto percent = getUiScalePercent();
    int bits = 0;

    for (size_t i = 0; i < sizeKeys.size(); ++i)
        if (sizeKeys[i]->isPressed())
            bits |= 1 << i;

    if (percent != ledScalePercent || bits != sizeKeysDown)
    {
        // The exclusive or marks the keys whose pressed state changed: going from key 0 (bits 1)
        // to key 1 (bits 2) gives 3, so both are repainted. The old percent is kept because its
        // glow has to be erased too.
        const auto changed = bits ^ sizeKeysDown;
        const auto oldPercent = ledScalePercent;
        ledScalePercent = percent;
        sizeKeysDown = bits;

        for (size_t i = 0; i < sizeKeys.size(); ++i)
            if (sizePercents[i] == oldPercent || sizePercents[i] == percent || (changed & (1 << i)) != 0)
                repaint (roundedBounds (sizeLedsUp[i].getUnion (sizeLedsDown[i])));
    }
}

//==============================================================================
void Surface::paint (juce::Graphics& g)
{
    const auto& skin = getSkin (readParameter (ParamIDs::character) > 0.5f);

    // The plate holds two pixels per design unit, so a 1200 by 800 surface draws from a 2400 by
    // 1600 source area. A plate that failed to load is replaced by a flat colour.
    if (skin.plate.isValid())
        g.drawImage (skin.plate, 0, 0, getWidth(), getHeight(), 0, 0, 2 * getWidth(), 2 * getHeight());
    else
        g.fillAll (palette::plateFallback);

    drawStatusStrip (g);
}

void Surface::paintOverChildren (juce::Graphics& g)
{
    // The glows are drawn after the children so that they can spill over the keys, and the toast
    // comes last so that it covers both.
    drawLeds (g);

    if (toastTicks > 0 && toastText.isNotEmpty())
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 140));
        g.fillRoundedRectangle (toastShadowArea, 5.0f);
        drawInsetBox (g, toastBoxArea, 4.0f);
        g.setFont (stripFont (getFonts().medium, 17.77f, 0.01f));
        drawTextWithGlow (g, toastText, toastBoxArea, juce::Justification::centred, palette::textBright, true);
    }
}

void Surface::drawStatusStrip (juce::Graphics& g)
{
    const auto text = hintText.isNotEmpty() ? hintText : statusText;

    if (text.isNotEmpty())
    {
        const auto dash = text.indexOfChar ((juce::juce_wchar) 0x2013);
        juce::String head, tail;

        // The result is -1 without a dash and 0 when the dash comes first; in both cases there is
        // no head and the whole text is drawn as the tail.
        if (dash < 1)
        {
            tail = text;
        }
        else
        {
            head = text.substring (0, dash).trim();
            tail = text.substring (dash + 1).trim();
        }

        auto headFont = stripFont (getFonts().medium, 17.77f, 0.06f);
        auto tailFont = stripFont (getFonts().regular, 17.77f, 0.01f);

        // The split removed the dash, so it goes back in front of the tail before measuring, and
        // is drawn in the tail's font.
        if (head.isNotEmpty())
            tail = juce::String::charToString ((juce::juce_wchar) 0x2013) + " " + tail;

        auto headWidth = head.isNotEmpty() ? lineWidth (headFont, head) : 0.0f;
        const auto gap = head.isNotEmpty() ? 10.0f : 0.0f;
        auto tailWidth = lineWidth (tailFont, tail);
        const auto available = stripArea.getWidth() - 28.0f;

        if (headWidth + gap + tailWidth > available)
        {
            // Text too wide for the 692 available units shrinks, but to no less than 82 %. A width
            // of 800 gives a factor of 0.865, while 1000 would need 0.692 and stops at 0.82.
            const auto k = juce::jmax (available / (headWidth + gap + tailWidth), 0.82f);
            headFont.setHeight (headFont.getHeight() * k);
            tailFont.setHeight (tailFont.getHeight() * k);
            headWidth *= k;
            tailWidth *= k;
        }

        // The gap is not scaled and the factor has a floor, so the sum can still exceed the
        // available width. Capping it keeps the start at least 14 units inside the strip, and the
        // tail gets what the head and gap leave.
        const auto total = juce::jmin (headWidth + gap + tailWidth, available);
        const auto x = stripArea.getX() + (stripArea.getWidth() - total) / 2.0f;
        const auto y = stripArea.getY();
        const auto h = stripArea.getHeight();
        const auto colour = palette::textBright;
        juce::Rectangle<float> tailArea { x, y, total, h };

        if (head.isNotEmpty())
        {
            g.setFont (headFont);
            drawTextWithGlow (g, head, { x, y, juce::jmax (headWidth, 0.0f), h }, juce::Justification::centredLeft, colour, true);
            tailArea = { x + headWidth + gap, y, juce::jmax (total - headWidth - gap, 0.0f), h };
        }

        g.setFont (tailFont);
        drawTextWithGlow (g, tail, tailArea, juce::Justification::centredLeft, colour.withMultipliedBrightness (0.86f), true);
    }

    g.setFont (stripFont (getFonts().medium, 16.41f, 0.039f));
    drawTextWithGlow (g, "VER. " + versionText, versionArea, juce::Justification::centredRight, palette::textBright, false);
}

void Surface::drawLeds (juce::Graphics& g)
{
    const auto& skin = getSkin (readParameter (ParamIDs::character) > 0.5f);

    if (readParameter (ParamIDs::autoGain) > 0.5f && ! (readParameter (ParamIDs::bypass) > 0.5f))
    {
        if (autoGainKey->isPressed())
            drawImageStretched (g, skin.ledAutoGainDown, autoGainLedDown, 1.0f);
        else
            drawImageStretched (g, skin.ledAutoGain, autoGainLedUp, 1.0f);
    }

    const auto percent = getUiScalePercent();

    // A percent that matches no size key, such as the 0 returned for an infinite scale, lights no
    // lamp.
    for (size_t i = 0; i < sizePercents.size(); ++i)
    {
        if (sizePercents[i] != percent)
            continue;

        if (sizeKeys[i]->isPressed())
            drawImageStretched (g, skin.ledSizeDown[i], sizeLedsDown[i], 1.0f);
        else
            drawImageStretched (g, skin.ledSize[i], sizeLedsUp[i], 1.0f);
    }
}
} // namespace ql::ui
