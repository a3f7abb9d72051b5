// The launch's pictures for the gallery (`make gallery`): each stage as it is drawn, written
// to $KORVANE_GALLERY_DIR/launch/. Without that variable there is nothing to draw for.
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/Renderer.h"
#include "shell/LaunchFixture.h"
#include "shell/launch/LogoSplashHandler.h"
#include "shell/launch/LumenhallLogoSplashHandler.h"
#include "shell/launch/QuarrowLogoSplashHandler.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/RichTextTypewriter.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

// Each picture waits for a state of the launch, lets it settle for a moment and is then taken. The
// numbers in the names keep the pictures in the order a player sees them.
class LaunchGallery : public LaunchFixture {
protected:
    std::filesystem::path out;

    // An unset variable and an empty one count alike. GTEST_SKIP returns from here, so neither the
    // folder nor the game's own set-up is made.
    void SetUp() override {
        const char* dir = std::getenv("KORVANE_GALLERY_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "KORVANE_GALLERY_DIR names where the gallery goes";
        out = std::filesystem::path(dir) / "launch";
        std::filesystem::create_directories(out);
        LaunchFixture::SetUp();
    }

    // The frame as it is now, drawn again without moving time on.
    void Shot(const std::string& name) {
        const std::string path = (out / (name + ".png")).string();
        // The request is met by the next frame drawn, so the order of these two calls matters.
        engine->RequestScreenshot(path);
        engine->Frame(0.0);
        EXPECT_TRUE(engine->screenshotWritten()) << path;
    }
    // ASSERT_TRUE leaves only this function: a stage not reached within 60 seconds fails and takes
    // no picture, and the test goes on to the next one.
    void Stage(const std::string& name, const std::function<bool()>& reached, double settle = 0.0) {
        ASSERT_TRUE(RunUntil(reached, 60.0)) << name << " was never reached";
        Advance(settle);
        Shot(name);
    }
    // A typewriter that does not exist yet counts as not done, so a wait may start before its
    // scene is built.
    static bool TypingDone(const Ref<RichTextTypewriter>& typewriter) {
        return typewriter && !typewriter->typing();
    }
};

} // namespace

TEST_F(LaunchGallery, ANewPlayersLaunch) {
    StartGame(Engine::Backend::eOffscreen);
    ASSERT_TRUE(engine->ok());
    Stage("01_quarrow_logo", [] {
        auto* l = QuarrowLogoSplashHandler::Instance();
        return l && l->atFullDisplay;
    }, 0.1);
    Stage("02_lumenhall_logo", [] {
        auto* l = LumenhallLogoSplashHandler::Instance();
        return l && l->atFullDisplay;
    }, 0.1);
    Stage("03_ostrel_logo", [] {
        auto* l = LogoSplashHandler::Instance();
        return l && l->presentationActive() && l->gearCanvasGroup->alpha >= 1.0f;
    }, 0.5);
    Stage("04_story_card", [] {
        auto* s = KorvaneLaunchSplashHandler::Instance();
        return s && s->allowSkipTap && TypingDone(s->storyTypewriter);
    }, 0.2);
    ASSERT_TRUE(driver->Tap(kStoryTap));
    // The flash is taken by time alone: the condition holds at once, and the picture comes 1.4
    // seconds after the tap.
    Stage("05_redeye_flash", [] { return true; }, 1.4);
    Stage("06_korvane_logo", [] {
        auto* s = KorvaneLaunchSplashHandler::Instance();
        return s && s->logoSplash->alpha >= 1.0f;
    }, 0.3);
    Stage("07_hacking_pre_name", [this] { return NameEntry() != nullptr; }, 1.6);
    ASSERT_TRUE(RunUntil([this] { return NameEntryPanelShown(); }));
    const double panelShownAt = engine->time();
    // The caret blinks once a second from the moment the field has the keyboard.
    ASSERT_TRUE(RunUntil([this] { return NameEntryPanelShown() && TypingDone(NameEntry()->promptTypewriter); }));
    // Moves to a tenth of a second into a new blink, so the caret looks the same in every run. If
    // the prompt is done 2.3 seconds after the panel showed, this adds 1.0 - 0.3 + 0.1 = 0.8 and
    // the picture falls at 3.1.
    Advance(1.0 - std::fmod(engine->time() - panelShownAt, 1.0) + 0.1);
    Shot("08_name_entry_empty");
    engine->input().Text("Ada Lovelace");
    Advance(0.2);
    Shot("09_name_entry_filled");
    ASSERT_TRUE(driver->Tap(kAccept));
    Stage("10_hacking", [this] { return engine->Find("NameEntry/Animations/OutAnimation")->activeSelf(); }, 1.8);
}

TEST_F(LaunchGallery, AReturningPlayerAndADamagedSave) {
    StoreSave([](UserData& s) { s.setThePlayer_playername("Ada"); });
    StartGame(Engine::Backend::eOffscreen);
    ASSERT_TRUE(engine->ok());
    RunPastTheStoryCard();
    Stage("11_returning_player_skip", [this] { return SkipShown(); }, 0.6);
    ASSERT_TRUE(driver->Tap(kSkip));
    Stage("12_returning_player_name", [this] { return TypingDone(NameEntry()->promptTypewriter); }, 0.0);
    driver.reset();
    engine.reset();

    // Clears the returning player's save, so that the broken file is the only one the second
    // launch finds.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    std::ofstream(std::filesystem::path(dataDir) / UserDataManager::kSecureFileLeaf) << "not a save";
    GlobalSettings::BYPASS_LICENSE_SPLASH = true;
    // Lets the first scene launch a second time in the same process.
    AppLaunch::launched = false;
    StartGame(Engine::Backend::eOffscreen);
    Stage("13_damaged_save_message", [] {
        auto* modals = ModalManager::Instance();
        return modals && modals->topModal();
    }, 0.5);
}
