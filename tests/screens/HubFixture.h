#pragma once
// The real hub on a headless engine: the managers as the game makes them (over a fresh save in
// a scratch directory and the shipped content), the launch's managers (the calendar and the background manager among them), and
// the main application scene with stand-ins for the screens the hub opens, each writing down
// the record it was pushed with. Sounds are recorded by group name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/AudioPackageComponent.h"
#include "content/CardDB.h"
#include "content/JSON_Loader.h"
#include "content/MissionDB.h"
#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/Paths.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "rules/CalendarManager.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/ReplicatorDB.h"
#include "screens/MainApplicationScene.h"
#include "shell/KorvaneGameManager.h"
#include "shell/LaunchFlowManager.h"
#include "shell/launch/LaunchScenes.h"
#include "shell/BackgroundManager.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/tabs/GameTab.h"
#include "ui/tabs/GameTabManager.h"
#include "ui/UiFixture.h"
#include "support/TestFiles.h"

namespace korvane::testing {

// Remembers every sound group played (clip files are named after their groups).
class RecordingAudioBackend final : public AudioBackend {
public:
    explicit RecordingAudioBackend(std::vector<std::string>* played) : _played(played) {}
    std::string Name() const override { return "recording"; }
    ClipId LoadClip(const std::string& path, std::string&) override {
        _clips.push_back(std::filesystem::path(path).stem().string());
        return ClipId(_clips.size() - 1);
    }
    double ClipLengthSeconds(ClipId) const override { return 0.1; }
    VoiceId Play(ClipId clip, float, bool) override {
        if (clip >= 0 && size_t(clip) < _clips.size()) _played->push_back(_clips[size_t(clip)]);
        return ++_next;
    }
    bool IsPlaying(VoiceId) const override { return false; }
    void SetVolume(VoiceId, float) override {}
    void FadeOut(VoiceId, double) override {}
    void Update(double) override {}

private:
    std::vector<std::string>* _played;
    std::vector<std::string> _clips;
    VoiceId _next = 0;
};

class HubFixture : public ::testing::Test {
protected:
    // Screens the hub opens; stand-ins until they are written.
    inline static const std::vector<eModals> kStandIns = {eModals::eUpdate_ForcedOrOptional,
                                                          eModals::eDaily_Top,
                                                          eModals::eMission_Debrief,
                                                          eModals::eMissionCombat,
                                                          eModals::eNewMission_Details,
                                                          eModals::eTroop_Closeup,
                                                          eModals::eSettings_Top,
                                                          eModals::eSupplies_Summary,
                                                          eModals::eTroops_Summary,
                                                          eModals::eReplicator_Status,
                                                          eModals::eDebug_Top,
                                                          eModals::eNewMission_Launch};

    // Local time = UTC here; the day starts at noon.
    DateTime startTime = DateTime::FromCivil(2026, 3, 7, 12, 0, 0);
    std::unique_ptr<ScopedManualClock> clock;
    std::string dataDir;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> played;
    std::vector<std::string> journal;
    std::map<eModals, RecordingBody*> screens;
    // Headless by default; the gallery renders offscreen.
    Engine::Config engineConfig;

    void SetUp() override {
        clock = std::make_unique<ScopedManualClock>(startTime);
        dataDir =
            (std::filesystem::temp_directory_path() / ("korvane-hub-" + std::to_string(::getpid()) + "-" +
                                                       test_files::CurrentTestLeaf()))
                .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Paths::SetPersistentDataDir(dataDir);
        GlobalSettings::ResetToShipping();
        // The hub's own tests play a camp past its tutorial (the tutorial's are in tests/tutorial).
        GlobalSettings::BYPASS_FTUE = true;
        // A new game each time: the catalogues and the replicators are set up afresh.
        JSON_Loader::ResetAllCatalogues();
        ReplicatorDB::ResetForTests();
        AudioPackageComponent::SetBackendFactory([this] { return std::make_unique<RecordingAudioBackend>(&played); });
        StartEngine();
    }

    // The engine and the managers over the data directory (the save there, if any, loads).
    void StartEngine() {
        engine = std::make_unique<Engine>(engineConfig);
        LaunchScenes::StartManagers(*engine);
        // The first grant is made once the save has loaded: a test starts from the camp it gives.
        ASSERT_TRUE(engine->RunUntil([] { return KorvaneGameManager::InstanceIsReady(); }, 600));
    }

    void TearDown() override {
        engine.reset();
        AudioPackageComponent::SetBackendFactory(nullptr);
        Paths::SetPersistentDataDir("");
        GlobalSettings::ResetToShipping();
        std::filesystem::remove_all(dataDir);
        clock.reset();
    }

    UserData& store() { return *UserDataManager::UserDataInstance(); }

