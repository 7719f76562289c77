// The Surface's construction and layout: every widget's place, caption, hint and action, and the
// order in which the surface is built and torn down.
#include "Surface.h"

#include "processor/ParamIDs.h"
#include "processor/QuillonAudioProcessor.h"
#include "ui/SurfaceShared.h"

namespace ql::ui
{
namespace
{
    using namespace surface;

    // About 30 ticks a second (1000 / 33).
    constexpr int tickPeriodMs = 33;

    // Neighbouring rectangles touch without a gap: 940 + 58 = 998, 998 + 56 = 1054, 1054 + 56 =
    // 1110. The order has to follow sizePercents, because buildHeader reads both with one index.
    const std::array<juce::Rectangle<float>, 4> sizeFaces { { { 940.0f, 28.0f, 58.0f, 47.0f },
                                                              { 998.0f, 26.0f, 56.0f, 49.0f },
                                                              { 1054.0f, 26.0f, 56.0f, 49.0f },
                                                              { 1110.0f, 26.0f, 64.0f, 49.0f } } };

    // One knob's parameter and wording. The title serves twice, as the legend above the knob and
    // as the first half of its hint.
    struct KnobRow
    {
        juce::String parameterId;
        const char* title;
        const char* description;
    };

    // A row's position is the knob's index: it selects the bounds, the legend and the read-out,
    // and it moves the last two right by knobPitch for each step. Reordering rows therefore moves
    // the knobs on screen.
    const std::array<KnobRow, 4> knobRows { {
        { ParamIDs::drive, "DRIVE", "how hard the signal hits the tape, until the peaks flatten" },
        { ParamIDs::warmth, "WARMTH", "head bump and high-frequency loss of the tape path" },
        { ParamIDs::wowFlutter, "WOW & FLUTTER", "tape speed instability: slow wow and fast flutter" },
        { ParamIDs::outputDb, "OUTPUT", "level trim after the tape stage, unless Auto Gain runs it" },
    } };

    // The legends and read-outs sit 282 apart, like the knobs.
    constexpr float knobPitch = 282.0f;
    // This and the read-out below share the centre line x = 177 (47 + 130 and 87 + 90), so a
    // change to one needs the same shift in the other.
    const juce::Rectangle<float> firstLegendArea { 47.0f, 227.0f, 260.0f, 22.0f };
    const juce::Rectangle<float> firstReadOutArea { 87.0f, 502.0f, 180.0f, 46.0f };
    const juce::Rectangle<float> characterLegendArea { 510.0f, 576.0f, 180.0f, 22.0f };

