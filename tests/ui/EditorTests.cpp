/*
 * Tests the plugin editor's window: its size and scale, its ties to the surface component inside
 * it, and its opening and closing under difficult conditions. The fixture supplies a processor and
 * an editor. The scale lives in the processor's state under "uiScale", so it outlasts an editor
 * and is read when the next one opens. That is why tests set or remove the property before calling
 * openEditor. The last two tests deal with lifetimes, closing the editor while audio is being
 * processed and while a menu is open.
 */
#include "SurfaceFixture.h"

#include <atomic>
#include <limits>
#include <thread>

namespace quillon::test
{
namespace
{
    using Editor = EditorFixture;

    struct ScaleCase
    {
        // A var, because the property may hold a number or a text.
        juce::var stored;
        int width;
        int height;
    };

    // Reads the horizontal scale factor out of the transform.
    float surfaceScale (const juce::Component& surface)
    {
        return surface.getTransform().mat00;
    }
} // namespace

TEST_F (Editor, StoredScaleGivesTheWindowSizeAndIsClampedToTheFourSizes)
{
    // Expected sizes are 1200 by 800 times the scale, limited to 0.75 to 1.5. So 2.0 gives 1800 by
    // 1200, while 1.1 gives 1320 by 880 and is not snapped to a neighbouring size. NaN cannot be
    // clamped and falls back to 1.0. A text without a number counts as 0 and ends at the lower
    // limit.
    const std::vector<ScaleCase> cases {
        { 0.75, 900, 600 },
        { 1.0, 1200, 800 },
        { 1.25, 1500, 1000 },
        { 1.5, 1800, 1200 },
        { 0.5, 900, 600 },
        { 2.0, 1800, 1200 },
        { std::numeric_limits<double>::quiet_NaN(), 1200, 800 },
        { std::numeric_limits<double>::infinity(), 1800, 1200 },
        { -std::numeric_limits<double>::infinity(), 900, 600 },
        { 1.1, 1320, 880 },
        { "1.25", 1500, 1000 }, // a restored state holds the scale as text
        { "not a number", 900, 600 },
    };

    // JUCE's var::toString converts a NaN double to int on the way, which is undefined.
    auto describe = [] (const juce::var& v) -> juce::String
    { return v.isDouble() && std::isnan ((double) v) ? juce::String ("nan") : v.toString(); };

    for (const auto& c : cases)
    {
        processor->parameters.state.setProperty ("uiScale", c.stored, nullptr);
        openEditor();

        EXPECT_EQ (editor->getWidth(), c.width) << describe (c.stored);
        EXPECT_EQ (editor->getHeight(), c.height) << describe (c.stored);
        EXPECT_GE (editor->getWidth(), 900);
        EXPECT_LE (editor->getWidth(), 1800);
        // The stored value is not corrected.
        const auto kept = processor->parameters.state.getProperty ("uiScale");
        // Compared as text because NaN is not equal to itself.
        EXPECT_TRUE (describe (kept) == describe (c.stored)) << describe (c.stored) << " became " << describe (kept);
    }
}

TEST_F (Editor, AbsentScaleGivesTheDesignSizeUntransformed)
{
    processor->parameters.state.removeProperty ("uiScale", nullptr);
    openEditor();

    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));
    EXPECT_TRUE (surface().getTransform().isIdentity());
    EXPECT_EQ (surface().getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));
}

// The width divided by 1200 is the scale, whatever the height. At 1500 by 600 that is 1.25,
// although the height alone would suggest 0.75. The surface keeps its 1200 by 800 bounds, since
// the transform does the scaling.
TEST_F (Editor, OnlyTheWidthScalesTheSurface)
{
    editor->setSize (1201, 800);
    EXPECT_FLOAT_EQ (surfaceScale (surface()), 1201.0f / 1200.0f);

    editor->setSize (1500, 600);
    EXPECT_FLOAT_EQ (surfaceScale (surface()), 1.25f);
    EXPECT_EQ (surface().getBounds(), juce::Rectangle<int> (0, 0, 1200, 800));

    editor->setSize (1200, 1000);
    EXPECT_TRUE (surface().getTransform().isIdentity());
}