    // Opens the hub and lets its first frames run (the initial tab shows after two).
    void OpenHub() { OpenHubWith(kStandIns); }
    // The same, with stand-ins for just these screens (the others are the game's own).
    void OpenHubWith(const std::vector<eModals>& standIns) {
        MainApplicationScene::Register(engine->scenes(), [this, standIns](Node* layer, std::vector<Modal*>& frames) {
            for (eModals m : standIns) {
                ModalScreenParts parts = Kit::ModalScreen(layer, m, "stand-in");
                auto* body = parts.root->AddComponent<RecordingBody>();
                body->journal = &journal;
                body->name = EnumNameString(m);
                screens[m] = body;
                frames.push_back(parts.frame);
            }
        });
        ASSERT_TRUE(engine->scenes().LoadScene(MainApplicationScene::kSceneName));
        if (auto* launch = LaunchFlowManager::Instance()) launch->StartedWithoutTheLaunch();
        Frames(10);
    }

    void Frames(int n, double dt = 1.0 / 60.0) { engine->RunFrames(n, dt); }
    void Advance(double seconds) { Frames(int(seconds * 60.0 + 0.5)); }

    GameTabManager* hub() const { return GameTabManager::Instance(); }
    ModalManager* modals() const { return ModalManager::Instance(); }
    eModals top() const {
        Modal* m = modals() ? modals()->topModal() : nullptr;
        return m ? m->myModalName() : eModals::eNONE;
    }
    // The record the screen was last pushed with, as a game record.
    template <class T>
    std::shared_ptr<T> RecordOf(eModals m) const {
        auto it = screens.find(m);
        if (it == screens.end() || it->second->dataSeenOnRefresh.empty()) return nullptr;
        auto ref = std::dynamic_pointer_cast<ModalRecordRef<T>>(it->second->dataSeenOnRefresh.back());
        return ref ? ref->record : nullptr;
    }

    // Every active node of that name, as a player would read them: top to bottom, then left
    // to right (the script driver's order).
    std::vector<Node*> Controls(const std::string& name) const {
        std::vector<Node*> out;
        std::function<void(Node*)> walk = [&](Node* n) {
            if (!n->activeInHierarchy() || n->pendingDestroy()) return;
            if (n->name() == name) out.push_back(n);
            for (auto& c : n->children()) walk(c.get());
        };
        for (Node* r : engine->Roots()) walk(r);
        std::stable_sort(out.begin(), out.end(), [](Node* a, Node* b) {
            RectF ra = a->ScreenBounds(), rb = b->ScreenBounds();
            if (std::abs(ra.y - rb.y) > 1.0f) return ra.y < rb.y;
            return ra.x < rb.x;
        });
        return out;
    }
    Node* Control(const std::string& name, size_t index = 0) const {
        auto all = Controls(name);
        return index < all.size() ? all[index] : nullptr;
    }
    // Taps the control where a player would, and lets the frame run.
    bool Tap(const std::string& name, size_t index = 0) {
        Node* n = Control(name, index);
        if (!n) return false;
        engine->input().TapNode(n);
        Frames(1);
        return true;
    }
    // A tab button, then the time its fades take.
    void ShowTab(const std::string& button) {
        ASSERT_TRUE(Tap(button)) << button;
        Advance(0.6);
    }

    std::string TextOf(const std::string& name, size_t index = 0) const {
        Node* n = Control(name, index);
        Label* l = n ? n->GetComponent<Label>() : nullptr;
        return l ? l->text() : "<no label " + name + ">";
    }
    size_t Count(const std::vector<std::string>& list, const std::string& what) const {
        return size_t(std::count(list.begin(), list.end(), what));
    }

    // New troops of a catalogue card among the player's alive cards.
    std::vector<std::shared_ptr<InstanceCard>> GiveTroops(const std::string& baseKey, int n, int rank = -1) {
        std::vector<std::shared_ptr<InstanceCard>> out;
        for (int i = 0; i < n; ++i) {
            auto card = CardDB::GetBaseCard(baseKey)->CreateInstanceCard(rank);
            CardDB::AddToMyCards_alive(card);
            out.push_back(card);
        }
        return out;
    }

    // An offer of the catalogue mission, staffed with free troops (more are recruited when
    // the camp lacks them) and launched.
    std::shared_ptr<InstanceMission> LaunchMission(const std::string& key) {
        auto mission = MissionDB::FakeCreateAPossibleOfferedMission(key);
        if (!mission) return nullptr;
        auto free = CardDB::GetAvailableTroops();
        while (int(free.size()) < mission->requiredTroopsOnMission()) {
            GiveTroops("troop_support_medic", 1);
            free = CardDB::GetAvailableTroops();
        }
        for (int i = 0; i < mission->requiredTroopsOnMission(); ++i) mission->AssignTroopToMission(free[size_t(i)]);
        store().setThePlayer_supplies(store().thePlayer_supplies() + mission->requiredSupplies());
        MissionDB::AcceptMission(mission);
        return mission;
    }
};

} // namespace korvane::testing