    // Hints built here carry exactly one separator of their own, so a title or description should
    // not contain it: the display splits the text there.
    juce::String hint (const juce::String& title, const juce::String& description)
    {
        return title + Surface::hintSeparator() + description;
    }
} // namespace

Surface::Surface (QuillonAudioProcessor& p)
    : processor (p), parameterAccess { p }, lookAndFeel()
{
    setOpaque (true);
    setSize (1200, 800);
    setLookAndFeel (&lookAndFeel);

    // Has to be set before the build calls, because each widget receives a copy of this function;
    // assigning it later would leave them with an empty one.
    hintSetter = [this] (const juce::String& text)
    { showHint (text); };

    buildHeader();
    buildControls();
    // Runs once the widgets exist, so that the surface shows the processor's state at once instead
    // of waiting for the first tick.
    refresh();
    startTimer (tickPeriodMs);
}

Surface::~Surface()
{
    stopTimer();

    // The keys are destroyed one after another as members. A press change reported during that
    // time would run updateLeds on a Surface that is already partly gone, so the callbacks are cut
    // first.
    for (auto* child : getChildren())
        if (auto* key = dynamic_cast<Key*> (child))
            key->onPressedChange = nullptr;

    // The look-and-feel is a member and is destroyed before the Component base, which must not
    // keep pointing at it.
    setLookAndFeel (nullptr);

    // Both caches are shared by the whole process. The second call drops just the images nobody
    // else refers to, so those held by the static skins stay.
    juce::Typeface::clearTypefaceCache();
    juce::ImageCache::releaseUnusedImages();
}

juce::String Surface::hintSeparator()
{
    // The en dash is given by its code point, which keeps the result independent of the source
    // file's encoding.
    return juce::String (" ") + juce::String::charToString ((juce::juce_wchar) 0x2013) + " ";
}

//==============================================================================
Key& Surface::addKey (std::unique_ptr<Key>& slot,
                      Key::Design design,
                      juce::String hintText_,
                      std::function<void()> onClick,
                      juce::Rectangle<float> ledArea)
{
    auto bounds = design.face;

    // An empty ledArea means the key has no bar. Otherwise the bounds grow to hold both: a face at
    // (940, 28) of 58 by 47 and a bar at (956, 76) of 28 by 3 give (940, 28) and 58 by 51.
    if (ledArea.getWidth() > 0.0f && ledArea.getHeight() > 0.0f)
        bounds = bounds.isEmpty() ? ledArea : bounds.getUnion (ledArea);

    // The design is moved away here, which is why its face was copied into bounds beforehand.
    slot = std::make_unique<Key> (std::move (design), std::move (onClick));
    auto& key = *slot;
    key.hint = std::move (hintText_);
    key.onHint = hintSetter;
    key.onPressedChange = [this]
    { updateLeds(); };
    key.setBounds (roundedBounds (bounds));
    // Adding a child by reference leaves ownership with slot.
    addAndMakeVisible (key);
    return key;
}

// A key without an LED bar: the face rectangle is its bounds.
struct Surface::PlainKey
{
    // Refers to the Surface member that will own the key; addKey fills it.
    std::unique_ptr<Key>& slot;
    Key::Design design;
    const char* title;
    const char* description;
    std::function<void()> onClick;
};

void Surface::addPlainKeys (std::initializer_list<PlainKey> keys)
{
    // The elements of an initializer list are const, so design and onClick are copied. The slot
    // can still be assigned, because const does not reach through a reference.
    for (const auto& key : keys)
        addKey (key.slot, key.design, hint (key.title, key.description), key.onClick, {});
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
        // The labels and bars step by an even 56 although the faces differ in width. For 150 per
        // cent the offset is 168, which puts the bar at x = 1124, inside the face that spans 1110
        // to 1174.
        const auto offset = 56.0f * (float) i;
        // The same digits form the label, the hint and the key id; "size125", for instance, has to
        // match its entry in keyIds.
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
        // For the third row the shift is 564, so its legend starts at x = 611 and its read-out at
        // 651.
        const auto shift = knobPitch * (float) i;

        // The knob is given the Surface's own parameterAccess, which is declared before the knobs
        // and so outlives them.
        knobs[i] = std::make_unique<Knob> (parameterAccess, (int) i, row.parameterId);
        auto& knob = *knobs[i];
        knob.hint = hint (row.title, row.description);
        knob.onHint = hintSetter;
        // The knob reports its text and this callback passes it to the read-out with the same
        // index. The index is captured by value, since the loop variable is gone when the callback
        // runs.
        knob.onValueText = [this, i] (const juce::String& text, bool dimmed)
        { valueTexts[i].setText (text, dimmed); };
        knob.setBounds (roundedBounds (knobBounds ((int) i)));
        addAndMakeVisible (knob);

        legends[i] = std::make_unique<Legend> (juce::String (row.title), 20.51f, 0.049f);
        legends[i]->setBounds (roundedBounds (firstLegendArea.translated (shift, 0.0f)));
        addAndMakeVisible (*legends[i]);

        // The read-outs are direct members, not pointers, so they exist already and only need a
        // place and a parent.
        valueTexts[i].setBounds (roundedBounds (firstReadOutArea.translated (shift, 0.0f)));
        addAndMakeVisible (valueTexts[i]);
    }

    // Its area is centred on the surface: 510 + 90 = 600, half of 1200.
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
} // namespace ql::ui
