// The game's start as a player meets it: the logos, the story card, the name entry and the
// hub, for a new and a returning player, the return from the background, a window closed
// during the launch, and a save that could not be read.
#include <SDL_keycode.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "audio/PlaylistPlayer.h"
#include "content/CardDB.h"
#include "platform/Button.h"
#include "platform/InputField.h"
#include "platform/Label.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "rules/CalendarManager.h"
#include "rules/DaysPlayed.h"
#include "screens/MainApplicationScene.h"
#include "shell/BackgroundManager.h"
#include "shell/KorvaneGameManager.h"
#include "shell/launch/LogoSplashHandler.h"
#include "shell/launch/LumenhallLogoSplashHandler.h"
#include "shell/launch/QuarrowLogoSplashHandler.h"
#include "state/Player.h"
#include "shell/LaunchFixture.h"
#include "state/RecordKinds.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"

using namespace korvane;
using namespace korvane::testing;
namespace fs = std::filesystem;

namespace {

// Opens in binary so that the bytes come back as stored, with no newline translation. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lookups go through the engine at each call and keep no pointers, because scenes come and go
// during a launch and some tests drop the engine and start another. Key and Type hand over their
// input and then run one frame, so a check written right after them sees the effect.
class Launch : public LaunchFixture {
protected:
    // Null when the node is missing or carries no Button. The tests use the result without
    // checking it, so they have to reach the name entry first.
    Button* Accept() const {
        Node* n = engine->Find(kAccept);
        return n ? n->GetComponent<Button>() : nullptr;
    }
    InputField* Field() const {
        Node* n = engine->Find(kNameField);
        return n ? n->GetComponent<InputField>() : nullptr;
    }
    void Key(int key) {
        engine->input().Key(key);
        engine->Frame(1.0 / 60.0);
    }
    void Type(const std::string& text) {
        engine->input().Text(text);
        engine->Frame(1.0 / 60.0);
    }
    // Reads the user data of the running game, not the file, so a name shows here as soon as it is
    // confirmed. What is on disk needs a second UserDataManager on the same directory, as at the
    // end of the first test.
    std::string StoredName() const { return UserDataManager::UserDataInstance()->thePlayer_playername(); }
};

} // namespace

