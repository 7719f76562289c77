#include "Surface.h"

#include "context/OverlayPlacement.h"
#include "processor/ParamIDs.h"
#include "processor/QuillonAudioProcessor.h"
#include "processor/StateRepair.h"
#include "processor/XmlInput.h"
#include "ui/Fonts.h"
#include "ui/Painting.h"
#include "ui/Skin.h"

namespace ql::ui
{
namespace
{
    const juce::String versionText { "1.9.7" };
    constexpr int tickPeriodMs = 33;
    constexpr int toastDurationTicks = 45;
    const auto& sizePercents = windowSizePercents;

    const juce::Rectangle<float> programSlotArea { 354.0f, 32.0f, 260.0f, 50.0f };
    const juce::Rectangle<float> menuFaceArea { 852.0f, 26.0f, 76.0f, 62.0f };
    const juce::Rectangle<float> stripArea { 280.0f, 716.0f, 720.0f, 54.0f };
    const juce::Rectangle<float> versionArea { 1080.0f, 731.0f, 84.0f, 24.0f };
    const juce::Rectangle<float> autoGainLedUp { 288.0f, 91.0f, 145.0f, 128.0f };
    const juce::Rectangle<float> autoGainLedDown { 288.0f, 91.0f, 148.0f, 116.0f };
    const juce::Rectangle<float> toastShadowArea { 356.0f, 369.0f, 488.0f, 62.0f };
    const juce::Rectangle<float> toastBoxArea { 360.0f, 373.0f, 480.0f, 54.0f };

    const std::array<juce::Rectangle<float>, 4> sizeFaces { { { 940.0f, 28.0f, 58.0f, 47.0f },
                                                              { 998.0f, 26.0f, 56.0f, 49.0f },
                                                              { 1054.0f, 26.0f, 56.0f, 49.0f },
                                                              { 1110.0f, 26.0f, 64.0f, 49.0f } } };
    const std::array<juce::Rectangle<float>, 4> sizeLedsUp { { { 923.0f, 28.0f, 101.0f, 90.0f },
                                                               { 967.0f, 29.0f, 116.0f, 87.0f },
                                                               { 1026.0f, 28.0f, 116.0f, 86.0f },
                                                               { 1082.0f, 28.0f, 118.0f, 87.0f } } };
    const std::array<juce::Rectangle<float>, 4> sizeLedsDown { { { 923.0f, 28.0f, 101.0f, 90.0f },
                                                                 { 967.0f, 28.0f, 116.0f, 88.0f },
                                                                 { 1026.0f, 28.0f, 116.0f, 86.0f },
                                                                 { 1082.0f, 28.0f, 118.0f, 87.0f } } };

    struct KnobRow
    {
        juce::String parameterId;
        const char* title;
        const char* description;
    };

    const std::array<KnobRow, 4> knobRows { {
        { ParamIDs::drive, "DRIVE", "how hard the signal hits the tape, until the peaks flatten" },
        { ParamIDs::warmth, "WARMTH", "head bump and high-frequency loss of the tape path" },
        { ParamIDs::wowFlutter, "WOW & FLUTTER", "tape speed instability: slow wow and fast flutter" },
        { ParamIDs::outputDb, "OUTPUT", "level trim after the tape stage, unless Auto Gain runs it" },
    } };

    // While Auto Gain runs, this knob's read-out shows the automatic gain instead of its own value.
    constexpr size_t outputKnob = 3;

    // The legends and read-outs sit 282 apart, like the knobs.
    constexpr float knobPitch = 282.0f;
    const juce::Rectangle<float> firstLegendArea { 47.0f, 227.0f, 260.0f, 22.0f };
    const juce::Rectangle<float> firstReadOutArea { 87.0f, 502.0f, 180.0f, 46.0f };
    const juce::Rectangle<float> characterLegendArea { 510.0f, 576.0f, 180.0f, 22.0f };

    juce::Rectangle<int> roundedBounds (juce::Rectangle<float> r)
    {
        return { juce::roundToInt (r.getX()),
                 juce::roundToInt (r.getY()),
                 juce::roundToInt (r.getWidth()),
                 juce::roundToInt (r.getHeight()) };
    }

    juce::String hint (const juce::String& title, const juce::String& description)
    {
        return title + Surface::hintSeparator() + description;
    }

    // One line of text measured the way it is drawn, kerning included.
    float lineWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }

