#pragma once

#include "context/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvanta::context::testing
{
constexpr juce::uint32 testAccent = 0xFFFFFC08;

/** Lets posted messages (text-change and Return notifications, the focus hand-back) run. */
inline void pumpMessages (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** An editor carrying the kit look-and-feel with a 1200 by 800 surface at its origin, as the
    product lays them out. */
struct KitEditor : juce::Component
{
    explicit KitEditor (bool withKitLookAndFeel = true)
    {
        if (withKitLookAndFeel)
            setLookAndFeel (&lookAndFeel);

        setSize (1200, 800);
        surface.setBounds (0, 0, 1200, 800);
        addAndMakeVisible (surface);
    }

    ~KitEditor() override
    {
        removeAllChildren();
        setLookAndFeel (nullptr);
    }

    LookAndFeel lookAndFeel { juce::Colour (testAccent) };
    juce::Component surface;
};

/** Keeps harmless window-system errors from ending the test program. */
void ignoreWindowSystemErrors();

/** Held by a test that needs the window system's keyboard focus: test programs run side by side
    on one display, and a window of one would take the focus from another's. */
class DisplayLock
{
public:
    DisplayLock();
    ~DisplayLock();

private:
#if JUCE_WINDOWS
    void* handle = nullptr;
#else
    int descriptor = -1;
#endif
    JUCE_DECLARE_NON_COPYABLE (DisplayLock)
};

/** Puts a component on the desktop as a window and lets the window system show it. */
inline void showOnDesktop (juce::Component& component, void* parentWindow = nullptr)
{
    ignoreWindowSystemErrors();
    component.addToDesktop (0, parentWindow);
    component.setVisible (true);
    pumpMessages (100);
}

/** True when a real window system is there to give keyboard focus to (under Xvfb in CI; Windows
    always has its desktop). */
inline bool hasDisplay()
{
#if JUCE_WINDOWS
    return true;
#else
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
#endif
}
} // namespace orvanta::context::testing