TEST_F (Editor, ChoosingASizeOnTheSurfaceResizesTheWindowAndLastsForTheNextOpening)
{
    surface().setUiScalePercent (125);

    EXPECT_EQ (editor->getWidth(), 1500);
    EXPECT_EQ (editor->getHeight(), 1000);
    EXPECT_FLOAT_EQ (surfaceScale (surface()), 1.25f);

    // Destroying the editor first proves that the size is kept outside it.
    editor.reset();
    openEditor();

    EXPECT_EQ (editor->getWidth(), 1500);
    EXPECT_EQ (editor->getHeight(), 1000);
}

TEST_F (Editor, SharesTheSurfaceLookAndFeelAndTakesNoFocus)
{
    // Compares addresses: both must use the very same object, not two of the same type.
    EXPECT_EQ (&editor->getLookAndFeel(), &surface().getLookAndFeel());
    EXPECT_NE (dynamic_cast<orvanta::context::LookAndFeel*> (&editor->getLookAndFeel()), nullptr);
    EXPECT_FALSE (editor->getWantsKeyboardFocus());
    EXPECT_FALSE (editor->isResizable());
    EXPECT_EQ (editor->getNumChildComponents(), 1);
}

TEST_F (Editor, OpensAndClosesRepeatedlyWhileTheAudioThreadRuns)
{
    constexpr int blockSize = 256;
    processor->setPlayConfigDetails (2, 2, 48000.0, blockSize);
    processor->prepareToPlay (48000.0, blockSize);

    // Shared between the test and the audio thread, hence atomic.
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);

        while (running.load())
        {
            // The buffer is processed in place, so it gets fresh noise from -1 to just under 1
            // before every block.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

            processor->processBlock (buffer, midi);
            blocks.fetch_add (1);
        } });

    // Has to precede the loop, because the read-out is expected to start with "AUTO" from the
    // first round on.
    setFromHost ("autoGain", 1.0f);

    for (int round = 0; round < 12; ++round)
    {
        openEditor();
        surface().tick();
        // Switching between 900 and 1800 pixels of width makes every round resize while blocks are
        // being processed.
        surface().setUiScalePercent (round % 2 == 0 ? 75 : 150);
        surface().tick();

        // The OUTPUT read-out follows the gain the audio thread applies.
        EXPECT_TRUE (valueText (3).getText().startsWith ("AUTO "));

        auto* image = new juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        {
            juce::Graphics g (*image);
            editor->paintEntireComponent (g, false);
        }
        delete image;

        editor.reset();
    }

    // The thread must have ended before resources are released, or a block could still be in
    // progress. Joining also has to happen before the local variables it uses go away.
    running = false;
    audio.join();
    processor->releaseResources();

    // Guards against a run in which the audio thread never processed anything and the rounds
    // proved nothing.
    EXPECT_GT (blocks.load(), 0);
    EXPECT_TRUE (std::isfinite (processor->outputGainDb.load()));
}

TEST_F (Editor, ClosingWhileAPopupMenuIsOpenDismissesTheMenuFirst)
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    ASSERT_EQ (modal.getNumModalComponents(), 0);

    surface().showMainMenu();
    // The menu opens at once; the queue is not run, so nothing can close it meanwhile.
    ASSERT_EQ (modal.getNumModalComponents(), 1);

    // A SafePointer turns null when its component is deleted, so it can still be examined after
    // the editor is gone.
    const juce::Component::SafePointer<juce::Component> menuWindow (modal.getModalComponent (0));
    ASSERT_NE (menuWindow, nullptr);
    EXPECT_TRUE (editor->isParentOf (menuWindow));
    EXPECT_TRUE (menuWindow->isVisible());

    const auto presetBefore = processor->presetManager.getCurrentPresetName();
    editor.reset();

    // The menu drew with the Surface's look-and-feel: it is closed, not merely orphaned.
    EXPECT_TRUE (menuWindow == nullptr || ! menuWindow->isVisible());
    EXPECT_EQ (modal.getNumModalComponents(), 0);

    // The menu component may be deleted later through the message queue. Right after closing,
    // hidden is enough; once messages have run it must no longer exist.
    pumpMessages (60);
    EXPECT_EQ (menuWindow, nullptr);
    EXPECT_EQ (modal.getNumModalComponents(), 0);
    // Dismissing the menu must not count as choosing an item that would load another preset.
    EXPECT_EQ (processor->presetManager.getCurrentPresetName(), presetBefore);
}
} // namespace quillon::test