    juce::Font stripFont (const juce::Typeface::Ptr& typeface, float height, float kerning)
    {
        return withKerning (makeFont (typeface, height), kerning);
    }

    bool sameFolder (const juce::File& a, const juce::File& b)
    {
        // juce::File compares with the platform's own case rule: exactly on Linux, where two
        // spellings are two folders, and ignoring case on Windows and macOS.
        return a == b;
    }

    bool isPresetTree (const juce::XmlElement& xml)
    {
        return xml.getTagName().equalsIgnoreCase ("PARAMETERS");
    }

    // The file the library writes for a name. Built from the folder's path, because getChildFile would
    // read a name beginning with "~" as somebody's home folder.
    juce::File presetFileFor (const juce::File& folder, const juce::String& name)
    {
        return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name.trim() + ".xml");
    }

    bool isRefusedPresetName (const juce::String& name)
    {
        const auto trimmed = name.trim();
        return trimmed.isEmpty() || trimmed.equalsIgnoreCase ("Init");
    }
} // namespace

bool isCharacterParameterOn (const ParameterAccess& access)
{
    return readRawValue (access, ParamIDs::character) > 0.5f;
}

//==============================================================================
Surface::Surface (QuillonAudioProcessor& p)
    : processor (p), parameterAccess { p }, lookAndFeel()
{
    setOpaque (true);
    setSize (1200, 800);
    setLookAndFeel (&lookAndFeel);

    hintSetter = [this] (const juce::String& text)
    { showHint (text); };

    buildHeader();
    buildControls();
    refresh();
    startTimer (tickPeriodMs);
}

Surface::~Surface()
{
    stopTimer();

    for (auto* child : getChildren())
        if (auto* key = dynamic_cast<Key*> (child))
            key->onPressedChange = nullptr;

    setLookAndFeel (nullptr);

    juce::Typeface::clearTypefaceCache();
    juce::ImageCache::releaseUnusedImages();
}

juce::String Surface::hintSeparator()
{
    return juce::String (" ") + juce::String::charToString ((juce::juce_wchar) 0x2013) + " ";
}

juce::String Surface::getAboutText()
{
    return "Quillon " + versionText + "\n" + "Orvanta Audio\n\n"
           + "A tape-path effect: saturation, head bump and high-frequency loss, wow and flutter, "
             "with an automatic gain that holds the loudness steady.";
}

//==============================================================================
Key& Surface::addKey (std::unique_ptr<Key>& slot,
                      Key::Spec spec,
                      juce::String hintText_,
                      std::function<void()> onClick,
                      juce::Rectangle<float> ledArea)
{
    auto bounds = spec.face;

    if (ledArea.getWidth() > 0.0f && ledArea.getHeight() > 0.0f)
        bounds = bounds.isEmpty() ? ledArea : bounds.getUnion (ledArea);

    slot = std::make_unique<Key> (std::move (spec), std::move (onClick));
    auto& key = *slot;
    key.hint = std::move (hintText_);
    key.onHint = hintSetter;
    key.onPressedChange = [this]
    { updateLeds(); };
    key.setBounds (roundedBounds (bounds));
    addAndMakeVisible (key);
    return key;
}

// A key without an LED bar: the face rectangle is its bounds.
struct Surface::PlainKey
{
    std::unique_ptr<Key>& slot;
    Key::Spec spec;
    const char* title;
    const char* description;
    std::function<void()> onClick;
};

void Surface::addPlainKeys (std::initializer_list<PlainKey> keys)
{
    for (const auto& key : keys)
        addKey (key.slot, key.spec, hint (key.title, key.description), key.onClick, {});
}