// One observer runs at every poll of the launch. It lists the stages in the order they first
// appear and sets a flag for each combination that must not happen; the list and the flags are
// then judged together once the hub is up.
TEST_F(Launch, ANewPlayerSeesEveryStageInOrderAndNamesTheCamp) {
    StartGame();
    ASSERT_NE(LaunchFlowManager::Instance(), nullptr);
    std::vector<std::string> seen;
    // Only the first sighting counts, so a stage that stays true for hundreds of frames adds one
    // entry. Stages that first turn true in the same poll are listed in the order of the note
    // calls below, so those calls have to stay in the order the test expects.
    auto note = [&](const char* what, bool now) {
        if (now && std::find(seen.begin(), seen.end(), what) == seen.end()) seen.push_back(what);
    };
    // These flags are set and never cleared, since a forbidden state may last a single frame and
    // would be gone by the time of the checks.
    bool quarrowSeen = false, quarrowLeftBeforeTheLoad = false, relaunchAllowedDuringLaunch = false;
    bool nameEntryBeforeSplashEnded = false, hubBeforeNameEntryEnded = false, bridgeShownWithALogo = false;
    // Returns false every time, so that it can stand in front of || in a RunUntil condition: the
    // observation runs at each poll and the other operand alone decides when to stop.
    auto observe = [&] {
        auto* quarrow = QuarrowLogoSplashHandler::Instance();
        auto* lumenhall = LumenhallLogoSplashHandler::Instance();
        auto* ostrel = LogoSplashHandler::Instance();
        auto* splash = KorvaneLaunchSplashHandler::Instance();
        auto* entry = NameEntry();
        note("developer logo", quarrow && quarrow->atFullDisplay);
        note("save loaded", UserDataManager::FinishedInitialLoad());
        note("game manager ready", KorvaneGameManager::InstanceIsReady());
        note("licensor logo", lumenhall && lumenhall->atFullDisplay);
        note("publisher logo", ostrel && ostrel->presentationActive());
        note("story card", splash && splash->allowSkipTap);
        note("name entry", entry != nullptr);
        note("hub", engine->scenes().IsLoaded(MainApplicationScene::kSceneName));
        // Instance() is null both before the logo exists and after it has left. Remembering that
        // it was seen tells the two apart, so the next line reacts only to a logo that has gone.
        quarrowSeen = quarrowSeen || quarrow;
        if (quarrowSeen && !quarrow && !UserDataManager::FinishedInitialLoad()) quarrowLeftBeforeTheLoad = true;
        auto* launch = LaunchFlowManager::Instance();
        if (launch && launch->launchRunning() && launch->RelaunchAllowed()) relaunchAllowedDuringLaunch = true;
        // The scene may be loading in the background while the splash is still up; what must not
        // happen is that it counts as loaded before the splash has gone.
        if (splash && engine->scenes().IsLoaded(LaunchScenes::kFirstPlayNameEntry)) nameEntryBeforeSplashEnded = true;
        // An entry object that has finished presenting may still exist when the hub arrives, so
        // its presence alone is no violation; it must also be active.
        if (entry && entry->presentationActive() && engine->scenes().IsLoaded(MainApplicationScene::kSceneName))
            hubBeforeNameEntryEnded = true;
        // The bridge node may stay in the scene switched off, so it counts only while it is active
        // and the logo is at full display.
        Node* bridge = engine->Find("SplashBridge");
        if (bridge && bridge->activeSelf() && quarrow && quarrow->atFullDisplay) bridgeShownWithALogo = true;
        return false;
    };
    // The result is not checked here; if time runs out without a splash, the assertion on the
    // instance stops the test before the pointer is used.
    RunUntil([&] { return observe() || (KorvaneLaunchSplashHandler::Instance() &&
                                        KorvaneLaunchSplashHandler::Instance()->allowSkipTap); });
    ASSERT_NE(KorvaneLaunchSplashHandler::Instance(), nullptr);

    // The story card waits for the tap however long it takes.
    RunUntil([&] { return observe(); }, 30.0);
    EXPECT_TRUE(driver->CanTap(kStoryTap)) << "still waiting on the story card";
    ASSERT_TRUE(driver->Tap(kStoryTap));
    RunUntil([&] { return observe() || NameEntryPanelShown(); });
    ASSERT_TRUE(NameEntryPanelShown());

    // No stored name: no skip, and no accepting until something is typed.
    EXPECT_FALSE(NameEntry()->allowSkip());
    EXPECT_FALSE(SkipShown());
    EXPECT_FALSE(Accept()->IsInteractable());
    // No tap on the field comes before the typing below, so without this focus the keys would go
    // nowhere.
    EXPECT_EQ(engine->input().focused(), Field()) << "the keyboard goes to the field at once";
    Type("A");
    EXPECT_TRUE(Accept()->IsInteractable());
    Key(SDLK_BACKSPACE);
    EXPECT_FALSE(Accept()->IsInteractable()) << "deleting the whole name turns the button off again";
    // The blanks count as typed text and stay in the field. They are dropped only from the copy
    // that is stored, which is why the field and the stored name differ after Return.
    Type("  Ada Lovelace  ");
    EXPECT_EQ(Field()->text(), "  Ada Lovelace  ");
    EXPECT_EQ(StoredName(), "") << "nothing is stored before the name is confirmed";
    Key(SDLK_RETURN);
    EXPECT_EQ(StoredName(), "Ada Lovelace") << "Return confirms, and the blanks at the ends go";
    // The keyboard may still deliver text while the closing animation plays; it must reach neither
    // the field nor the stored name.
    Type("x");
    EXPECT_EQ(StoredName(), "Ada Lovelace") << "typing after confirming changes nothing";
    EXPECT_EQ(Field()->text(), "  Ada Lovelace  ");

    // The result of observe is dropped here: the poll ends when the launch has finished and the
    // hub is loaded, and both are needed.
    RunUntil([&] { observe(); return LaunchFinished() && engine->scenes().IsLoaded(MainApplicationScene::kSceneName); });
    observe();
    EXPECT_FALSE(SkipShown()) << "no skip at any point for a new player";
    // Comparing the whole list checks order and completeness at once: a stage that never showed
    // shortens it, and one that came early changes its order.
    EXPECT_EQ(seen, (std::vector<std::string>{"developer logo", "save loaded", "game manager ready", "licensor logo",
                                              "publisher logo", "story card", "name entry", "hub"}));
    EXPECT_FALSE(quarrowLeftBeforeTheLoad) << "the developer's logo waits for the save";
    EXPECT_FALSE(relaunchAllowedDuringLaunch);
    EXPECT_FALSE(nameEntryBeforeSplashEnded) << "the name entry's activation is held";
    EXPECT_FALSE(hubBeforeNameEntryEnded) << "the main application's activation is held";
    EXPECT_FALSE(bridgeShownWithALogo) << "the splash bridge goes once the first logo presents";

    // In the hub: the music, the daily tracking, relaunches allowed again, the first grant.
    EXPECT_TRUE(LaunchFlowManager::Instance()->RelaunchAllowed());
    ASSERT_NE(PlaylistPlayer::Instance(), nullptr);
    EXPECT_EQ(PlaylistPlayer::Instance()->CurrentPlaylistName(), LaunchFlowManager::kMainMusic);
    ASSERT_NE(CalendarManager::Instance(), nullptr);
    EXPECT_TRUE(CalendarManager::Instance()->trackingBegun());
    EXPECT_FALSE(CalendarManager::Instance()->pendingDailyPlayReward()) << "a new player's first day is credited";
    EXPECT_TRUE(Player::Current().grantedInitialPack());
    EXPECT_GE(CardDB::MyCardsByType_alive_Count(CardType::Troop), 1);
    EXPECT_EQ(engine->Find("NameEntry"), nullptr) << "the main application replaced the launch's scenes";
    EXPECT_NE(engine->Find("Managers/UserDataManager"), nullptr) << "the managers live under the persistent root";
    EXPECT_NE(engine->Find("Managers/KorvaneGameManager"), nullptr);
    EXPECT_NE(engine->Find("Managers/CalendarManager"), nullptr);

    // The name is in the save on disk once it has been written.
    engine->NotifyApplicationQuit();
    driver.reset();
    engine.reset();
    UserDataManager reread(dataDir);
    reread.LoadLocalSave();
    EXPECT_EQ(reread.theUserData().thePlayer_playername(), "Ada Lovelace");
}

