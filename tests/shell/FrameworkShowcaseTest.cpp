// The showcase scene run headless as a player would use it.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "platform/TestDriver.h"
#include "shell/FrameworkShowcase.h"
#include "ui/RichTextTypewriter.h"

using namespace korvane;

namespace {
// Loads the showcase scene into an engine and steps it frame by frame, checking the fade, the
// typed briefing and the modal as they move. SetUp finds the showcase component on the scene's
// root node, and the tests reach its parts through that pointer. Nothing moves between calls that
// run frames, so a test can stop in the middle of a fade and act there.
struct ShowcaseFixture : ::testing::Test {
    ScopedManualClock clock;
    Engine engine;
    FrameworkShowcase* show = nullptr;
    void SetUp() override {
        FrameworkShowcase::Register(engine.scenes());
        ASSERT_TRUE(engine.scenes().LoadScene(FrameworkShowcase::kSceneName));
        Node* root = engine.Find("Showcase");
        ASSERT_NE(root, nullptr);
        show = root->GetComponent<FrameworkShowcase>();
        ASSERT_NE(show, nullptr);
    }
};
} // namespace

TEST_F(ShowcaseFixture, FadesInAndTypesTheBriefingTwoCharactersAtATime) {
    EXPECT_FLOAT_EQ(show->screenGroup->alpha, 0.0f);
    engine.RunFrames(1);
    EXPECT_EQ(show->briefing->maxVisibleCharacters(), 0);
    // Once typing has begun, every step shows an even count that only grows.
    int last = 0;
    bool sawTyping = false;
    // The limit of 600 frames, ten seconds at 60 a second, ends the loop if typing never finishes.
    for (int i = 0; i < 60 * 10 && !show->typingFinished(); ++i) {
        engine.RunFrames(1);
        int shown = show->briefing->maxVisibleCharacters();
        // Once the typewriter has finished it gives the label its own limit back.
        if (show->typingFinished() || (sawTyping && !show->typewriter->typing())) break;
        EXPECT_EQ(shown % 2, 0);
        EXPECT_GE(shown, last);
        // The typewriter is also idle before it starts, so its being idle counts as finished only
        // after some text has been seen.
        if (shown > 0) sawTyping = true;
        last = shown;
    }
    // Without this, a briefing that never typed would pass, since the checks in the loop also hold
    // for a count that stays at zero.
    EXPECT_TRUE(sawTyping);
    engine.RunFrames(1);  // the showcase notices on its next step
    EXPECT_TRUE(show->typingFinished());
    // A limit at or above the text's length means that the whole briefing shows.
    EXPECT_GE(show->briefing->maxVisibleCharacters(), show->briefing->visibleLength());
    EXPECT_FLOAT_EQ(show->screenGroup->alpha, 1.0f);
}

TEST_F(ShowcaseFixture, TheButtonOpensTheScreenAndCloseTakesItAwayAgain) {
    engine.RunFrames(60);
    EXPECT_FALSE(show->modal->activeSelf());
    engine.input().TapNode(show->openButton->node());
    engine.RunFrames(1);
    EXPECT_TRUE(show->modal->activeSelf());
    EXPECT_FALSE(show->modalShowing()) << "not usable while it fades in";
    // Taps during the fade-in are swallowed by the screen and its backdrop.
    engine.input().TapNode(show->closeButton->node());
    engine.RunFrames(1);
    EXPECT_TRUE(show->modal->activeSelf());
    engine.RunFrames(15);
    EXPECT_TRUE(show->modalShowing());
    // The same point is tried again after closing: here the backdrop takes it, there the open
    // button must.
    EXPECT_EQ(engine.input().HitTest({360, 1110}), show->modal->Find("Dim")) << "the backdrop covers the open button";

    engine.input().TapNode(show->closeButton->node());
    engine.RunFrames(20);
    EXPECT_FALSE(show->modal->activeSelf());
    EXPECT_FLOAT_EQ(show->modalGroup->alpha, 0.0f);
    EXPECT_NE(engine.input().HandlerAt({360, 1110}), nullptr) << "the open button takes taps again";
}

TEST_F(ShowcaseFixture, ReopeningDuringTheFadeOutKeepsTheScreen) {
    engine.RunFrames(60);
    show->OpenModal();
    engine.RunFrames(20);
    show->CloseModal();
    // Five frames land inside the fade-out, so the reopening interrupts it. If the old fade still
    // ran to its end, it would hide the screen and the checks below would fail.
    engine.RunFrames(5);
    show->OpenModal();
    engine.RunFrames(20);
    EXPECT_TRUE(show->modal->activeSelf());
    EXPECT_TRUE(show->modalShowing());
    EXPECT_FLOAT_EQ(show->modalGroup->alpha, 1.0f);
}

TEST_F(ShowcaseFixture, ADriverSeesWhatCanBeTappedAsAPlayerWould) {
    TestDriver driver(engine);
    driver.Advance(1.0);
    EXPECT_TRUE(driver.CanTap("Showcase/OpenButton"));
    EXPECT_FALSE(driver.CanTap("Modal/Panel/CloseButton")) << "hidden";
    // A path that matches nothing gives false, so a mistyped name in a test shows up as a failed
    // tap.
    EXPECT_FALSE(driver.Tap("Showcase/Nowhere"));
    ASSERT_TRUE(driver.Tap("Showcase/OpenButton"));
    // About 18 frames, long enough for the fade-in to end and the close button to take taps.
    driver.Advance(0.3);
    EXPECT_FALSE(driver.CanTap("Showcase/OpenButton")) << "covered by the backdrop";
    EXPECT_TRUE(driver.Tap("Modal/Panel/CloseButton"));
    driver.Advance(0.3);
    EXPECT_FALSE(show->modal->activeSelf());
    EXPECT_FALSE(driver.Type("Showcase/OpenButton", "text")) << "a button takes no typing";
}