void Surface::buildHeader()
{
    programSlot = std::make_unique<PresetSlot> ([this]
                                                { showProgramMenu(); });
    programSlot->hint = hint ("PROGRAM", "the loaded program, click for the list");
    programSlot->onHint = hintSetter;
    programSlot->setBounds (roundedBounds (programSlotArea));
    addAndMakeVisible (*programSlot);

    addPlainKeys ({
        { prevKey,
          { "prev", { 290.0f, 16.0f, 62.0f, 82.0f }, { 306.0f, 32.0f, 44.0f, 50.0f }, {}, 17.77f, 0.029f, false },
          "PROGRAM",
          "one program back",
          [this]
          { stepProgram (-1); } },
        { nextKey,
          { "next", { 616.0f, 16.0f, 62.0f, 82.0f }, { 618.0f, 32.0f, 44.0f, 50.0f }, {}, 17.77f, 0.029f, false },
          "PROGRAM",
          "one program on",
          [this]
          { stepProgram (1); } },
        { saveKey,
          { "save", { 682.0f, 23.0f, 82.0f, 70.0f }, { 684.0f, 26.0f, 76.0f, 62.0f }, "SAVE", 17.77f, 0.029f, false },
          "SAVE",
          "writes these settings to your program folder",
          [this]
          { saveProgram(); } },
        { loadKey,
          { "load", { 766.0f, 23.0f, 82.0f, 71.0f }, { 768.0f, 26.0f, 76.0f, 62.0f }, "LOAD", 17.77f, 0.029f, false },
          "LOAD",
          "opens a program file from anywhere on disk",
          [this]
          { loadProgram(); } },
        { menuKey,
          { "menu", { 850.0f, 22.0f, 86.0f, 72.0f }, menuFaceArea, "MENU", 17.77f, 0.029f, false },
          "MENU",
          "program folder, factory state, version",
          [this]
          { showMainMenu(); } },
    });

    for (size_t i = 0; i < sizePercents.size(); ++i)
    {
        const auto percent = sizePercents[i];
        const auto offset = 56.0f * (float) i;
        const auto digits = juce::String (percent);

        addKey (sizeKeys[i],
                { "size" + digits, sizeFaces[i], { 944.0f + offset, 30.0f, 52.0f, 40.0f }, digits, 15.04f, 0.02f, true },
                hint ("WINDOW", "the size of this window, " + digits + " per cent"),
                [this, percent]
                { setUiScalePercent (percent); },
                { 956.0f + offset, 76.0f, 28.0f, 3.0f });
    }
}

void Surface::buildControls()
{
    addPlainKeys ({
        { autoGainKey,
          { "autogain", { 328.0f, 131.0f, 271.0f, 71.0f }, { 330.0f, 134.0f, 260.0f, 62.0f }, "AUTOGAIN", 19.14f, 0.049f, true },
          "AUTO GAIN",
          "holds the loudness steady while you drive",
          [this]
          { toggleParameter (ParamIDs::autoGain); } },
        { bypassKey,
          { "bypass", { 608.0f, 132.0f, 278.0f, 70.0f }, { 610.0f, 134.0f, 260.0f, 62.0f }, "BYPASS", 19.14f, 0.049f, true },
          "BYPASS",
          "the dry signal, delayed to match the latency",
          [this]
          { toggleParameter (ParamIDs::bypass); } },
    });

    for (size_t i = 0; i < knobRows.size(); ++i)
    {
        const auto& row = knobRows[i];
        const auto shift = knobPitch * (float) i;

        knobs[i] = std::make_unique<Knob> (parameterAccess, (int) i, row.parameterId);
        auto& knob = *knobs[i];
        knob.hint = hint (row.title, row.description);
        knob.onHint = hintSetter;
        knob.onValueText = [this, i] (const juce::String& text, bool dimmed)
        { valueTexts[i].setText (text, dimmed); };
        knob.setBounds (roundedBounds (knobBounds ((int) i)));
        addAndMakeVisible (knob);

        legends[i] = std::make_unique<Legend> (juce::String (row.title), 20.51f, 0.049f);
        legends[i]->setBounds (roundedBounds (firstLegendArea.translated (shift, 0.0f)));
        addAndMakeVisible (*legends[i]);

        valueTexts[i].setBounds (roundedBounds (firstReadOutArea.translated (shift, 0.0f)));
        addAndMakeVisible (valueTexts[i]);
    }

    characterLegend = std::make_unique<Legend> ("CHARACTER", 19.14f, 0.059f);
    characterLegend->setBounds (roundedBounds (characterLegendArea));
    addAndMakeVisible (*characterLegend);

    addPlainKeys ({
        { modernKey,
          { "modern", { 286.0f, 604.0f, 314.0f, 70.0f }, { 288.0f, 610.0f, 308.0f, 56.0f }, "MODERN", 20.51f, 0.049f, true },
          "MODERN",
          "a tight head bump, open highs, the least drift",
          [this]
          { chooseCharacter (false); } },
        { vintageKey,
          { "vintage", { 600.0f, 604.0f, 328.0f, 70.0f }, { 604.0f, 610.0f, 308.0f, 56.0f }, "VINTAGE", 20.51f, 0.049f, true },
          "VINTAGE",
          "saturates earlier, deeper bump, darker at zero",
          [this]
          { chooseCharacter (true); } },
    });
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
    for (auto& knob : knobs)
        knob->refreshValue();

    syncControls();
    updateStatusLine();
    updateLeds();

    if (toastTicks > 0)
    {
        --toastTicks;

        if (toastTicks == 0)
            repaint();
    }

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
        legends[i]->setDimmed (bypassed || (i == outputKnob && autoGain));
    }

    knobs[outputKnob]->setDisabled (autoGain);

    if (autoGain)
    {
        auto gain = (double) processor.outputGainDb.load (std::memory_order_relaxed);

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
    modernKey->setOn (! (character > 0.5f));
    vintageKey->setOn (character > 0.5f);
}

