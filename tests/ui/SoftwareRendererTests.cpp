// The renderer the editor keeps on its window. This program is linked with a build of JUCE's
// modules that offers Direct2D beside the software renderer (tests/ui/CMakeLists.txt), so that a
// host's window can start on the other engine and the editor's choice shows.

#include "SurfaceFixture.h"

namespace quillon::test
{
namespace
{
    using SoftwareRenderer = EditorFixture;

    // The host's side of a plug-in window, as the wrapper gives it to the editor.
    struct HostWindow
    {
        HostWindow()
        {
            side.setSize (1200, 800);
            side.addToDesktop (0);
        }

        ~HostWindow()
        {
            side.removeAllChildren();
            side.removeFromDesktop();
        }

        juce::ComponentPeer& peer() { return *side.getPeer(); }

        juce::Component side;
    };

    void startOnDirect2D (HostWindow& window)
    {
        auto& peer = window.peer();
        ASSERT_EQ (peer.getAvailableRenderingEngines(), juce::StringArray ("Software Renderer", "Direct2D"));

        peer.setCurrentRenderingEngine (1);
        ASSERT_EQ (peer.getCurrentRenderingEngine(), 1) << "the window did not take Direct2D";
    }

    TEST_F (SoftwareRenderer, TheHostsWindowIsPutBackOnTheSoftwareRenderer)
    {
        HostWindow host;
        ASSERT_NE (host.side.getPeer(), nullptr);
        ASSERT_NO_FATAL_FAILURE (startOnDirect2D (host));

        host.side.addAndMakeVisible (*editor);

        ASSERT_EQ (editor->getPeer(), &host.peer());
        EXPECT_EQ (host.peer().getCurrentRenderingEngine(), 0);
    }

    TEST_F (SoftwareRenderer, AWindowTheEditorMovesToIsPutBackOnItToo)
    {
        HostWindow first, second;
        ASSERT_NE (first.side.getPeer(), nullptr);
        ASSERT_NE (second.side.getPeer(), nullptr);

        first.side.addAndMakeVisible (*editor);
        ASSERT_NO_FATAL_FAILURE (startOnDirect2D (second));

        second.side.addAndMakeVisible (*editor);

        ASSERT_EQ (editor->getPeer(), &second.peer());
        EXPECT_EQ (second.peer().getCurrentRenderingEngine(), 0);
    }
} // namespace
} // namespace quillon::test