// A stored name opens the skip and fills the field, but a skip only cuts an animation short. The
// accept button is still the one way from the entry panel to the end of the launch.
TEST_F(Launch, AReturningPlayerFindsTheNameFilledInMaySkipButStillConfirms) {
    // Written before StartGame, so that the launch finds it when it loads the save.
    StoreSave([](UserData& s) { s.setThePlayer_playername("Ada"); });
    StartGame();
    RunPastTheStoryCard();
    EXPECT_TRUE(NameEntry()->allowSkip());
    EXPECT_EQ(Field()->text(), "Ada");
    // Reads the plain `interactable` field where other checks call IsInteractable(), since the
    // panel itself is not up until the first animation has ended or been skipped.
    EXPECT_TRUE(Accept()->interactable) << "the stored name can be accepted at once";
    ASSERT_TRUE(RunUntil([this] { return driver->CanTap(kSkip); }, 1.0)) << "the skip shows during the first animation";
    ASSERT_TRUE(driver->Tap(kSkip));
    EXPECT_TRUE(NameEntryPanelShown()) << "skipping leads straight to the entry panel";
    EXPECT_FALSE(engine->Find("NameEntry/Animations/InAnimation")->activeSelf());
    EXPECT_FALSE(SkipShown());

    // Nothing moves on without the confirmation.
    Advance(20.0);
    EXPECT_TRUE(NameEntryPanelShown());
    EXPECT_TRUE(NameEntry()->presentationActive());
    ASSERT_TRUE(driver->Tap(kAccept));
    ASSERT_TRUE(RunUntil([this] { return driver->CanTap(kSkip); }, 2.0)) << "the second animation may be skipped too";
    EXPECT_TRUE(engine->Find("NameEntry/Animations/OutAnimation")->activeSelf());
    ASSERT_TRUE(driver->Tap(kSkip));
    EXPECT_FALSE(engine->Find("NameEntry/Animations/OutAnimation")->activeSelf()) << "hidden at once";
    EXPECT_TRUE(RunUntil([this] { return LaunchFinished(); }, 2.0)) << "and the sequence ends";
    // The field was accepted unchanged, so the name must come out as it was stored.
    EXPECT_EQ(StoredName(), "Ada");
}

