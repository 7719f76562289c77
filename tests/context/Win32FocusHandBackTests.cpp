// The focus hand-back with real Win32 windows: a host's top-level window holding a container child
// window, the editor's window a WS_CHILD of that container, as a VST3 host embeds a plug-in's view.
// Built for Windows (and run under Wine); elsewhere this program holds no tests.

#include "ContextTestSupport.h"
#include "context/FocusHandBack.h"
#include "context/OverlayPlacement.h"
#include "context/WindowSystem.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS

#include "helpers/WindowsApi.h"

#include <memory>
#include <vector>

namespace
{
using namespace orvanta::context;
using orvanta::context::testing::pumpMessages;

// The window system interface passes handles as numbers, so Win32 handles are converted before
// they are compared with its answers.
NativeWindow toNative (HWND window) { return reinterpret_cast<NativeWindow> (window); }

// JUCE returns a native handle as void*, while Win32 calls need an HWND.
HWND toHwnd (void* window) { return static_cast<HWND> (window); }

// A plain Win32 window as a host makes one: a top-level frame, or a child inside another window.
class RawWindow
{
public:
    explicit RawWindow (HWND parent = nullptr)
    {
        // A window class can be registered once per process under a given name, so a static runs
        // this for the first window and later ones reuse the class.
        static const auto registered = []
        {
            WNDCLASSW windowClass {};
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.hInstance = GetModuleHandleW (nullptr);
            windowClass.lpszClassName = className;
            return RegisterClassW (&windowClass) != 0;
        }();
        juce::ignoreUnused (registered);

        // WS_CHILD makes the given window a real parent. Without the style Win32 would treat it as
        // an owner, and the new window would be top-level, not embedded.
        const DWORD style = parent == nullptr ? WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN
                                              : WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
        // A failed creation leaves the handle null; the constructor does not report it, so the
        // fixture checks its handles in SetUp.
        handle = CreateWindowExW (0, className, L"Host", style, 0, 0, 700, 500, parent, nullptr, GetModuleHandleW (nullptr), nullptr);
    }

    // DestroyWindow also destroys the child windows, so whatever JUCE has placed inside must be
    // closed before this runs.
    ~RawWindow()
    {
        if (handle != nullptr)
            DestroyWindow (handle);
    }

    HWND handle = nullptr;

private:
    static constexpr const wchar_t* className = L"QuillonTestHostWindow";

    JUCE_DECLARE_NON_COPYABLE (RawWindow)
};

// Passes every question on to Win32 and records what was asked and where the focus was moved.
class RecordingWindowSystem : public WindowSystem
{
public:
    // The real answer is passed back unchanged and only the count is added, so the hand-back
    // behaves as it would without the recorder.
    bool isWindow (NativeWindow w) override { return ask (win32.isWindow (w)); }
    bool isEmbedded (NativeWindow w) override { return ask (win32.isEmbedded (w)); }
    NativeWindow getFocusedWindow() override { return ask (win32.getFocusedWindow()); }
    bool isInside (NativeWindow w, NativeWindow a) override { return ask (win32.isInside (w, a)); }
    NativeWindow getRootWindow (NativeWindow w) override { return ask (win32.getRootWindow (w)); }

    // Moving the focus is recorded in its own list and does not count as a question.
    void focusWindow (NativeWindow w) override
    {
        focusChanges.push_back (w);
        win32.focusWindow (w);
    }

    int questionsAsked = 0;
    std::vector<NativeWindow> focusChanges;

private:
    // A template because some answers are bool and others window handles.
    template <typename Answer>
    Answer ask (Answer answer)
    {
        ++questionsAsked;
        return answer;
    }

    NativeWindowSystem win32;
};

struct Win32FocusHandBack : public ::testing::Test
{
    void SetUp() override
    {
        displayLock = std::make_unique<orvanta::context::testing::DisplayLock>();
        // A fatal failure here keeps the test body from running with a missing parent window.
        ASSERT_NE (host.handle, nullptr);
        ASSERT_NE (container.handle, nullptr);

        editor = std::make_unique<juce::Component>();
        editor->setSize (400, 300);
        overlay.setWantsKeyboardFocus (true);
        other.setWantsKeyboardFocus (true);
        editor->addAndMakeVisible (other);
        editor->addAndMakeVisible (overlay);
        overlay.setBounds (0, 0, 400, 300);
    }

