/*
 * Checks the fullscreen fades and the block that keeps taps off the screen for a short time. The
 * fade tests share a fixture that creates the manager with its black and white panels, runs a
 * frame and then looks both up by colour. Fades are started through the manager or on a panel
 * directly, and alpha, running state and clearness are read as frames pass at 60 a second. The
 * block tests follow its deadline in engine time, first across two screen pushes and then across
 * jumps of the wall clock.
 */
#include "UiFixture.h"

#include "core/LogCapture.h"
#include "core/Utility_Assert.h"
#include "core/GlobalSettings.h"
#include "platform/Input.h"
#include "ui/HUDFullscreenFadeManager.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

class FadeTest : public UiFixture {
protected:
    HUDFullscreenFadeManager* fades = nullptr;
    HUDFullscreenFade* black = nullptr;
    HUDFullscreenFade* white = nullptr;
    void SetUp() override {
        // The base set-up comes first because it provides the engine that the manager is built on.
        UiFixture::SetUp();
        fades = HUDFullscreenFadeManager::CreateWithPanels(*engine);
        // The panels are looked up only after a frame has run, as the tests that add a panel of
        // their own also do. The lookup with at() throws if a colour is absent, so a failed set-up
        // shows here.
        Frames(1);
        black = fades->fades.at(eFadeColor::eBlack);
        white = fades->fades.at(eFadeColor::eWhite);
    }
    // Frames until the fade has stopped, at most `max`.
    int FramesUntilStopped(HUDFullscreenFade* f, int max = 600) {
        int n = 0;
        // The limit keeps a fade that never ends from hanging the run. In that case the result
        // equals max.
        while (f->fadeRunning() && n < max) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

} // namespace

TEST_F(FadeTest, PanelsStartHiddenAndClear) {
    ASSERT_EQ(fades->fades.size(), 2u);
    EXPECT_TRUE(fades->IsClear());
    EXPECT_FALSE(black->fadePanel->activeSelf());
}

TEST_F(FadeTest, ZeroTimeUsesTheFastRate) {
    fades->FadeToFull(eFadeColor::eBlack, 0.0f);
    EXPECT_TRUE(black->fadePanel->activeSelf());
    // Started between frames, the one-frame wait ends with the next frame, which already moves.
    EXPECT_FLOAT_EQ(black->alpha(), 0.0f);
    Frames(1);
    // A time of zero moves the alpha by 50 a second, which is 0.83 in one frame.
    EXPECT_NEAR(black->alpha(), 50.0f / 60.0f, 1e-4);
    // A second step of 0.83 would reach 1.67, so the alpha is held at 1 and the fade ends in this
    // frame.
    Frames(1);
    EXPECT_FLOAT_EQ(black->alpha(), 1.0f);
    EXPECT_FALSE(black->fadeRunning());
    EXPECT_FALSE(fades->IsClear());
    EXPECT_TRUE(white->IsClear());
}

TEST_F(FadeTest, FadeToFullContinuesFromWhereItIs) {
    black->RequestFullscreen();
    black->FadeToClear(1.0f);
    Frames(31);  // the wait, then 30 frames of falling
    float halfway = black->alpha();
    EXPECT_NEAR(halfway, 0.5f, 0.02f);
    black->FadeToFull(1.0f);
    Frames(2);
    EXPECT_GT(black->alpha(), halfway);
    // Two frames at a one second fade add at most 2/60, or 0.033. The bound of 0.05 therefore
    // rules out a jump to full, and the check before it rules out a restart from zero.
    EXPECT_LT(black->alpha(), halfway + 0.05f);
}

TEST_F(FadeTest, FullThenClearHoldsForTheTimeAlreadyReached) {
    struct Case {
        float startAlpha;
        double expectedHoldSeconds;
    } cases[] = {{0.0f, 0.0}, {0.5f, 0.5}};
    // With a fade time of 1 s, starting at alpha 0.5 means half the rise is already done, and that
    // 0.5 s is spent holding at full. Starting from 0 leaves nothing to hold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startAlpha);
        black->RemoveAnyFullscreen();
        if (c.startAlpha > 0.0f) {
            black->RequestFullscreen();
            // The alpha is written after RequestFullscreen, which has put the panel on show, so
            // the fade begins from a visible panel at half strength.
            black->fadePanel->GetComponent<CanvasGroup>()->alpha = c.startAlpha;
        }
        black->FadeToFullThenBackToClear(1.0f);
        int framesAtTop = 0;
        int total = 0;
        float last = black->alpha();
        while (black->fadeRunning() && total < 600) {
            Frames(1);
            ++total;
            // Counts the frames in which a visible panel did not change. The one-frame wait at
            // alpha 0.5 is counted too, and the tolerance of 2.5 frames takes it in. The wait at
            // alpha 0 is left out by the second condition.
            if (black->alpha() == last && last > 0.0f) ++framesAtTop;
            last = black->alpha();
        }
        EXPECT_NEAR(framesAtTop / 60.0, c.expectedHoldSeconds, 2.5 / 60.0);
        EXPECT_FLOAT_EQ(black->alpha(), 0.0f);
        EXPECT_FALSE(black->fadePanel->activeSelf());
        EXPECT_TRUE(black->IsClear());
    }
}

