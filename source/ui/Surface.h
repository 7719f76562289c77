#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "context/FileOverlay.h"
#include "context/InfoOverlay.h"
#include "ui/Key.h"
#include "ui/Knob.h"
#include "ui/Legend.h"
#include "ui/ParameterAccess.h"
#include "ui/PresetSlot.h"
#include "ui/QlLookAndFeel.h"
#include "ui/ValueText.h"

#include <array>
#include <functional>
#include <memory>

class QuillonAudioProcessor;

namespace ql::ui
{
// True while the Character parameter selects Vintage; false when the tree has no such parameter.
bool isCharacterParameterOn (const ParameterAccess& access);

// The plug-in's control surface: one fixed 1200 by 800 component that the editor scales as a whole.
// It reads the processor's state itself on a 33 ms timer and after every user action. Message thread only.
class Surface : public juce::Component, private juce::Timer
{
public:
    explicit Surface (QuillonAudioProcessor& processor);
    ~Surface() override;

    // The editor resizes its window from here after a size key stored a new scale.
    std::function<void()> onScaleChanged;

    // Space, en dash, space: every hint and the status line are split at the dash.
    static juce::String hintSeparator();

    // Re-reads every shown state: knob read-outs, latches, dimming, finish, program name, status, LEDs.
    void refresh();
    void updateLeds();

    // One display tick: the timer runs it every 33 ms.
    void tick();

    int getUiScalePercent() const;
    void setUiScalePercent (int percent);

    void showHint (const juce::String& text);
    void showToast (const juce::String& text);

    void stepProgram (int delta);
    void showProgramMenu();
    void showMainMenu();

    // The main menu's items, as showMainMenu pops them up.
    static juce::PopupMenu createMainMenu();
    void handleMainMenuResult (int result);

    void saveProgram();
    void loadProgram();
    juce::String saveProgramToFile (const juce::File& file);
    juce::String loadProgramFromFile (const juce::File& file);

    // The menus' result callbacks. Each posts its action to the message queue holding the Surface
    // by a safe pointer, so an editor closed in between makes the action a no-op.
    void programMenuChosen (int result);
    void mainMenuChosen (int result);

    // The parameter actions of the AUTO GAIN, BYPASS, MODERN and VINTAGE keys.
    void toggleParameter (const juce::String& parameterId);
    void chooseCharacter (bool vintage);

    // Read-only views of what the display shows.
    const juce::String& getHintText() const noexcept { return hintText; }
    const juce::String& getStatusText() const noexcept { return statusText; }
    const juce::String& getToastText() const noexcept { return toastText; }
    int getToastTicks() const noexcept { return toastTicks; }
    orvanta::context::FileOverlay& getFileOverlay() noexcept { return fileOverlay; }
    orvanta::context::InfoOverlay& getInfoOverlay() noexcept { return infoOverlay; }
    static juce::String getAboutText();

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;

private:
    void timerCallback() override;

    void buildHeader();
    void buildControls();
    Key& addKey (std::unique_ptr<Key>& slot,
                 Key::Design design,
                 juce::String hint,
                 std::function<void()> onClick,
                 juce::Rectangle<float> ledArea);

    struct PlainKey;
    void addPlainKeys (std::initializer_list<PlainKey> keys);

    void syncControls();
    void updateStatusLine();
    juce::String formatParameterPercent (const juce::String& parameterId) const;
    void drawStatusStrip (juce::Graphics& g);
    void drawLeds (juce::Graphics& g);

    float readParameter (const juce::String& parameterId) const;
    juce::ComponentPeer* findPeer() const;
    juce::Rectangle<int> toScreen (juce::Rectangle<float> area) const;
    void showMenu (juce::PopupMenu& menu, juce::Rectangle<float> target, int minimumWidth, void (Surface::*onChosen) (int));
    void post (std::function<void (Surface&)> action);
    void openPresetOverlay (const juce::String& title, bool saving);

    orvanta::context::FileOverlay fileOverlay;
    orvanta::context::InfoOverlay infoOverlay;
    QuillonAudioProcessor& processor;
    ParameterAccess parameterAccess;
    std::function<void (const juce::String&)> hintSetter;
    QlLookAndFeel lookAndFeel;
    std::array<std::unique_ptr<Knob>, 4> knobs;
    std::array<std::unique_ptr<Legend>, 4> legends;
    std::array<ValueText, 4> valueTexts;
    std::unique_ptr<Legend> characterLegend;
    std::unique_ptr<PresetSlot> programSlot;
    std::unique_ptr<Key> prevKey;
    std::unique_ptr<Key> nextKey;
    std::unique_ptr<Key> saveKey;
    std::unique_ptr<Key> loadKey;
    std::unique_ptr<Key> menuKey;
    std::unique_ptr<Key> autoGainKey;
    std::unique_ptr<Key> bypassKey;
    std::unique_ptr<Key> modernKey;
    std::unique_ptr<Key> vintageKey;
    std::array<std::unique_ptr<Key>, 4> sizeKeys;
    juce::String hintText;
    juce::String statusText;
    juce::String toastText;
    int toastTicks = 0;
    bool autoGainLedOn = false;
    bool autoGainKeyDown = false;
    int ledScalePercent = -1;
    int sizeKeysDown = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Surface)
};
} // namespace ql::ui
