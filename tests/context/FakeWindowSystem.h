/*
 * Answers window queries from a map that a test fills beforehand, so focus logic can run without a
 * display. Walks up the tree share one parent lookup, which gives 0 for an unknown window as for a
 * top-level one and so ends the climb. Focus is a plain value that requests overwrite and log, and
 * reading it is counted.
 */
#pragma once

#include "context/WindowSystem.h"

#include <map>
#include <vector>

namespace orvanta::context::testing
{
/** A window tree held in memory: each window has a parent (0 for a top-level window) and may be
    marked as embedded; the focus and every focus change are recorded. */
class FakeWindowSystem : public WindowSystem
{
public:
    struct Window
    {
        NativeWindow parent = 0;
        bool embedded = false;
    };

    void addWindow (NativeWindow window, NativeWindow parent, bool embedded)
    {
        windows[window] = { parent, embedded };
    }

    bool isWindow (NativeWindow window) override { return windows.count (window) != 0; }

    bool isEmbedded (NativeWindow window) override
    {
        const auto found = windows.find (window);
        return found != windows.end() && found->second.embedded;
    }

    NativeWindow getFocusedWindow() override
    {
        ++questionsAsked;
        return focused;
    }

    bool isInside (NativeWindow window, NativeWindow ancestor) override
    {
        // Starts at the parent, so a window is not inside itself: with 3 under 2 under 1, window 3
        // is inside 2 and 1 only. A cycle of parents would never end.
        for (auto current = parentOf (window); current != 0; current = parentOf (current))
            if (current == ancestor)
                return true;

        return false;
    }

    NativeWindow getRootWindow (NativeWindow window) override
    {
        if (! isWindow (window))
            return 0;

        auto current = window;

        while (parentOf (current) != 0)
            current = parentOf (current);

        return current;
    }

    void focusWindow (NativeWindow window) override
    {
        // An unknown window is accepted too, and focusing the same window twice logs two entries.
        focused = window;
        focusChanges.push_back (window);
    }

    NativeWindow focused = 0;
    int questionsAsked = 0;
    std::vector<NativeWindow> focusChanges;

private:
    NativeWindow parentOf (NativeWindow window) const
    {
        const auto found = windows.find (window);
        return found == windows.end() ? 0 : found->second.parent;
    }

    std::map<NativeWindow, Window> windows;
};
} // namespace orvanta::context::testing