// Works through the field first, for the length limit and for blanks, and then calls
// NameForStoring directly for input that is awkward to type, such as a tab or a line break.
TEST_F(Launch, TheNameFieldKeepsToItsLimitAndAcceptsOnlyAName) {
    StartGame();
    RunToTheEntryPanel();
    // 32 characters arrive in one piece. The text is cut at the limit and not refused: the first
    // 24, a to x, stay and the last 8, y, z and A to F, are dropped.
    Type("abcdefghijklmnopqrstuvwxyzABCDEF");
    EXPECT_EQ(Field()->text(), "abcdefghijklmnopqrstuvwx") << "24 characters at most";
    while (!Field()->text().empty()) Key(SDLK_BACKSPACE);
    Type("    ");
    EXPECT_FALSE(Accept()->IsInteractable()) << "blanks alone are no name";
    Key(SDLK_RETURN);
    EXPECT_TRUE(NameEntry()->waitingOnUserButton()) << "Return does nothing while the button is off";
    EXPECT_EQ(StoredName(), "");
    // Return ended the edit; a tap on the field takes the keyboard back.
    ASSERT_TRUE(driver->Type(kNameField, "Zoë"));
    EXPECT_TRUE(Accept()->IsInteractable());
    AcceptAndRunToTheHub();
    EXPECT_EQ(StoredName(), "Zoë");

    // Blanks, tabs and line breaks go from both ends only: the two blanks inside "A  B" stay. Text
    // made of blanks alone comes out empty, the same as no text.
    struct Case {
        std::string typed, stored;
    } cases[] = {{"Ada", "Ada"}, {"  Ada  ", "Ada"}, {"\tAda Lovelace\n", "Ada Lovelace"},
                 {"A  B", "A  B"}, {"   ", ""}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(FirstPlayNameSequenceHandler::NameForStoring(c.typed), c.stored) << c.typed;
}

// The absence is made by moving the clock between the pause and the return, so days pass without
// running frames. The first absence falls within the launch, the others come after it.
TEST_F(Launch, AReturnFromTheBackgroundRelaunchesOnlyAfterMoreThanADayAndNeverDuringTheLaunch) {
    // Set before the game starts, so that the launch runs through to its end without taps or
    // typing.
    GlobalSettings::BYPASS_LICENSE_SPLASH = true;
    StartGame();
    ASSERT_TRUE(RunUntil([] { return BackgroundManager::Instance() != nullptr; }));
    auto* background = BackgroundManager::Instance();
    auto* launch = LaunchFlowManager::Instance();
    ASSERT_TRUE(launch->launchRunning());
    int backCalls = 0;
    Node* listener = engine->CreateNode("Listener");
    engine->DontDestroyOnLoad(listener);  // kept when the main application replaces the launch
    background->OnBackFromBackground.Add(listener, [&] { ++backCalls; });
    engine->NotifyApplicationPause(true);
    // Three days are far beyond the limit of a day, so only the lockout can be what keeps the
    // relaunch count at zero. The listeners are not told of the return either.
    clock->Advance(TimeSpan::FromDays(3));
    engine->NotifyApplicationPause(false);
    EXPECT_EQ(launch->relaunchCount(), 0) << "the launch holds its lockout";
    EXPECT_EQ(backCalls, 0);

    ASSERT_TRUE(RunUntil([this] { return LaunchFinished(); }));
    Advance(1.0);
    // The three days away left a new day open. Crediting it makes the pending flag false, so that
    // a true flag in the loop can only come from that case's own absence.
    CalendarManager::Instance()->CreditPlayForDay(CalendarManager::LocalDateNow());
    // The two absences lie just on either side of 24 hours. A return does one of two things: a
    // short one calls the listeners, a long one relaunches and does not call them. Both cross a
    // local midnight, unless the pause began in the first minute of the day.
    struct Case {
        const char* what;
        TimeSpan away;
        int relaunches, backCalls;
    } cases[] = {
        {"23 h 59 min", TimeSpan::FromHours(23) + TimeSpan::FromMinutes(59), 0, 1},
        {"24 h 1 s", TimeSpan::FromHours(24) + TimeSpan::FromSeconds(1), 1, 0},
    };
    for (const auto& c : cases) {
        // The count runs on across the cases, so each compares the difference and not the total.
        const int before = launch->relaunchCount();
        backCalls = 0;
        engine->NotifyApplicationPause(true);
        engine->Frame(1.0 / 60.0);
        clock->Advance(c.away);
        engine->NotifyApplicationPause(false);
        engine->Frame(1.0 / 60.0);
        EXPECT_EQ(launch->relaunchCount() - before, c.relaunches) << c.what;
        EXPECT_EQ(backCalls, c.backCalls) << c.what;
        // Either way a new local day has come while away: the daily screen is due again.
        EXPECT_TRUE(CalendarManager::Instance()->pendingDailyPlayReward()) << c.what;
        // Credits the new day, so that the next case starts with nothing pending.
        CalendarManager::Instance()->CreditPlayForDay(CalendarManager::LocalDateNow());
    }
}

// Three launches in one process: the first is closed before the save is loaded, the second at the
// name entry, and the third shows what the second left on disk.
TEST_F(Launch, ClosingTheWindowDuringTheLaunchLosesNothing) {
    // Before the save has loaded: the save on disk is left exactly as it was.
    StoreSave([](UserData& s) {
        s.setThePlayer_playername("Ada");
        s.setThePlayer_supplies(42);
    });
    const fs::path save = fs::path(dataDir) / UserDataManager::kSecureFileLeaf;
    const std::string before = ReadWhole(save);
    StartGame();
    // The developer's logo appears before the load has finished, so this is the moment to quit.
    // The check that follows guards that premise: after the load, a quit may well write the file.
    ASSERT_TRUE(RunUntil([] { return QuarrowLogoSplashHandler::Instance() != nullptr; }));
    EXPECT_FALSE(UserDataManager::FinishedInitialLoad());
    // The stored values have not been read yet, so a write now would put unloaded data over the
    // name and the 42 supplies.
    engine->NotifyApplicationQuit();
    driver.reset();
    engine.reset();
    EXPECT_EQ(ReadWhole(save), before);

    // During the name entry: what was played is saved; the name typed but not confirmed is not.
    fs::remove(save);
    // The flag lasts as long as the process, and a first scene that finds it set does not launch
    // again. It has to be cleared before each further start within a test.
    AppLaunch::launched = false;
    StartGame();
    RunToTheEntryPanel();
    Type("Half a name");
    // Counted while the game still runs, to be compared with the count in the next run.
    const int troops = CardDB::MyCardsByType_alive_Count(CardType::Troop);
    engine->NotifyApplicationQuit();
    driver.reset();
    engine.reset();
    ASSERT_TRUE(fs::exists(save));

    AppLaunch::launched = false;
    StartGame();
    RunPastTheStoryCard();
    // The skip is offered only with a stored name, so this shows that the half-typed one was not
    // saved.
    EXPECT_FALSE(NameEntry()->allowSkip()) << "still a new player";
    EXPECT_TRUE(Player::Current().grantedInitialPack());
    // A second grant would raise the count above the one noted before the quit.
    EXPECT_EQ(CardDB::MyCardsByType_alive_Count(CardType::Troop), troops) << "the first pack is granted once";
}

namespace {
// Null both while there is no modal manager and while no modal is open, so it can be polled from
// the first frame of a launch.
const Modal* TopScreen() {
    auto* modals = ModalManager::Instance();
    return modals ? modals->topModal() : nullptr;
}
// A missing node or label gives a marker with the path in it, so a wrong path shows up in the
// failed comparison and does not crash the test.
std::string Text(Engine& engine, const std::string& path) {
    Node* n = engine.Find(path);
    Label* l = n ? n->GetComponent<Label>() : nullptr;
    return l ? l->text() : std::string("<missing " + path + ">");
}
} // namespace

// Each case runs the game twice on the same directory: once on the bad file, where the message
// must appear, and once on the save the first run wrote, where it must not.
TEST_F(Launch, ASaveThatCouldNotBeReadIsToldOnceAfterTheLaunch) {
    // The two cases use different files. The first holds nothing that can be read. The second has
    // one entry that reads, 77 supplies, and one whose day list mixes the number 1 with the text
    // "x", so only a part of it is lost.
    struct Case {
        const char* what;
        const char* leaf;
        std::string content;
        std::string title;
    } cases[] = {
        {"damaged", UserDataManager::kSecureFileLeaf, "this is not a save", "Save could not be read"},
        {"incomplete", UserDataManager::kUnsecureFileLeaf,
         std::string("key_player_Supplies ::: 77 ::: System.Int64 ;;; key_player_DaysPlayed ::: {\"daysList\":[1,\"x\"]} ::: ") +
             RecordKinds::kDaysPlayedTypeName,
         "Part of the save was lost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the directory, so that neither the save nor the kept copy of the previous case
        // is found by this one.
        for (const auto& entry : fs::directory_iterator(dataDir)) fs::remove_all(entry.path());
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before the game starts.
        std::ofstream(fs::path(dataDir) / c.leaf, std::ios::binary) << c.content;
        GlobalSettings::BYPASS_LICENSE_SPLASH = true;
        AppLaunch::launched = false;
        StartGame();
        ASSERT_TRUE(RunUntil([] { return TopScreen() != nullptr; }, 20.0));
        auto* userData = UserDataManager::Instance();
        // A damaged file is kept aside and an incomplete one is copied, each with a path of its
        // own. Whichever is filled in is the one the message has to name.
        const std::string kept = !userData->damagedSaveKeptAside().empty() ? userData->damagedSaveKeptAside()
                                                                           : userData->incompleteSaveCopy();
        ASSERT_FALSE(kept.empty());
        EXPECT_TRUE(fs::exists(kept));
        EXPECT_TRUE(LaunchFinished()) << "told after the launch";
        EXPECT_EQ(const_cast<Modal*>(TopScreen())->myModalName(), eModals::eGenericMessage);
        EXPECT_EQ(Text(*engine, "ModalLayer/eGenericMessage/Panel/HeaderArea/Header"), c.title);
        const std::string message = Text(*engine, "ModalLayer/eGenericMessage/Panel/Body/Message");
        // The file name and its folder are looked for separately, so the message may place them
        // apart or on different lines.
        EXPECT_NE(message.find(fs::path(kept).filename().string()), std::string::npos) << message;
        EXPECT_NE(message.find(fs::path(kept).parent_path().string()), std::string::npos) << message;

        // The screen may be on top before its button can be tapped, hence the short wait.
        ASSERT_TRUE(RunUntil([this] { return driver->CanTap("ModalLayer/eGenericMessage/Panel/Body/SelectExit"); }, 2.0));
        ASSERT_TRUE(driver->Tap("ModalLayer/eGenericMessage/Panel/Body/SelectExit"));
        EXPECT_EQ(TopScreen(), nullptr);
        Advance(5.0);
        EXPECT_EQ(TopScreen(), nullptr) << "told once";
        // Quitting writes a good save in place of the bad one, and that is what the second run
        // reads.
        engine->NotifyApplicationQuit();
        driver.reset();
        engine.reset();

        // The next run reads the save it wrote and has nothing to tell.
        AppLaunch::launched = false;
        StartGame();
        ASSERT_TRUE(RunUntil([this] { return LaunchFinished(); }, 20.0));
        Advance(2.0);
        EXPECT_EQ(TopScreen(), nullptr);
        EXPECT_TRUE(fs::exists(kept)) << "the copy kept aside stays";
        // The game goes before the next case clears the directory it works in.
        driver.reset();
        engine.reset();
    }
}

// Nothing is tapped or typed. The name entry still leaves a name behind, the fixed bypass name, so
// the hub does not meet an empty one.
TEST_F(Launch, TheBypassSwitchReachesTheHubWithoutAnyInput) {
    GlobalSettings::BYPASS_LICENSE_SPLASH = true;
    StartGame();
    EXPECT_TRUE(RunUntil([this] { return LaunchFinished() && engine->scenes().IsLoaded(MainApplicationScene::kSceneName); },
                         3.0))
        << "a development run reaches the hub in moments";
    EXPECT_EQ(Player::Current().playername(), FirstPlayNameSequenceHandler::kBypassName);
}

TEST_F(Launch, TheHubsMusicPlaysWithTheStoredAudioSettings) {
    // Both settings are made before the launch, so the music has to start with them and not take
    // them over from a later change.
    AudioSettings::SetMixerVolume(0.2f);
    AudioSettings::SetMusicMuted(true);
    GlobalSettings::BYPASS_LICENSE_SPLASH = true;
    StartGame();
    ASSERT_TRUE(RunUntil([this] { return LaunchFinished(); }));
    Advance(0.1);
    auto* player = PlaylistPlayer::Instance();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->CurrentPlaylistName(), LaunchFlowManager::kMainMusic);
    ASSERT_NE(audio, nullptr);
    auto voice = audio->Voice(player->CurrentVoice());
    ASSERT_TRUE(voice.has_value());
    // Muted means that the voice exists and plays at zero volume, not that there is no voice.
    EXPECT_FLOAT_EQ(voice->volume, 0.0f) << "the stored mute holds";
    AudioSettings::SetMusicMuted(false);
    Advance(0.1);
    // The voice is asked for again, as the copy above dates from before the unmuting. The stored
    // 0.2 times 0.8 gives 0.16; a start from 0.5 would give 0.4.
    EXPECT_NEAR(audio->Voice(player->CurrentVoice())->volume, 0.2f * 0.8f, 1e-4) << "the stored volume, not 0.5";
}

TEST_F(Launch, ADayNotYetCreditedIsPendingRightAfterTheLaunchAndAfterEachMidnight) {
    // A player who last played yesterday.
    clock->SetUtcNow(DateTime::FromCivil(2026, 3, 6, 12, 0, 0));
    StoreSave([](UserData& s) {
        s.setThePlayer_playername("Ada");
        s.setThePlayer_daysPlayed(std::make_shared<DaysPlayed>());
    });
    clock->SetUtcNow(DateTime::FromCivil(2026, 3, 7, 12, 0, 0));
    GlobalSettings::BYPASS_LICENSE_SPLASH = true;
    StartGame();
    ASSERT_TRUE(RunUntil([this] { return LaunchFinished(); }));
    Advance(0.5);
    auto* calendar = CalendarManager::Instance();
    EXPECT_TRUE(calendar->pendingDailyPlayReward());
    calendar->CreditPlayForDay(CalendarManager::LocalDateNow());
    EXPECT_FALSE(calendar->pendingDailyPlayReward());

    // Twelve hours of play later it is the 8th, and ten seconds after midnight it is due.
    clock->Advance(TimeSpan::FromHours(12));
    Advance(1.0 / 60.0);
    EXPECT_FALSE(calendar->pendingDailyPlayReward()) << "not before ten seconds past midnight";
    Advance(10.0);
    EXPECT_TRUE(calendar->pendingDailyPlayReward());
}