juce::String Surface::formatParameterPercent (const juce::String& parameterId) const
{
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

    return juce::roundToInt (scale * 100.0);
}

void Surface::setUiScalePercent (int percent)
{
    processor.parameters.state.setProperty (StateRepair::uiScaleProperty, percent / 100.0, nullptr);

    for (size_t i = 0; i < sizeKeys.size(); ++i)
        sizeKeys[i]->setOn (percent == sizePercents[i]);

    updateLeds();

    if (onScaleChanged)
        onScaleChanged();
}

void Surface::updateLeds()
{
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

    if (skin.plate.isValid())
        g.drawImage (skin.plate, 0, 0, getWidth(), getHeight(), 0, 0, 2 * getWidth(), 2 * getHeight());
    else
        g.fillAll (palette::plateFallback);

    drawStatusStrip (g);
}

void Surface::paintOverChildren (juce::Graphics& g)
{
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

        if (head.isNotEmpty())
            tail = juce::String::charToString ((juce::juce_wchar) 0x2013) + " " + tail;

        auto headWidth = head.isNotEmpty() ? lineWidth (headFont, head) : 0.0f;
        const auto gap = head.isNotEmpty() ? 10.0f : 0.0f;
        auto tailWidth = lineWidth (tailFont, tail);
        const auto available = stripArea.getWidth() - 28.0f;

        if (headWidth + gap + tailWidth > available)
        {
            const auto k = juce::jmax (available / (headWidth + gap + tailWidth), 0.82f);
            headFont.setHeight (headFont.getHeight() * k);
            tailFont.setHeight (tailFont.getHeight() * k);
            headWidth *= k;
            tailWidth *= k;
        }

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

//==============================================================================
void Surface::showHint (const juce::String& text)
{
    if (text == hintText)
        return;

    hintText = text;
    repaint (roundedBounds (stripArea));
}

void Surface::showToast (const juce::String& text)
{
    toastText = text;
    toastTicks = toastDurationTicks;
    repaint();
}

void Surface::toggleParameter (const juce::String& parameterId)
{
    if (auto* parameter = processor.parameters.getParameter (parameterId))
    {
        const auto value = parameter->getValue();
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value > 0.5f ? 0.0f : 1.0f);
        parameter->endChangeGesture();
    }

    refresh();
}

void Surface::chooseCharacter (bool vintage)
{
    if (auto* parameter = processor.parameters.getParameter (ParamIDs::character))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (vintage ? 1.0f : 0.0f);
        parameter->endChangeGesture();
    }

    refresh();
}

void Surface::stepProgram (int delta)
{
    auto& presets = processor.presetManager;
    const auto count = (int) presets.getPresets().size();

    if (count == 0)
        return;

    const auto current = juce::jmax (0, presets.getCurrentPresetIndex());
    presets.loadPreset ((count + current + (delta % count)) % count);
    refresh();
}

juce::Rectangle<int> Surface::toScreen (juce::Rectangle<float> area) const
{
    return localAreaToGlobal (roundedBounds (area));
}

void Surface::showMenu (juce::PopupMenu& menu,
                        juce::Rectangle<float> target,
                        int minimumWidth,
                        void (Surface::*onChosen) (int))
{
    menu.setLookAndFeel (&lookAndFeel);

    const auto options = juce::PopupMenu::Options()
                             .withParentComponent (findParentComponentOfClass<juce::AudioProcessorEditor>())
                             .withTargetScreenArea (toScreen (target))
                             .withMinimumWidth (minimumWidth);

    // The editor may close while the menu is open, or before a chosen action runs: both hold the
    // Surface only by a safe pointer.
    const SafePointer<Surface> safe (this);
    auto chosen = [safe, onChosen] (int result)
    {
        if (auto* surface = safe.getComponent())
            (surface->*onChosen) (result);
    };

    menu.showMenuAsync (options, juce::ModalCallbackFunction::create (std::move (chosen)));
}

