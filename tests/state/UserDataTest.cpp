/*
 * Checks a key-value store of player data: what counts as a change, what a read gives when nothing
 * is stored, how saved text is loaded and stamped with a version, and how backend answers are
 * merged in. Tests of the values alone build a bare store; those that look at save requests use
 * the store of a manager over a scratch directory. The dirty flag and a pending save request are
 * separate states, so a test settles whichever it measures just before the step in question.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FakeRecords.h"
#include "core/DeploymentSettings.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "core/Random.h"
#include "core/Utility_Platform.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "support/GameGlobals.h"

using namespace korvane;
using namespace korvane::test;

namespace {
class Store : public ::testing::Test {
protected:
    void SetUp() override { RegisterFakeKinds(); }
    // Being a member, this resets the game's statics before SetUp runs and again after TearDown,
    // and gtest makes a new fixture for each test. The generator starts from 11 each time.
    test_support::ScopedGameGlobals _globals{11};
};

// A manager over a fresh directory, so that the store's save requests have somewhere to go.
class StoreWithManager : public Store {
protected:
    void SetUp() override {
        // gtest calls only the most derived SetUp, so the base one has to be called by hand. It
        // runs first, before the manager loads anything.
        Store::SetUp();
        // The process id keeps test programs that run side by side out of each other's
        // directories.
        _dir = std::filesystem::temp_directory_path() /
               ("korvane-store-" + std::to_string(::getpid()) + "-" + Utility::GetNewUIDString());
        _manager = std::make_unique<UserDataManager>(_dir.string());
        _manager->LoadLocalSave();
    }
    void TearDown() override {
        // The manager goes before its directory does, so that it never outlives the place it saves
        // to.
        _manager.reset();
        std::filesystem::remove_all(_dir);
        Store::TearDown();
    }
    // The reference belongs to the manager, so it is good only between SetUp and TearDown.
    UserData& store() { return _manager->theUserData(); }
    std::filesystem::path _dir;
    std::unique_ptr<UserDataManager> _manager;
};
} // namespace

TEST_F(Store, ChangeTrackingCountsOnlyRealChanges) {
    UserData s;
    EXPECT_TRUE(s.SetLong("k", 5, true)) << "the first set of an absent key is a change";
    EXPECT_TRUE(s.userDataDirty());
    // DataSaved clears the dirty flag, so that the next check sees only what the next call did.
    s.DataSaved();
    EXPECT_FALSE(s.SetLong("k", 5, true)) << "an equal value is no change";
    EXPECT_FALSE(s.userDataDirty());
    EXPECT_FALSE(s.SetLong("k", 6, false)) << "without tracking nothing counts";
    EXPECT_FALSE(s.userDataDirty());
    EXPECT_EQ(s.GetLong("k"), 6) << "the value is stored all the same";
    // Presence counts as well as value: an empty text under an absent key is a change, and the
    // same text a second time is not.
    EXPECT_TRUE(s.SetString("t", "", true));
    s.DataSaved();
    EXPECT_FALSE(s.SetString("t", "", true));
    // The first call returns false because tracking is off, yet it stores the value. The second
    // returns false because an equal value is already there, and only the third one differs.
    EXPECT_FALSE(s.SetDateTime("d", DateTime(), false));
    EXPECT_FALSE(s.SetDateTime("d", DateTime(), true));
    EXPECT_TRUE(s.SetDateTime("d", DateTime::FromCivil(2026, 1, 1), true));
    s.DataSaved();

    auto list = std::make_shared<RecordList<FakeRecord>>();
    EXPECT_TRUE(s.SetRecord("list", list, true));
    s.DataSaved();
    EXPECT_FALSE(s.SetRecord("list", list, true)) << "the same collection object again is no change";
    // Collections are compared by object and not by content, so a change made inside a stored
    // collection goes unnoticed when the same pointer is set again.
    EXPECT_TRUE(s.SetRecord("list", std::make_shared<RecordList<FakeRecord>>(*list), true))
        << "another object with equal content is a change";
    s.DataSaved();
    s.SetUserDataDirty();
    EXPECT_TRUE(s.userDataDirty());

    s.DataSaved();
    // The type is spelled out because a bare nullptr gives the compiler nothing to deduce it from.
    EXPECT_TRUE(s.SetRecord<RecordList<FakeRecord>>("list", nullptr, true)) << "storing no object removes the value";
    EXPECT_FALSE(s.DataExists("list"));
    EXPECT_TRUE(s.userDataDirty());
    EXPECT_FALSE(s.SetRecord<RecordList<FakeRecord>>("list", nullptr, true)) << "nothing left to remove";
    EXPECT_TRUE(s.Remove("k", true));
    EXPECT_EQ(s.GetString("t", "?"), "") << "the other keys are still found after a removal";
    EXPECT_EQ(s.GetDateTime("d").ticks, DateTime::FromCivil(2026, 1, 1).ticks);
    // Keys come in the order in which they were first stored: k, t, d and list went in, list and k
    // were removed, and t and d remain.
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"t", "d"}));
}

TEST_F(Store, DefaultsOfAnEmptyStore) {
    UserData s;
    EXPECT_EQ(s.thePlayer_supplies(), 10);
    EXPECT_EQ(s.thePlayer_emergencygrantedsupplies(), 0);
    EXPECT_EQ(s.thePlayer_playername(), "");
    EXPECT_FALSE(s.thePlayer_grantedInitialPack());
    EXPECT_EQ(s.highestClientVersion(), "0.0.1");
    EXPECT_EQ(s.minAllowedClientVersion(), "0.0.1");
    EXPECT_EQ(s.privacyPolicyURL(), DeploymentSettings::PrivacyPolicyUrl());
    EXPECT_EQ(s.faqURL(), DeploymentSettings::FaqUrl());
    EXPECT_EQ(s.local_upgradeLastOffered().ticks, 0);
    EXPECT_FALSE(s.DataExists(UserData::kPLAYER_Supplies_Key)) << "reading a default stores nothing";
    EXPECT_FALSE(s.userDataDirty());
}

TEST_F(Store, ReadingAKeyAsAnotherKindGivesTheDefault) {
    UserData s;
    s.SetString(UserData::kPLAYER_Supplies_Key, "lots", true);
    // The capture starts after the text is stored, so the warning it finds comes from the read
    // that wanted a number.
    LogCapture log;
    EXPECT_EQ(s.thePlayer_supplies(), 10);
    EXPECT_TRUE(log.HasWarningContaining(UserData::kPLAYER_Supplies_Key));
    EXPECT_EQ(s.GetRecord<RecordList<FakeRecord>>(UserData::kPLAYER_Supplies_Key), nullptr);
}

TEST_F(Store, IdentityTextsAreMadeOnceAndKept) {
    UserData s;
    // Unlike the plain defaults, this read makes a value and stores it, which is why the store is
    // dirty below although the test sets nothing.
    std::string backend = s.local_BackendIdentityKey();
    std::string analytics = s.local_AnalyticsIdentityKey();
    EXPECT_EQ(backend.size(), 36u);
    EXPECT_TRUE(Guid::Parse(backend).has_value());
    EXPECT_NE(backend, analytics);
    EXPECT_TRUE(s.userDataDirty());
    EXPECT_EQ(s.local_BackendIdentityKey(), backend);
    // The identity has to survive a save and a load; one made anew in the second store would
    // differ.
    UserData back;
    ASSERT_TRUE(back.Deserialize(s.Serialize()));
    EXPECT_EQ(back.local_BackendIdentityKey(), backend);
}

TEST_F(Store, TutorialFlagDefaultsFollowTheSwitches) {
    struct Case {
        bool bypassAll, intro, combat, tools;
        bool wantIntro, wantCombat, wantTools, wantOthers;
    };
    // The first four columns set the switches and the last four are the expected needs. The
    // general switch turns every need off, a single one only its own, and wantOthers covers three
    // needs that have no switch of their own.
    const std::vector<Case> cases = {
        {false, false, false, false, true, true, true, true},
        {true, false, false, false, false, false, false, false},
        {false, true, false, false, false, true, true, true},
        {false, false, true, false, true, false, true, true},
        {false, false, false, true, true, true, false, true},
    };
    for (const auto& c : cases) {
        GlobalSettings::BYPASS_FTUE = c.bypassAll;
        GlobalSettings::BYPASS_FTUE_INTRO = c.intro;
        GlobalSettings::BYPASS_FTUE_COMBAT = c.combat;
        GlobalSettings::BYPASS_FTUE_TOOLS = c.tools;
        UserData s;
        EXPECT_EQ(s.ftue_BypassAll(), c.bypassAll);
        EXPECT_EQ(s.ftue_needs_introAndFirstMissionLaunch(), c.wantIntro);
        EXPECT_EQ(s.ftue_needs_enterFirstCombat(), c.wantCombat);
        EXPECT_EQ(s.ftue_needs_enterFirstTools(), c.wantTools);
        EXPECT_EQ(s.ftue_needs_enterFirstSupplies(), c.wantOthers);
        EXPECT_EQ(s.ftue_needs_enterFirstTroops(), c.wantOthers);
        EXPECT_EQ(s.ftue_needs_goodLuck(), c.wantOthers);
    }
    // The last row left the tools switch on. With the switches reset, what follows depends on
    // stored values alone.
    GlobalSettings::ResetToShipping();
    UserData s;
    // A stored bypass lowers the defaults of the needs just as the switch does, until a need has a
    // stored value of its own.
    s.SetBool(UserData::kFTUE_bypassAll, true, true);
    EXPECT_FALSE(s.ftue_needs_goodLuck());
    s.SetBool(UserData::kFTUE_needs_goodLuck, true, true);
    EXPECT_TRUE(s.ftue_needs_goodLuck()) << "a stored value wins over the default";
}

TEST_F(Store, VersionMigrationBypassesTheTutorialForOldSaves) {
    struct Case {
        std::string text;
        bool bypass;
    };
    // Entries are key, value and type, parted by colons, with semicolons between entries. A save
    // without a version counts as old, as do 0 and 1; version 2 and the higher 3 are left as they
    // are.
    const std::vector<Case> cases = {
        {"key_player_Supplies ::: 40 ::: System.Int64", true},
        {"saveFormatVersion ::: 0 ::: System.Int32 ;;; key_player_Supplies ::: 40 ::: System.Int64", true},
        {"saveFormatVersion ::: 1 ::: System.Int32 ;;; key_player_Supplies ::: 40 ::: System.Int64", true},
        {"saveFormatVersion ::: 2 ::: System.Int32 ;;; key_player_Supplies ::: 40 ::: System.Int64", false},
        {"saveFormatVersion ::: 3 ::: System.Int32", false},
    };
    for (const auto& c : cases) {
        UserData s;
        ASSERT_TRUE(s.StandUpUserData(c.text)) << c.text;
        EXPECT_EQ(s.ftue_BypassAll(), c.bypass) << c.text;
        EXPECT_EQ(s.ftue_needs_enterFirstCombat(), !c.bypass) << c.text;
        // The bypass is a change to the loaded data, so only a migrated store comes up dirty.
        EXPECT_EQ(s.userDataDirty(), c.bypass) << c.text;
    }
}

TEST_F(Store, SitDownStampsTheVersion) {
    UserData s;
    ASSERT_TRUE(s.StandUpUserData("saveFormatVersion ::: 2 ::: System.Int32"));
    EXPECT_EQ(s.SitDownUserData(), "saveFormatVersion ::: 2 ::: System.Int32");
    EXPECT_FALSE(s.userDataDirty()) << "already at the current version";
    UserData old;
    ASSERT_TRUE(old.StandUpUserData("saveFormatVersion ::: 1 ::: System.Int32"));
    // Loading version 1 already made the store dirty through the migration. Clearing that first
    // means the flag checked below can come only from stamping 2 over 1.
    old.DataSaved();
    old.SitDownUserData();
    EXPECT_TRUE(old.userDataDirty());
    EXPECT_EQ(old.GetInt(UserData::kSaveVersionKey), 2);
}

TEST_F(StoreWithManager, SettersAskForASaveAsTheyShould) {
    struct Case {
        const char* name;
        std::function<void(UserData&)> set;
        bool requestsSave;
    };
    // A save request does not simply follow a change: the tutorial flag and the collection ask
    // even when nothing differs, while title data and the last backend id do not ask even when
    // they are new.
    const std::vector<Case> cases = {
        {"supplies changed", [](UserData& s) { s.setThePlayer_supplies(11); }, true},
        {"supplies unchanged", [](UserData& s) { s.setThePlayer_supplies(10); }, false},
        {"name changed", [](UserData& s) { s.setThePlayer_playername("Ada"); }, true},
        {"tutorial flag unchanged", [](UserData& s) { s.setFtue_needs_goodLuck(false); }, true},
        {"title data", [](UserData& s) { s.setHighestClientVersion("2.0.0"); }, false},
        {"last backend id", [](UserData& s) { s.setLocal_lastRecievedBackendIDKey("B1"); }, false},
        {"collection stored again",
         [](UserData& s) { s.SetCollectionAndSave<RecordList<FakeRecord>>("list", s.GetRecord<RecordList<FakeRecord>>("list")); },
         true},
    };
    for (const auto& c : cases) {
        store().Clear();
        // The 10 has to be really stored, though it equals the default: setting an absent key
        // counts as a change, and the row for unchanged supplies would then ask for a save.
        store().setThePlayer_supplies(10);
        store().setFtue_needs_goodLuck(false);
        store().SetRecord("list", std::make_shared<RecordList<FakeRecord>>(), true);
        store().DataSaved();
        // Without this, a request left by the preparation would still be pending and the rows that
        // expect none would fail.
        _manager->Update();  // settles the requests above
        ASSERT_FALSE(_manager->localSaveRequestedOrPostponed());
        c.set(store());
        EXPECT_EQ(_manager->localSaveRequestedOrPostponed(), c.requestsSave) << c.name;
    }
}

// Storing a collection back after changing it in place marks the store dirty, so the save
// that it asks for is really written.
TEST_F(StoreWithManager, StoringACollectionBackMarksItDirty) {
    auto list = std::make_shared<RecordList<FakeRecord>>();
    store().SetRecord("list", list, true);
    _manager->SaveLocalSave();
    ASSERT_FALSE(store().userDataDirty());
    // The store holds this same object, so comparing pointers would find no change;
    // SetCollectionAndSave has to mark the store dirty regardless.
    list->push_back(FakeRecord::Make("new", 1));
    store().SetCollectionAndSave("list", list);
    EXPECT_TRUE(store().userDataDirty());
    EXPECT_TRUE(_manager->localSaveRequestedOrPostponed());
}

TEST_F(StoreWithManager, PlatformIdIsTheBackendIdentity) {
    // No store is passed in, so the id has to come from the running manager's store. The fixture's
    // reset of the platform caches keeps an id from an earlier test out of it.
    EXPECT_EQ(Utility_Platform::GetPlatformId(), store().local_BackendIdentityKey());
}

TEST_F(Store, SupplyGrantIsARunningTotal) {
    struct Step {
        std::string total;
        int64_t suppliesAfter, creditedAfter;
    };
    struct Case {
        const char* name;
        int64_t supplies, credited;
        std::vector<Step> steps;
    };
    // The backend sends the total granted so far, and only the part above what was already
    // credited is added. With 50 supplies and 200 credited, a total of 500 adds 300 and gives 350;
    // the later 400 is below 500 and changes nothing. Spaces around a number are accepted, but
    // trailing letters or an empty text grant nothing.
    const std::vector<Case> cases = {
        {"500 over 200 then 400", 50, 200, {{"500", 350, 500}, {"400", 350, 500}}},
        {"first grant", 10, 0, {{"  25 ", 35, 25}}},
        {"equal total", 10, 30, {{"30", 10, 30}}},
        {"not a number", 10, 0, {{"12abc", 10, 0}, {"", 10, 0}}},
        {"negative total", 10, 5, {{"-100", 10, 5}}},
    };
    for (const auto& c : cases) {
        UserData s;
        s.setThePlayer_supplies(c.supplies);
        s.setThePlayer_emergencygrantedsupplies(c.credited);
        for (const auto& step : c.steps) {
            BackendTextMap readOnly{{"csSupplyGrant", step.total}};
            s.UpdateDataForBackendPlayerDataResult(nullptr, &readOnly);
            EXPECT_EQ(s.thePlayer_supplies(), step.suppliesAfter) << c.name << " total " << step.total;
            EXPECT_EQ(s.thePlayer_emergencygrantedsupplies(), step.creditedAfter) << c.name;
        }
    }
    UserData s;
    // A number under another key must not be taken for a grant, whichever of the two maps holds
    // it, and a null map is skipped.
    BackendTextMap other{{"somethingElse", "100"}};
    s.UpdateDataForBackendPlayerDataResult(&other, nullptr);
    s.UpdateDataForBackendPlayerDataResult(nullptr, &other);
    EXPECT_EQ(s.thePlayer_supplies(), 10);
    EXPECT_FALSE(s.userDataDirty());
}

TEST_F(Store, TitleDataAndLoginResultsAreMerged) {
    UserData s;
    s.UpdateDataForBackendTitleDataResult(nullptr);
    EXPECT_EQ(s.size(), 0u);
    // Only known keys are taken over. The two Android version entries become the highest and the
    // minimum allowed client version.
    BackendTextMap title{{"privacyPolicyURL", "https://p"},
                         {"termsOfServiceURL", "https://t"},
                         {"faqURL", "https://f"},
                         {"clientVersionCurrentHighestAndroid", "1.4.0"},
                         {"clientVersionCurrentMinimumAndroid", "1.2.0"},
                         {"unrelated", "x"}};
    s.UpdateDataForBackendTitleDataResult(&title);
    EXPECT_EQ(s.privacyPolicyURL(), "https://p");
    EXPECT_EQ(s.termsOfServiceURL(), "https://t");
    EXPECT_EQ(s.faqURL(), "https://f");
    EXPECT_EQ(s.highestClientVersion(), "1.4.0");
    EXPECT_EQ(s.minAllowedClientVersion(), "1.2.0");
    EXPECT_FALSE(s.DataExists("unrelated"));

    UserData login;
    login.UpdateDataForBackendLoginResult("ID-1", nullptr);
    EXPECT_FALSE(login.DataExists(UserData::kLOCALLastRecievedBackendIDKey)) << "no payload, nothing happens";
    BackendLoginPayload payload;
    payload.titleData = BackendTextMap{{"faqURL", "https://faq2"}};
    payload.readOnlyPlayerData = BackendTextMap{{"csSupplyGrant", "7"}};
    // One login answer runs through both merges: the title data replaces the FAQ address, and the
    // grant of 7 on top of the default 10 gives 17.
    login.UpdateDataForBackendLoginResult("ID-2", &payload);
    EXPECT_EQ(login.local_lastRecievedBackendIDKey(), "ID-2");
    EXPECT_EQ(login.faqURL(), "https://faq2");
    EXPECT_EQ(login.thePlayer_supplies(), 17);
}
