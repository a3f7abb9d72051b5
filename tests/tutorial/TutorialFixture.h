#pragma once
// The real game at the hub with its tutorial, on a fresh save: the overlays as a new player
// meets them, the sounds they play, and what a touch reaches while one shows.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GlobalSettings.h"
#include "platform/Input.h"
#include "screens/HubFixture.h"
#include "screens/ScreenFixture.h"
#include "tutorial/FTUEOverlay.h"
#include "tutorial/FTUEOverlayCutout.h"
#include "tutorial/FTUEOverlayManager.h"
#include "ui/FTUEHooks.h"
#include "ui/tabs/GameTabManager.h"
#include "ui/tabs/GameTab_Base.h"

namespace korvane::testing {

class TutorialFixture : public ScreenFixture {
protected:
    std::vector<std::string> played;

    std::unique_ptr<AudioBackend> MakeAudioBackend() override {
        return std::make_unique<RecordingAudioBackend>(&played);
    }
    void SetUp() override {
        ForgetTheLastRun();
        ScreenFixture::SetUp();
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        GlobalSettings::ResetToShipping();
    }

    // What a new process starts without: the catalogues read and the replicators set up.
    static void ForgetTheLastRun() {
        JSON_Loader::ResetAllCatalogues();
        ReplicatorDB::ResetForTests();
    }
    // A new save under the build switches as they are now.
    void FreshGame() {
        StopGame();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        ForgetTheLastRun();
        StartGame();
    }
    // As a player closing the game and opening it again on the same save.
    void Relaunch() {
        StopGame();
        ForgetTheLastRun();
        StartGame();
    }
    // As a crash: no save on the way out, only what was written while playing.
    void CrashAndRelaunch() {
        engine.reset();
        ForgetTheLastRun();
        StartGame();
    }

    FTUEOverlayManager& Tutorial() { return *FTUEOverlayManager::Instance(); }
    // The overlay in front of the player.
    eFTUEOverlays Shown() const { return FTUEHooks::ShownOverlay(); }
    size_t Played(const std::string& sound) const { return size_t(std::count(played.begin(), played.end(), sound)); }

    GameTab_Base& BaseTab() { return *static_cast<GameTab_Base*>(GameTabManager::Instance()->Tab(eGameTab::eBase)); }
    // The Base tab shown again, as when the last screen closes over it.
    void ShowBaseTab() {
        GameTabManager::Instance()->ShowTab(eGameTab::eBase, false);
        Advance(0.6);
    }
    void BackToTheHub() {
        if (Modals().anyModals()) Modals().PopAllModals();
        Advance(0.6);
    }

    struct Needs {
        bool intro = false, combat = false, tools = false, supplies = false, troops = false, goodLuck = false;
    };
    void SetNeeds(const Needs& n) {
        Store().setFtue_needs_introAndFirstMissionLaunch(n.intro);
        Store().setFtue_needs_enterFirstCombat(n.combat);
        Store().setFtue_needs_enterFirstTools(n.tools);
        Store().setFtue_needs_enterFirstSupplies(n.supplies);
        Store().setFtue_needs_enterFirstTroops(n.troops);
        Store().setFtue_needs_goodLuck(n.goodLuck);
    }

    // Whether a touch at the point would land on the tutorial's layer.
    bool TutorialTakes(Vec2 point) const {
        for (Node* n = engine->input().HitTest(point); n; n = n->parent())
            if (n->name() == "TutorialLayer") return true;
        return false;
    }
    bool TutorialTakesAnything() const {
        for (float y = 20; y < 1280; y += 80)
            for (float x = 20; x < 720; x += 80)
                if (TutorialTakes({x, y})) return true;
        return false;
    }
    // The control the shown overlay's cut-out opens on (the last of several: a start button
    // that comes after the replicators), or null.
    Node* CutoutTarget() {
        FTUEOverlay* o = Tutorial().activeFTUEOverlay();
        auto* c = o ? o->node()->GetComponent<FTUEOverlayCutout>() : nullptr;
        if (!c || !c->holeOpen()) return nullptr;
        auto all = c->found();
        return all.empty() ? nullptr : all.back();
    }
    static Vec2 Centre(const Node* n) {
        RectF b = n->ScreenBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    void TapAt(Vec2 p, double thenSeconds = 0.4) {
        engine->input().Tap(p);
        Advance(thenSeconds);
    }
};

} // namespace korvane::testing