void Surface::post (std::function<void (Surface&)> action)
{
    const SafePointer<Surface> safe (this);
    auto run = [safe, action = std::move (action)]
    {
        if (auto* surface = safe.getComponent())
            action (*surface);
    };

    juce::MessageManager::callAsync (std::move (run));
}

void Surface::showProgramMenu()
{
    juce::PopupMenu menu;
    const auto& entries = processor.presetManager.getPresets();
    const auto current = processor.presetManager.getCurrentPresetIndex();

    for (size_t i = 0; i < entries.size(); ++i)
        menu.addItem ((int) i + 1, entries[i].name, true, (int) i == current);

    showMenu (menu, programSlotArea, 0, &Surface::programMenuChosen);
}

void Surface::programMenuChosen (int result)
{
    if (result < 1)
        return;

    auto load = [result] (Surface& surface)
    {
        surface.processor.presetManager.loadPreset (result - 1);
        surface.refresh();
    };

    post (std::move (load));
}

void Surface::showMainMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Reset to Init");
    menu.addItem (2, "Open program folder");
    menu.addSeparator();
    menu.addItem (4, "About Quillon");

    showMenu (menu, menuFaceArea, 280, &Surface::mainMenuChosen);
}

void Surface::mainMenuChosen (int result)
{
    if (result >= 1)
        post ([result] (Surface& surface)
              { surface.handleMainMenuResult (result); });
}

void Surface::handleMainMenuResult (int result)
{
    switch (result)
    {
        case 1:
            processor.presetManager.loadPreset (0);
            refresh();
            showToast ("Factory state restored");
            break;

        case 2:
            processor.presetManager.getPresetFolder().revealToUser();
            break;

        case 4:
            infoOverlay.title = "QUILLON / ABOUT";
            infoOverlay.body = getAboutText();
            orvanta::context::coverComponent (infoOverlay, *this);
            infoOverlay.toFront (true);

            // Only a component on screen can hold the focus (an editor drawn off screen has none).
            if (infoOverlay.closeButton.isShowing())
                infoOverlay.closeButton.grabKeyboardFocus();
            break;

        default:
            break;
    }
}

//==============================================================================
void Surface::saveProgram()
{
    fileOverlay.open (*this,
                      "QUILLON / SAVE PRESET",
                      processor.presetManager.getPresetFolder(),
                      "*.xml",
                      true,
                      [this] (const juce::File& file)
                      { return saveProgramToFile (file); });
}

void Surface::loadProgram()
{
    fileOverlay.open (*this,
                      "QUILLON / LOAD PRESET",
                      processor.presetManager.getPresetFolder(),
                      "*.xml",
                      false,
                      [this] (const juce::File& file)
                      { return loadProgramFromFile (file); });
}

juce::String Surface::saveProgramToFile (const juce::File& file)
{
    auto& presets = processor.presetManager;

    if (! sameFolder (file.getParentDirectory(), presets.getPresetFolder()))
        return "Save in the user preset folder shown above.";

    const auto name = file.getFileNameWithoutExtension();

    if (isRefusedPresetName (name))
        return "Choose a different preset name; Init is reserved.";

    // The library stores the trimmed name: a file other than the chosen one would be replaced without
    // the overlay's confirmation, which concerned the chosen file.
    const auto written = presetFileFor (presets.getPresetFolder(), name);

    if (written != file && written.exists())
        return "A preset of this name already exists. Type its exact name to replace it.";

    // The library also refuses names it cannot store (a path separator, a leading dot) and reports a
    // failed write; neither may close the overlay as if the preset had been saved.
    if (! presets.savePreset (name) || ! written.existsAsFile())
        return "Could not save this preset; try another name.";

    refresh();
    return {};
}

juce::String Surface::loadProgramFromFile (const juce::File& file)
{
    // Read as the library reads it: JUCE's own parser can hang on markup the library refuses.
    const auto xml = XmlInput::parseFile (file);

    if (xml == nullptr || ! isPresetTree (*xml))
        return "Could not read this preset.";

    auto& presets = processor.presetManager;
    presets.loadPresetFile (file);
    refresh();

    if (presets.getCurrentPresetName() != file.getFileNameWithoutExtension())
        return "Could not read this preset.";

    return {};
}
} // namespace ql::ui