    // Runs before the members are destroyed, so the editor's window closes while its host still
    // exists, and the pump handles messages left over from closing it. Resetting again is harmless
    // for a test that has already closed the editor.
    void TearDown() override
    {
        editor.reset();
        pumpMessages();
    }

    // The editor's window in the host's container, as the VST3 wrapper attaches it, with the
    // overlay holding JUCE's keyboard focus and the editor's window the Windows focus.
    void openEditor (HWND parent)
    {
        orvanta::context::testing::showOnDesktop (*editor, parent);
        overlay.grabKeyboardFocus();
        pumpMessages (50);
    }

    // Valid only between openEditor and the closing of the editor, as it reads the peer's handle.
    HWND editorWindow() const { return toHwnd (editor->getPeer()->getNativeHandle()); }

    std::unique_ptr<orvanta::context::testing::DisplayLock> displayLock;
    RawWindow host;
    // Needs the host's handle, so it must stay declared after the host; it is then also destroyed
    // before it.
    RawWindow container { host.handle };
    juce::Component overlay, other;
    // Held by pointer so that a test can delete the editor while a posted call is waiting.
    std::unique_ptr<juce::Component> editor;
};

TEST_F (Win32FocusHandBack, ClosingAnOverlayGivesTheWindowsFocusToTheHostsRootWindow)
{
    openEditor (container.handle);

    ASSERT_NE (GetWindowLongPtrW (editorWindow(), GWL_STYLE) & WS_CHILD, 0);
    ASSERT_EQ (GetAncestor (editorWindow(), GA_ROOT), host.handle);
    ASSERT_TRUE (overlay.hasKeyboardFocus (true));
    // The focus may sit on the editor's window or on a child window inside it, so both are
    // accepted.
    ASSERT_TRUE (GetFocus() == editorWindow() || IsChild (editorWindow(), GetFocus()));

    releaseKeyboardFocusToHost (overlay);
    EXPECT_FALSE (editor->hasKeyboardFocus (true));

    pumpMessages();
    // The focus goes to the root of the window tree, past the container that is the editor's
    // direct parent.
    EXPECT_EQ (GetFocus(), host.handle);
    EXPECT_FALSE (editor->hasKeyboardFocus (true));
}

TEST_F (Win32FocusHandBack, FocusOnAWindowInsideTheEditorsWindowIsHandedBackToo)
{
    openEditor (container.handle);
    RawWindow inner { editorWindow() };
    // This child window is not one of JUCE's, so the hand-back has to recognise it through the
    // window tree.
    SetFocus (inner.handle);
    ASSERT_EQ (GetFocus(), inner.handle);

    auto windows = std::make_shared<RecordingWindowSystem>();
    releaseKeyboardFocusToHost (overlay, windows);
    pumpMessages();

    // One direct move to the host is expected, with no stop at the editor's window or the
    // container.
    EXPECT_EQ (windows->focusChanges, std::vector<NativeWindow> { toNative (host.handle) });
    EXPECT_EQ (GetFocus(), host.handle);
}

TEST_F (Win32FocusHandBack, AComponentTakingTheFocusBeforeTheCallRunsKeepsIt)
{
    openEditor (container.handle);

    auto windows = std::make_shared<RecordingWindowSystem>();
    releaseKeyboardFocusToHost (overlay, windows);
    // Between the call and the pump another component takes the focus, so by the time the posted
    // call runs there is nothing to hand back.
    other.grabKeyboardFocus();
    pumpMessages();

    EXPECT_TRUE (other.hasKeyboardFocus (false));
    EXPECT_TRUE (windows->focusChanges.empty());
    EXPECT_TRUE (GetFocus() == editorWindow() || IsChild (editorWindow(), GetFocus()));
}

TEST_F (Win32FocusHandBack, AnEditorClosedBeforeTheCallRunsIsNotTouched)
{
    openEditor (container.handle);

    auto windows = std::make_shared<RecordingWindowSystem>();
    releaseKeyboardFocusToHost (overlay, windows);
    // Deletes the component and its native window with the call still queued.
    editor.reset();
    pumpMessages();

    // Not even isWindow may be asked: Windows can reuse the handle of a destroyed window, so the
    // call has to stop because the component is gone.
    EXPECT_EQ (windows->questionsAsked, 0);
    EXPECT_TRUE (windows->focusChanges.empty());
}

TEST_F (Win32FocusHandBack, ATopLevelPluginWindowKeepsTheWindowsFocus)
{
    // With no parent the editor's window is a top-level one, and there is no host window to
    // receive the focus.
    openEditor (nullptr);

    ASSERT_EQ (GetWindowLongPtrW (editorWindow(), GWL_STYLE) & WS_CHILD, 0);
    ASSERT_EQ (GetFocus(), editorWindow());

    auto windows = std::make_shared<RecordingWindowSystem>();
    releaseKeyboardFocusToHost (overlay, windows);
    // JUCE's focus is dropped all the same; only the native move is left out.
    EXPECT_FALSE (editor->hasKeyboardFocus (true));
    pumpMessages();

    EXPECT_TRUE (windows->focusChanges.empty());
    EXPECT_EQ (GetFocus(), editorWindow());
}

TEST_F (Win32FocusHandBack, FocusAlreadyOnTheHostStaysThere)
{
    openEditor (container.handle);
    // The focus has already left the editor's window, so moving it again would be needless and is
    // not expected.
    SetFocus (host.handle);
    ASSERT_EQ (GetFocus(), host.handle);

    auto windows = std::make_shared<RecordingWindowSystem>();
    releaseKeyboardFocusToHost (overlay, windows);
    pumpMessages();

    EXPECT_TRUE (windows->focusChanges.empty());
    EXPECT_EQ (GetFocus(), host.handle);
}

TEST_F (Win32FocusHandBack, TheWindowSystemAnswersFromTheWindowTree)
{
    openEditor (container.handle);
    const auto editorHandle = toNative (editorWindow());
    NativeWindowSystem win32;

    EXPECT_TRUE (win32.isWindow (editorHandle));
    EXPECT_TRUE (win32.isEmbedded (editorHandle));
    // Embedded means being a child of some window, so the container counts as well and only the
    // host does not.
    EXPECT_TRUE (win32.isEmbedded (toNative (container.handle)));
    EXPECT_FALSE (win32.isEmbedded (toNative (host.handle)));
    EXPECT_TRUE (win32.isInside (editorHandle, toNative (host.handle)));
    EXPECT_TRUE (win32.isInside (editorHandle, toNative (container.handle)));
    EXPECT_FALSE (win32.isInside (toNative (host.handle), editorHandle));
    // A window is not inside itself, which is why the focus checks in these tests compare for
    // equality as well as asking isInside.
    EXPECT_FALSE (win32.isInside (editorHandle, editorHandle));
    EXPECT_EQ (win32.getRootWindow (editorHandle), toNative (host.handle));
    // A top-level window is its own root.
    EXPECT_EQ (win32.getRootWindow (toNative (host.handle)), toNative (host.handle));

    // The handle is copied out and the window destroyed at the end of the block, leaving a handle
    // that is not null but names no window.
    HWND gone = nullptr;
    {
        RawWindow closed;
        gone = closed.handle;
    }
    EXPECT_FALSE (win32.isWindow (toNative (gone)));
    EXPECT_FALSE (win32.isWindow (0));

    // And the decision the hand-back takes for a window that has been destroyed.
    EXPECT_EQ (handFocusBackToHost ({ true, false, toNative (gone) }, win32), FocusHandBackOutcome::notAWindow);
}
} // namespace

#endif