TEST_F(FadeTest, NotClearWhileAFadeToClearRuns) {
    black->RequestFullscreen();
    black->FadeToClear(1.0f);
    // The alpha is all but zero, yet the panel must not report clear while its fade still runs, so
    // clearness cannot be judged by alpha alone.
    black->fadePanel->GetComponent<CanvasGroup>()->alpha = 0.0005f;
    EXPECT_FALSE(black->IsClear());
    EXPECT_FALSE(fades->IsClear());
    FramesUntilStopped(black);
    EXPECT_TRUE(black->IsClear());
}

TEST_F(FadeTest, RemoveAnyFullscreenStopsEverything) {
    fades->FadeToFull(eFadeColor::eBlack, 1.0f);
    fades->RequestFullscreen(eFadeColor::eWhite);
    Frames(10);
    // One panel is part way through a fade and the other is held at full. Both must be hidden by
    // this call itself, as no frame runs before the checks.
    fades->RemoveAnyFullscreen();
    EXPECT_TRUE(fades->IsClear());
    EXPECT_FALSE(black->fadePanel->activeSelf());
    EXPECT_FALSE(white->fadePanel->activeSelf());
}

TEST_F(FadeTest, ASecondPanelOfOneColourIsRefusedAndTheFirstKept) {
    // Both switches are on so that the refusal reaches the log, and the capture has to exist
    // before the frame in which the second panel is turned away. The switches are static and would
    // carry over into other tests, so they are put back at the end.
    GlobalSettings::ALLOW_DEBUG_LOGS = true;
    Utility_Assert::prelog_assert_message = true;
    LogCapture log;
    Node* holder = engine->CreateNode("Extra");
    Node* panel = holder->CreateChild("Extra Panel");
    panel->AddComponent<CanvasGroup>();
    auto* extra = holder->AddComponent<HUDFullscreenFade>();
    extra->fadeColor = eFadeColor::eBlack;
    extra->SetFadePanel(panel);
    Frames(1);
    EXPECT_EQ(fades->fades.at(eFadeColor::eBlack), black);
    EXPECT_TRUE(log.HasInfo("Utility_Assert about to fail : multiple instances of HUDFullscreenFade for color : eBlack"));
    Utility_Assert::prelog_assert_message = false;
    GlobalSettings::ResetToShipping();
}

TEST_F(UiFixture, TwoPushesExtendTheInputBlock) {
    Modal* a = MakeScreen("eSettings_Top", "A");
    Modal* b = MakeScreen("eSettings_Credits", "B");
    StartModalManager({a, b});
    Frames(2);
    EXPECT_FALSE(inputBlock->blocking());
    modals->PushModal(eModals::eSettings_Top);
    Frames(6);  // 0.1 s
    modals->PushModal(eModals::eSettings_Credits);
    const double secondPush = engine->time();
    const double deadline = inputBlock->blockUntilThisTime;
    // The deadline counts from the second push. The first came 0.1 s earlier, so the block lasts
    // about 0.3 s in all instead of ending 0.2 s after the first.
    EXPECT_NEAR(deadline, secondPush + 0.2, 1e-6);
    // A shorter request never shortens it.
    inputBlock->BlockForTime(0.05f);
    EXPECT_EQ(inputBlock->blockUntilThisTime, deadline);
    Frames(1);
    EXPECT_TRUE(inputBlock->blocking());
    // A tap now lands on the blocker, not on the screen.
    EXPECT_EQ(engine->input().HitTest({360, 640}), inputBlock->blockingObject);
    while (engine->time() <= deadline) {
        EXPECT_TRUE(inputBlock->blocking());
        Frames(1);
    }
    EXPECT_FALSE(inputBlock->blocking());
    // The end of a block also sets the stored deadline back to zero.
    EXPECT_EQ(inputBlock->blockUntilThisTime, 0.0);
}

TEST_F(UiFixture, TheInputBlockLastsItsTimeWhateverTheDeviceClockDoes) {
    struct Case {
        const char* what;
        TimeSpan jump;
    } cases[] = {
        {"clock set back an hour", TimeSpan::FromHours(-1)},
        {"clock set forward a day", TimeSpan::FromHours(24)},
    };
    for (const auto& c : cases) {
        inputBlock->BlockForTime(0.2f);
        Frames(1);
        clock->JumpWallClock(c.jump);
        Frames(5);
        EXPECT_TRUE(inputBlock->blocking()) << c.what << ": still within its 0.2 s";
        // Six frames, 0.1 s, have passed so far. Eight more make 14, or 0.23 s, which is beyond
        // the 12 frames of the block whichever way the wall clock jumped.
        Frames(8);
        EXPECT_FALSE(inputBlock->blocking()) << c.what << ": over after 0.2 s of frames";
    }
}

TEST_F(FadeTest, ADestroyedPanelIsNoLongerFadedAndAnotherOfItsColourMayRegister) {
    black->node()->Destroy();
    // From here on the fixture's black pointer is stale, so the rest of the test goes through the
    // manager and the new panel.
    Frames(1);
    EXPECT_EQ(fades->fades.count(eFadeColor::eBlack), 0u);
    fades->FadeToFull(eFadeColor::eBlack, 0.2f);  // ignored, not a freed panel
    fades->RemoveAnyFullscreen();
    EXPECT_TRUE(fades->IsClear());
    Node* holder = engine->CreateNode("New Black");
    Node* panel = holder->CreateChild("New Black Panel");
    panel->AddComponent<CanvasGroup>();
    auto* again = holder->AddComponent<HUDFullscreenFade>();
    again->fadeColor = eFadeColor::eBlack;
    again->SetFadePanel(panel);
    Frames(1);
    EXPECT_EQ(fades->fades.at(eFadeColor::eBlack), again);
}
