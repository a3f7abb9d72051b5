/*
 * Tests how UserDataManager keeps the player's store on disk, using real files in a temporary
 * directory made anew for each test. A test puts save files there or lets a manager write them,
 * then checks the store, the reported reasons and the names of the files left behind. The fixture
 * owns one manager at a time; relaunching destroys it and loads the same directory with a new one,
 * which shows what really reached the disk. The manager registers itself as a process-wide
 * instance, so the old one has to be gone before the next is made. A save started by an update may
 * still be running on a worker, so it has to be waited for before its result is checked. Tests
 * that set process limits do so in a child process.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FakeRecords.h"
#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "core/Random.h"
#include "state/UserDataManager.h"
#include "state/Utility_Crypto_Encryptor.h"
#include "support/TestFiles.h"
#include "support/ScopedEnvironment.h"
#include "support/GameGlobals.h"

using namespace korvane;
using namespace korvane::test;
namespace fs = std::filesystem;

namespace {
using korvane::test_files::ReadFile;
using korvane::test_files::WriteFile;

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetGameGlobals(3);
        // Done before a test can load anything, because texts that carry a fake collection type
        // are read through the registered kinds.
        RegisterFakeKinds();
        // The process id and a new UID keep test processes that run side by side, and tests that
        // follow each other, out of one another's files.
        _dir = fs::temp_directory_path() / ("korvane-save-" + std::to_string(::getpid()) + "-" + Utility::GetNewUIDString());
        fs::create_directories(_dir);
    }
    void TearDown() override {
        // The manager goes before its directory: destroying it finishes a save in flight, and that
        // save still needs the directory to write into.
        _manager.reset();
        fs::remove_all(_dir);
        // Some tests change global settings, such as ENCRYPT_SAVE_DATA, and do not put them back
        // themselves.
        test_support::ResetGameGlobals(3);
    }
    // Builds the manager on first use, so a test can put files in place beforehand. It does not
    // load; a test calls LoadLocalSave itself or goes through Relaunch. The reference holds until
    // _manager is reset.
    UserDataManager& Manager() {
        if (!_manager) _manager = std::make_unique<UserDataManager>(_dir.string());
        return *_manager;
    }
    // A new manager over the same directory, as at the next launch.
    UserDataManager& Relaunch() {
        // Reset first, because Manager() builds a new one only when the pointer is empty.
        // References taken from the old manager dangle from here on, so a test must go on with the
        // one returned.
        _manager.reset();
        UserDataManager& m = Manager();
        m.LoadLocalSave();
        return m;
    }
    fs::path Secure() const { return _dir / UserDataManager::kSecureFileLeaf; }
    fs::path Clear() const { return _dir / UserDataManager::kUnsecureFileLeaf; }
    // Lists whatever lies in the directory, directories included. Comparing the result with a set
    // of one name therefore also shows that no temporary file, second save or kept copy is left.
    std::set<std::string> Files() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(_dir)) out.insert(e.path().filename().string());
        return out;
    }

    fs::path _dir;
    // Null until Manager() is first called. A test may reset it to destroy the manager early.
    std::unique_ptr<UserDataManager> _manager;
};

// A small store in clear text: entries are joined by " ;;; ", and the key, value and type name
// within an entry by " ::: ". Tests look for the 77 to tell that this text was the one loaded.
const std::string kStoreText = "saveFormatVersion ::: 2 ::: System.Int32 ;;; key_player_Supplies ::: 77 ::: System.Int64";

} // namespace

TEST_F(SaveFile, SaveAndLoadGiveTheStoreBackInOneEncryptedFile) {
    UserDataManager& m = Manager();
    // Building the manager does not start a load; that takes the call to LoadLocalSave.
    EXPECT_FALSE(UserDataManager::StartedInitialLoad());
    m.LoadLocalSave();
    EXPECT_TRUE(UserDataManager::FinishedInitialLoad());
    EXPECT_EQ(m.state(), eUserDataManagerState::eNormal);
    EXPECT_TRUE(m.damagedSaveKeptAside().empty());
    m.theUserData().setThePlayer_supplies(123);
    // The name holds both separators, quotes and a backslash. It comes back whole only if the text
    // form keeps a value's own characters apart from its separators.
    m.theUserData().setThePlayer_playername("Mara ;;; \"Quick\" ::: \\");
    m.SaveLocalSave();
    EXPECT_FALSE(m.theUserData().userDataDirty());
    EXPECT_EQ(Files(), std::set<std::string>{UserDataManager::kSecureFileLeaf});
    std::string onDisk = ReadFile(Secure());
    EXPECT_EQ(onDisk.find("Mara"), std::string::npos) << "the file is encrypted";
    EXPECT_NE(onDisk.back(), '\n');

    UserDataManager& again = Relaunch();
    EXPECT_EQ(again.theUserData().thePlayer_supplies(), 123);
    EXPECT_EQ(again.theUserData().thePlayer_playername(), "Mara ;;; \"Quick\" ::: \\");
    EXPECT_FALSE(again.theUserData().ftue_BypassAll()) << "a version 2 save keeps the tutorial";
}

// The two files hold different supplies, 77 in the encrypted one and 5 in the clear one, so the
// loaded value tells which file was read.
TEST_F(SaveFile, BothFilesPresentReadsTheEncryptedOneAndTheNextSaveLeavesOne) {
    WriteFile(Secure(), *Utility_Crypto_Encryptor::StaticEncrypt(kStoreText));
    WriteFile(Clear(), "saveFormatVersion ::: 2 ::: System.Int32 ;;; key_player_Supplies ::: 5 ::: System.Int64");
    UserDataManager& m = Relaunch();
    EXPECT_EQ(m.theUserData().thePlayer_supplies(), 77);
    m.theUserData().setThePlayer_supplies(78);
    m.SaveLocalSave();
    // The clear file has to go with the save. Left behind, its old 5 could come back if the
    // encrypted file were ever damaged, since loading then falls back to the clear one.
    EXPECT_EQ(Files(), std::set<std::string>{UserDataManager::kSecureFileLeaf});
}

// Temporary files left by a save that was killed while writing are gone after the next save.
TEST_F(SaveFile, SaveAfterAKilledSaveLeavesOnlyTheSave) {
    // The second pass starts from the encrypted save of the first, so it also covers the change of
    // format: the clear save with 62 has to replace the encrypted one with 61.
    for (bool encrypt : {true, false}) {
        GlobalSettings::ENCRYPT_SAVE_DATA = encrypt;
        // Both leftovers are put there on each pass, so a save has to clear away the temporary
        // file of the other format as well as its own.
        WriteFile(Secure().string() + ".tmp", "half an encrypted sa");
        WriteFile(Clear().string() + ".tmp", "half a clear sa");
        UserDataManager& m = Relaunch();
        m.theUserData().setThePlayer_supplies(encrypt ? 61 : 62);
        m.SaveLocalSave();
        const char* leaf = encrypt ? UserDataManager::kSecureFileLeaf : UserDataManager::kUnsecureFileLeaf;
        EXPECT_EQ(Files(), std::set<std::string>{leaf}) << leaf;
        EXPECT_EQ(Relaunch().theUserData().thePlayer_supplies(), encrypt ? 61 : 62) << leaf;
    }
}

// A clear file with no encrypted one beside it is an ordinary save, not a damaged one. It loads,
// and the next save turns it into an encrypted file and removes it.
TEST_F(SaveFile, ClearFileAloneLoadsAndIsReplacedByAnEncryptedSave) {
    WriteFile(Clear(), kStoreText);
    UserDataManager& m = Relaunch();
    EXPECT_EQ(m.theUserData().thePlayer_supplies(), 77);
    m.theUserData().setThePlayer_supplies(80);
    m.SaveLocalSave();
    EXPECT_EQ(Files(), std::set<std::string>{UserDataManager::kSecureFileLeaf});
    EXPECT_EQ(Relaunch().theUserData().thePlayer_supplies(), 80);
}

TEST_F(SaveFile, ClearSavesWhenEncryptionIsOff) {
    // The setting decides the format of the next save. The directory starts with an encrypted
    // file, which has to be gone once the clear one is written.
    GlobalSettings::ENCRYPT_SAVE_DATA = false;
    WriteFile(Secure(), *Utility_Crypto_Encryptor::StaticEncrypt(kStoreText));
    UserDataManager& m = Relaunch();
    m.theUserData().setThePlayer_supplies(90);
    m.SaveLocalSave();
    EXPECT_EQ(Files(), std::set<std::string>{UserDataManager::kUnsecureFileLeaf});
    // The clear file is the serialized store byte for byte, with no line end added.
    EXPECT_EQ(ReadFile(Clear()), m.theUserData().Serialize());
}

// One line end at most is dropped; what is left of a longer one stays on the last type
// name, which then names no kind and is kept as read.
TEST_F(SaveFile, OneLineEndIsDropped) {
    struct Case {
        std::string ending;
        std::string leftOver;
    };
    // "\r\n" counts as one line end, so "\r\n\r\n" leaves "\r\n" behind, while "\r" alone is not a
    // line end and stays whole.
    const std::vector<Case> cases = {
        {"\r\n", ""}, {"\n", ""}, {"", ""}, {"\n\n", "\n"}, {"\r\n\r\n", "\r\n"}, {"\r", "\r"},
    };
    for (bool encrypted : {false, true}) {
        for (const auto& c : cases) {
            // Nothing is saved in this loop, so the files of the case before are removed by hand.
            // An encrypted file left there would be read in place of a clear one.
            fs::remove(Secure());
            fs::remove(Clear());
            std::string text = "key_player_PlayerName ::: Bo ::: System.String" + c.ending;
            if (encrypted) WriteFile(Secure(), *Utility_Crypto_Encryptor::StaticEncrypt(text));
            else WriteFile(Clear(), text);
            UserDataManager& m = Relaunch();
            const std::string label = (encrypted ? "encrypted " : "clear ") + testing::PrintToString(c.ending);
            EXPECT_TRUE(m.damagedSaveKeptAside().empty()) << label;
            const StoredValue* v = m.theUserData().Find(UserData::kPLAYER_PlayerName_Key);
            ASSERT_NE(v, nullptr) << label;
            // The value is still "Bo" when the type name is unknown. For "\n\n" the type name read
            // back is "System.String" followed by one "\n".
            EXPECT_EQ(UserData::TypeNameOf(*v), "System.String" + c.leftOver) << label;
            EXPECT_EQ(UserData::ValueTextOf(*v), "Bo") << label;
        }
    }
}

TEST_F(SaveFile, RequestWhileLoadingWaitsForTheLoad) {
    WriteFile(Secure(), *Utility_Crypto_Encryptor::StaticEncrypt(kStoreText));
    UserDataManager& m = Manager();
    // With saving done in the frame, the result of Update can be checked right after the call,
    // without waiting for a worker.
    m.SetSaveOnWorker(false);
    // A manager set up before the load changes the store and asks for a save.
    m.theUserData().setThePlayer_korvanesKilled(3);
    // Setting a player value asks for the save by itself; there is no call to RequestLocalSave
    // here.
    EXPECT_TRUE(m.localSaveRequestedOrPostponed());
    for (int frame = 0; frame < 3; ++frame) {
        m.Update();
        EXPECT_TRUE(m.localSaveRequestedOrPostponed()) << "still due while not loaded";
    }
    std::string before = ReadFile(Secure());
    EXPECT_EQ(Utility_Crypto_Encryptor::StaticDecrypt(before), kStoreText) << "nothing was written before the load";
    m.LoadLocalSave();
    // The load replaced the store; the request is still due, and what the launch sets up
    // afterwards is saved on the next frame.
    m.theUserData().setThePlayer_korvanesKilled(4);
    m.Update();
    EXPECT_FALSE(m.localSaveRequestedOrPostponed());
    EXPECT_FALSE(m.theUserData().userDataDirty());
    // The value is 4, set after the load, and not the 3 set before it, which went when the load
    // replaced the store.
    EXPECT_EQ(Relaunch().theUserData().thePlayer_korvanesKilled(), 4);
}

// A request is answered by the next Update even when the store is clean: the request is cleared,
// but no file is made.
TEST_F(SaveFile, RequestWithNothingChangedWritesNothing) {
    UserDataManager& m = Manager();
    m.LoadLocalSave();
    m.RequestLocalSave();
    m.Update();
    EXPECT_FALSE(m.localSaveRequestedOrPostponed());
    EXPECT_TRUE(Files().empty());
}

TEST_F(SaveFile, BackgroundAndQuitSaveAtOnce) {
    UserDataManager& m = Manager();
    m.LoadLocalSave();
    // The store is marked dirty by hand, so there is something to save when the game goes to the
    // background.
    m.theUserData().SetUserDataDirty();
    m.theUserData().SetLong("k", 1, false);
    m.OnApplicationPause(false);
    EXPECT_TRUE(Files().empty()) << "returning to the foreground saves nothing";
    m.OnApplicationPause(true);
    EXPECT_EQ(Relaunch().theUserData().GetLong("k"), 1);
    // Relaunch has destroyed the manager behind m, so the test reaches the new one through
    // Manager().
    Manager().theUserData().SetLong("k", 2, true);
    Manager().OnApplicationQuit();
    EXPECT_EQ(Relaunch().theUserData().GetLong("k"), 2);
}

TEST_F(SaveFile, WorkerSaveKeepsEveryGuarantee) {
    UserDataManager& m = Manager();
    m.LoadLocalSave();
    m.SetSaveOnWorker(true);
    m.theUserData().setThePlayer_supplies(500);
    m.Update();  // hands the text to the worker
    EXPECT_TRUE(m.inActOfSaving());
    EXPECT_TRUE(m.theUserData().userDataDirty()) << "dirty until written";
    // A change while the worker writes: a second save must not start, and the change must
    // not be counted as saved.
    m.theUserData().setThePlayer_supplies(501);
    // The worker already holds the text with 500, so this Update must leave the change to 501
    // waiting. After the first wait the store is therefore still dirty and the request still due;
    // the next Update writes 501.
    m.Update();
    m.WaitForPendingSave();
    EXPECT_FALSE(m.inActOfSaving());
    EXPECT_TRUE(m.theUserData().userDataDirty()) << "the written save is older than the store";
    EXPECT_TRUE(m.localSaveRequestedOrPostponed());
    m.Update();
    m.WaitForPendingSave();
    EXPECT_FALSE(m.theUserData().userDataDirty());
    EXPECT_EQ(Files(), std::set<std::string>{UserDataManager::kSecureFileLeaf});
    EXPECT_EQ(Relaunch().theUserData().thePlayer_supplies(), 501);
}

TEST_F(SaveFile, DestroyingTheManagerFinishesASaveInFlight) {
    UserDataManager& m = Manager();
    m.LoadLocalSave();
    m.theUserData().setThePlayer_supplies(42);
    m.Update();
    // There is no wait before this on purpose. The destructor has to let the worker finish, or the
    // relaunch would find no save with 42 in it.
    _manager.reset();
    EXPECT_EQ(Relaunch().theUserData().thePlayer_supplies(), 42);
}

TEST_F(SaveFile, BadKeySettingFallsBackToTheClearFile) {
    UserDataManager& m = Manager();
    m.LoadLocalSave();
    m.theUserData().setThePlayer_supplies(9);
    m.SaveLocalSave();
    ASSERT_TRUE(fs::exists(Secure()));
    // Set up after the good save, so the warnings it collects come from the save with the bad key.
    LogCapture log;
    {
        // The key setting is broken for this block alone. The relaunch at the end runs with the
        // former environment again.
        test_support::ScopedEnvironment brokenKey("KORVANE_SAVE_KEY", "broken");
        m.theUserData().setThePlayer_supplies(8);
        m.SaveLocalSave();
    }
    EXPECT_TRUE(log.HasWarning("Encrypt - Decrypt cycle corrupted data - save in the clear this time"));
    // The encrypted file still held 9. Had it stayed beside the clear one, the next launch would
    // have read it first and lost the 8.
    EXPECT_EQ(Files(), std::set<std::string>{UserDataManager::kUnsecureFileLeaf});
    EXPECT_FALSE(m.theUserData().userDataDirty());
    EXPECT_EQ(Relaunch().theUserData().thePlayer_supplies(), 8);
}

TEST_F(SaveFile, FailedWriteKeepsTheOldSaveAndTheStoreDirty) {
    UserDataManager& m = Manager();
    m.LoadLocalSave();
    m.theUserData().setThePlayer_supplies(31);
    m.SaveLocalSave();
    std::string before = ReadFile(Secure());
    // Something in the way of the temporary file makes every write step fail.
    fs::create_directory(Secure().string() + ".tmp");
    LogCapture log;
    m.theUserData().setThePlayer_supplies(32);
    m.SaveLocalSave();
    EXPECT_TRUE(log.HasWarningContaining("SaveLocalSave opening file for writing failed: " + Secure().string()));
    EXPECT_TRUE(m.theUserData().userDataDirty());
    EXPECT_EQ(ReadFile(Secure()), before) << "the old save is untouched";
    // The obstacle is an empty directory, so a plain remove is enough. With it gone the temporary
    // file can be created again and the same store, still dirty with 32, can be saved.
    fs::remove(Secure().string() + ".tmp");
    m.RequestLocalSave();
    m.Update();
    m.WaitForPendingSave();
    EXPECT_FALSE(m.theUserData().userDataDirty());
    EXPECT_EQ(Relaunch().theUserData().thePlayer_supplies(), 32);
}

TEST_F(SaveFile, DamagedSaveIsKeptAsideAndPlayStartsFresh) {
    auto good = *Utility_Crypto_Encryptor::StaticEncrypt(kStoreText);
    // Well-formed encrypted text, but made with another key than the one the manager uses, so the
    // failure comes at decryption and not at the Base64 step.
    auto otherKey = *Utility_Crypto_Encryptor("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=").Encrypt(kStoreText);
    auto ciphertextOnly = Utility_Crypto_Encryptor::Base64Decode(good).value();
    // The bytes are cut after decoding and encoded again below. The Base64 stays valid, and what
    // fails is the shortened cipher text.
    ciphertextOnly.resize(ciphertextOnly.size() - 3);
    struct Case {
        const char* name;
        bool encrypted;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"bad base64", true, "this is not base64!"},
        {"empty encrypted file", true, ""},
        {"wrong key", true, otherKey},
        {"cut cipher text", true, Utility_Crypto_Encryptor::Base64Encode(ciphertextOnly.data(), ciphertextOnly.size())},
        {"piece without three parts", true, *Utility_Crypto_Encryptor::StaticEncrypt("a ::: 1 ;;; b ::: 2 ::: System.Int32")},
        {"collection not an array", false, std::string("c ::: {} ::: ") + kFakeDictType},
        {"clear piece without three parts", false, "key_player_Supplies ::: 77"},
    };
    for (const auto& c : cases) {
        // Each case gets an empty directory, so neither the save nor the file kept aside by the
        // case before can affect it.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        fs::path file = c.encrypted ? Secure() : Clear();
        WriteFile(file, c.content);
        LogCapture log;
        UserDataManager& m = Relaunch();
        EXPECT_EQ(m.state(), eUserDataManagerState::eNormal) << c.name;
        EXPECT_EQ(m.theUserData().size(), 0u) << c.name;
        // Must hold before going on, since the checks below read the file at this path.
        ASSERT_FALSE(m.damagedSaveKeptAside().empty()) << c.name;
        EXPECT_FALSE(m.damagedSaveReason().empty()) << c.name;
        EXPECT_TRUE(log.HasWarningContaining("does not read")) << c.name;
        EXPECT_EQ(ReadFile(m.damagedSaveKeptAside()), c.content) << c.name;
        EXPECT_EQ(fs::path(m.damagedSaveKeptAside()).parent_path(), _dir) << c.name;

        m.theUserData().setThePlayer_supplies(12);
        m.SaveLocalSave();
        // The kept file has a name of its own, so the new save goes beside it and the damaged
        // bytes stay as they were found.
        EXPECT_EQ(ReadFile(m.damagedSaveKeptAside()), c.content) << c.name << ": never written over";
        EXPECT_EQ(Relaunch().theUserData().thePlayer_supplies(), 12) << c.name;
    }
}

// A save that loads without part of what it held (here one record that does not read) is
// copied before the next save drops that part for good.
TEST_F(SaveFile, SaveLoadedWithoutPartOfItIsCopiedFirst) {
    const std::string good = Utility_JSON::WriteJSONString(FakeRecord::Make("kept", 5)->ToJSON());
    // The array has two elements: the string "{}", which does not read as a record, and a good
    // record. One bad element costs that element, not the list or the save.
    const std::string text = std::string("key_player_Supplies ::: 77 ::: System.Int64 ;;; c ::: [\"{}\",") + good +
                             "] ::: " + kFakeListType;
    WriteFile(Clear(), text);
    LogCapture log;
    UserDataManager& m = Relaunch();
    // The two outcomes are reported apart: damagedSaveKeptAside for a save that could not be used,
    // incompleteSaveCopy for one that loaded with something left out.
    EXPECT_TRUE(m.damagedSaveKeptAside().empty()) << "the rest loads";
    EXPECT_EQ(m.theUserData().thePlayer_supplies(), 77);
    ASSERT_FALSE(m.incompleteSaveCopy().empty());
    EXPECT_NE(m.incompleteSaveReason().find("key c"), std::string::npos) << m.incompleteSaveReason();
    EXPECT_TRUE(log.HasWarningContaining("loaded without part of it"));
    EXPECT_EQ(fs::path(m.incompleteSaveCopy()).parent_path(), _dir);
    m.theUserData().setThePlayer_supplies(78);
    m.SaveLocalSave();
    EXPECT_EQ(ReadFile(m.incompleteSaveCopy()), text) << "the copy holds the save as it was";

    // The save just written no longer holds the unreadable record, so this load is whole and makes
    // no second copy.
    UserDataManager& clean = Relaunch();
    EXPECT_TRUE(clean.incompleteSaveCopy().empty()) << "a save that reads whole is not copied";
    EXPECT_EQ(Files().size(), 2u) << "the save and the one copy";
}

// The encrypted file is tried first and set aside when it fails; then the clear one supplies the
// store. Finding a good save does not hide the damaged one: its path is still reported.
TEST_F(SaveFile, DamagedEncryptedSaveFallsBackToAClearOneBesideIt) {
    WriteFile(Secure(), "garbage");
    WriteFile(Clear(), kStoreText);
    UserDataManager& m = Relaunch();
    EXPECT_EQ(m.theUserData().thePlayer_supplies(), 77);
    EXPECT_FALSE(m.damagedSaveKeptAside().empty()) << "the player is still told";
    EXPECT_EQ(ReadFile(m.damagedSaveKeptAside()), "garbage");
}

TEST_F(SaveFile, SecondDamagedSaveGetsItsOwnName) {
    // The clock stands still, so both files are set aside at the same moment. A name made from the
    // time alone would be the same for both, and the second would replace the first.
    ScopedManualClock clock;
    WriteFile(Secure(), "garbage one");
    // Kept as a string of its own, because the next Relaunch destroys the manager it came from.
    std::string first = Relaunch().damagedSaveKeptAside();
    WriteFile(Secure(), "garbage two");
    std::string second = Relaunch().damagedSaveKeptAside();
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), "garbage one");
    EXPECT_EQ(ReadFile(second), "garbage two");
}

namespace {
// A record kind that cannot be copied: its text is written out in the frame of the save.
struct FakeUncopyable : FakeRecord {
    FakeUncopyable() = default;
    FakeUncopyable(const FakeUncopyable&) = delete;
    static std::shared_ptr<FakeUncopyable> FromJSON(const std::string& instr, int v) {
        // The parsing is left to FakeRecord. Its result is a plain FakeRecord and cannot become
        // the derived type, so the fields are carried over one by one; a field added to FakeRecord
        // has to be added here too. Null from the base reader is passed on as null.
        auto base = FakeRecord::FromJSON(instr, v);
        if (!base) return nullptr;
        auto r = std::make_shared<FakeUncopyable>();
        r->_key = base->_key;
        r->name = base->name;
        r->number = base->number;
        return r;
    }
};
} // namespace

// The worker writes the store as it was in the frame of the save, whatever play changes in
// place afterwards.
TEST_F(SaveFile, WorkerWritesTheStoreAsItWasInTheFrameOfTheSave) {
    RecordKinds::RegisterList<FakeUncopyable>("System.Collections.Generic.List`1[FakeUncopyable]", true);
    UserDataManager& m = Manager();
    m.LoadLocalSave();
    auto list = std::make_shared<RecordList<FakeRecord>>();
    list->push_back(FakeRecord::Make("before", 1));
    auto fixed = std::make_shared<RecordList<FakeUncopyable>>();
    // Made without FakeRecord::Make, so the key and the name are filled in by hand.
    fixed->push_back(std::make_shared<FakeUncopyable>());
    fixed->back()->_key = Utility::GetNewUID();
    fixed->back()->name = "fixed before";
    m.theUserData().SetCollectionAndSave("list", list);
    m.theUserData().SetCollectionAndSave("fixed", fixed);
    m.Update();
    ASSERT_TRUE(m.inActOfSaving());
    // The test still shares these records with the store, so the new names reach it without any
    // setter being called. MarkDirty below is what tells the store that it changed.
    list->front()->name = "after";
    fixed->front()->name = "fixed after";
    m.theUserData().MarkDirty();
    m.WaitForPendingSave();

    // Text that does not decrypt becomes an empty string, and the searches below then fail instead
    // of reading a missing value.
    std::string text = Utility_Crypto_Encryptor::StaticDecrypt(ReadFile(Secure())).value_or("");
    EXPECT_NE(text.find("before"), std::string::npos);
    EXPECT_NE(text.find("fixed before"), std::string::npos);
    // Both new names contain "after", so this one search covers the copied list and the list
    // written out in the frame.
    EXPECT_EQ(text.find("after"), std::string::npos);
    EXPECT_TRUE(m.theUserData().userDataDirty()) << "the change after the frame is still to be saved";
}

// A save that runs into an exception while its text is made (on the worker for a kind that
// can be copied, in the frame for one that cannot) is a failed save: reported, the store still
// dirty, the old save in place, and the next save goes through.
TEST_F(SaveFile, ASaveThatThrowsFailsQuietly) {
    struct Throwing {};
    for (bool copyable : {true, false}) {
        for (bool onWorker : {true, false}) {
            const std::string label = std::string(copyable ? "copyable" : "not copyable") +
                                      (onWorker ? " on the worker" : " in the frame");
            RecordKind kind;
            kind.typeName = "ThrowingKind";
            kind.cppType = RecordKinds::TypeTag<Throwing>();
            kind.read = [](const std::string&, int) { return RecordKind::ReadResult{std::make_shared<Throwing>(), "", ""}; };
            kind.write = [](const void*) -> std::string { throw std::runtime_error("no room for the text"); };
            // With a clone the record can be copied in the frame and turned into text on the
            // worker. Without one the text is made in the frame, even when onWorker is true. The
            // two loops together make the exception arise on either side.
            if (copyable) kind.clone = [](const void*) -> std::shared_ptr<void> { return std::make_shared<Throwing>(); };
            RecordKinds::Register(kind);
            UserDataManager& m = Relaunch();
            m.SetSaveOnWorker(onWorker);
            // One more than what the last pass saved, so there is a real change to write and a
            // good save on disk before the failing one.
            m.theUserData().setThePlayer_supplies(m.theUserData().thePlayer_supplies() + 1);
            m.SaveLocalSave();
            const std::string before = ReadFile(Secure());
            m.theUserData().SetRecord("bad", std::make_shared<Throwing>(), true);
            LogCapture log;
            m.RequestLocalSave();
            m.Update();
            m.WaitForPendingSave();
            EXPECT_TRUE(log.HasWarningContaining("no room for the text")) << label;
            EXPECT_TRUE(m.theUserData().userDataDirty()) << label;
            EXPECT_FALSE(m.inActOfSaving()) << label;
            EXPECT_EQ(ReadFile(Secure()), before) << label;
            // With the record gone the text can be made again, which shows that the failed save
            // left nothing behind to block later ones.
            m.theUserData().Remove("bad", true);
            m.SaveLocalSave();
            EXPECT_FALSE(m.theUserData().userDataDirty()) << label << ": the next save goes through";
        }
    }
}

TEST_F(SaveFile, OnlyTheFirstManagerIsTheInstance) {
    UserDataManager& first = Manager();
    LogCapture log;
    {
        // Built while the first still lives, so it does not become the instance; it works on the
        // same directory all the same.
        UserDataManager second(_dir.string());
        EXPECT_FALSE(second.registered());
        EXPECT_TRUE(log.HasWarning("UserDataManager recreation attempt"));
        EXPECT_EQ(UserDataManager::Instance(), &first);
        EXPECT_EQ(UserDataManager::UserDataInstance(), &first.theUserData());
    }
    EXPECT_TRUE(log.HasWarning("destroying extra instance of UserDataManager"));
    // The destructor of a manager that never registered must not clear the instance, or the game
    // would lose the one in use.
    EXPECT_EQ(UserDataManager::Instance(), &first) << "the extra one leaves the instance alone";
    EXPECT_FALSE(UserDataManager::StartedInitialLoad());
    first.LoadLocalSave();
    EXPECT_TRUE(UserDataManager::StartedInitialLoad());
    // Destroying the registered manager clears both the instance and the load flags. This is what
    // lets Relaunch register a new manager and start a new load.
    _manager.reset();
    EXPECT_EQ(UserDataManager::Instance(), nullptr);
    EXPECT_FALSE(UserDataManager::FinishedInitialLoad());
}

// Going to the background while the worker writes: that save is finished first, then the
// latest state is written before the call returns.
TEST_F(SaveFile, BackgroundDuringAWorkerSaveWritesTheLatestState) {
    UserDataManager& m = Manager();
    m.LoadLocalSave();
    m.theUserData().setThePlayer_supplies(1);
    m.Update();
    ASSERT_TRUE(m.inActOfSaving());
    // The worker has the text with 1. OnApplicationPause must wait for it and then write 2 itself,
    // since the game may get no further frame.
    m.theUserData().setThePlayer_supplies(2);
    m.OnApplicationPause(true);
    EXPECT_FALSE(m.inActOfSaving());
    EXPECT_FALSE(m.theUserData().userDataDirty());
    EXPECT_EQ(Files(), std::set<std::string>{UserDataManager::kSecureFileLeaf});
    // Read before any relaunch, so the 2 was written by OnApplicationPause and not by the
    // manager's destructor.
    std::string text = Utility_Crypto_Encryptor::StaticDecrypt(ReadFile(Secure())).value_or("");
    EXPECT_NE(text.find("key_player_Supplies ::: 2 ::: System.Int64"), std::string::npos) << text;
}

// What a damaged save holds is quoted, never echoed raw into the log or the reason.
TEST_F(SaveFile, DamagedBytesAreQuotedWithControlsEscaped) {
    // Control sequences that a terminal acts on: printed raw, the first would set the window title
    // and the second would clear the screen.
    const std::string hostile = "\x1b]0;owned\x07\x1b[2J";
    const std::vector<std::string> texts = {
        "a ::: 1 ::: System.Int32 ;;; b" + hostile,                                        // a piece without three parts
        "key_player_Supplies ::: " + hostile + " ::: System.Int64",        // a value that does not read
        "c ::: [\"{" + hostile + "\"] ::: " + std::string(kFakeListType),  // a record that does not read
        "k" + hostile + " ::: 1 ::: System.Int32 ;;; k" + hostile + " ::: 2 ::: System.Int32",  // a key twice
        "z ::: 1 ::: Future" + hostile,                                    // a type name we do not know
    };
    // Each text fails in another place, so each way of reporting bad content is tried with the
    // same control bytes.
    for (const auto& text : texts) {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        WriteFile(Clear(), text);
        LogCapture log;
        UserDataManager& m = Relaunch();
        // The log and both reasons are checked alike. A reason that does not apply to the text is
        // empty and passes.
        std::vector<std::string> said = log.warnings();
        said.push_back(m.damagedSaveReason());
        said.push_back(m.incompleteSaveReason());
        for (const auto& line : said) {
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << testing::PrintToString(line);
            EXPECT_EQ(line.find('\x07'), std::string::npos) << testing::PrintToString(line);
        }
        // Looks for the four characters \x1b, which shows that the content was quoted in escaped
        // form and not just left out.
        EXPECT_TRUE(log.HasWarningContaining("\\x1b")) << testing::PrintToString(text);
    }
}

namespace {

// A file of `size` bytes that holds `head` at its start and `tail` at its end, with a hole
// between them that takes no room on disk and reads as zero bytes.
void WriteSparse(const fs::path& path, const std::string& head, uint64_t size, const std::string& tail) {
    // Size must be at least head and tail together, or the truncation would cut into the head. The
    // function returns void because the ASSERT macros return without a value; they leave this
    // helper, not the test that called it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, head.data(), head.size()), ssize_t(head.size()));
    // Makes the file longer, up to where the tail begins. With a size of 100 and a tail of 5 the
    // file grows to 95 bytes, and the tail then fills bytes 95 to 99.
    ASSERT_EQ(::ftruncate(fd, off_t(size - tail.size())), 0);
    // Changing the length does not move the write position, which is still just after the head.
    ASSERT_EQ(::lseek(fd, 0, SEEK_END), off_t(size - tail.size()));
    ASSERT_EQ(::write(fd, tail.data(), tail.size()), ssize_t(tail.size()));
    ::close(fd);
}

// GCC defines a macro for this, while Clang answers through __has_feature. The second test is
// nested because a compiler without __has_feature could not parse it within one combined
// condition.
bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// The process's address space now, in bytes.
uint64_t AddressSpaceInUse() {
    // On Linux the first number in this file is the total size of the process in pages, so it is
    // multiplied by the page size.
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * uint64_t(::sysconf(_SC_PAGESIZE));
}

} // namespace

// A clear save that would read as a valid store, but is larger than any camp could make it:
// kept aside unread, and play goes on.
TEST_F(SaveFile, ASaveLargerThanAnySaveCanBeIsKeptAsideUnread) {
    const uint64_t size = UserDataManager::kLargestSaveBytes + 1024;
    WriteSparse(Clear(), "key_player_PlayerName ::: ", size, " ::: System.String");
    LogCapture log;
    UserDataManager& m = Relaunch();
    EXPECT_EQ(m.state(), eUserDataManagerState::eNormal);
    ASSERT_FALSE(m.damagedSaveKeptAside().empty());
    EXPECT_NE(m.damagedSaveReason().find("more than any save can be"), std::string::npos) << m.damagedSaveReason();
    // Compares the size instead of the content, so the test need not read the huge file into
    // memory.
    EXPECT_EQ(fs::file_size(m.damagedSaveKeptAside()), size);
    m.theUserData().setThePlayer_supplies(14);
    m.SaveLocalSave();
    EXPECT_EQ(Relaunch().theUserData().thePlayer_supplies(), 14);
}

// Under a memory limit (as on a phone) a save too big to read is a damaged save, not a crash
// at every launch. The address sanitizer's own reservations make such a limit unusable there.
TEST_F(SaveFile, ASaveThatDoesNotFitInMemoryIsKeptAside) {
    if (UnderAddressSanitizer()) GTEST_SKIP() << "no memory limit can be set under the address sanitizer";
    // More than the 96 MiB of room the child is given below, so the file cannot be read whole.
    const uint64_t size = 200ull * 1024 * 1024;
    // Both files are too large, so the fallback from the encrypted to the clear save runs out of
    // memory as well.
    WriteSparse(Secure(), "", size, "=");
    WriteSparse(Clear(), "key_player_PlayerName ::: ", size, " ::: System.String");
    const std::string dir = _dir.string();
    // The block runs in a child process, because the limit could not simply be lifted again
    // afterwards. The child answers by exit code: 0 when its checks hold, 3 when not. It leaves
    // through _Exit, which runs no destructors, so saving is done in the frame and is complete
    // before that.
    EXPECT_EXIT(
        {
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = rlim_t(AddressSpaceInUse() + 96ull * 1024 * 1024);
            ::setrlimit(RLIMIT_AS, &limit);
            UserDataManager m(dir);
            m.SetSaveOnWorker(false);
            m.LoadLocalSave();
            bool ok = m.state() == eUserDataManagerState::eNormal && !m.damagedSaveKeptAside().empty() &&
                      m.damagedSaveReason().find("memory") != std::string::npos;
            m.theUserData().setThePlayer_supplies(15);
            m.SaveLocalSave();
            ok = ok && !m.theUserData().userDataDirty();
            std::_Exit(ok ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // Read by the parent, which has no such limit: the child's save after the failed load really
    // reached the disk.
    EXPECT_EQ(Relaunch().theUserData().thePlayer_supplies(), 15);
}

// A file-size limit stops the write of a save half way: a failed save, like a full disk, and
// the game goes on with the old save in place and the store still to be saved.
TEST_F(SaveFile, AFileSizeLimitFailsTheSaveInsteadOfKillingTheGame) {
    for (bool onWorker : {false, true}) {
        const std::string dir = _dir.string();
        // In the child, SIGXFSZ is first set back to its default, which ends the process, so a
        // setting inherited from outside cannot hide a failure. This comes before the manager is
        // made, so as not to undo what the manager does. The save with 3 is written before the
        // limit; the later one holds a name of 300 KiB against a limit of 64 KiB, so its write
        // must stop part way.
        EXPECT_EXIT(
            {
                std::signal(SIGXFSZ, SIG_DFL);
                UserDataManager m(dir);
                m.SetSaveOnWorker(onWorker);
                m.LoadLocalSave();
                m.theUserData().setThePlayer_supplies(3);
                m.SaveLocalSave();
                rlimit limit{};
                limit.rlim_cur = limit.rlim_max = 64 * 1024;
                ::setrlimit(RLIMIT_FSIZE, &limit);
                LogCapture log;
                m.theUserData().setThePlayer_playername(std::string(300 * 1024, 'n'));
                m.RequestLocalSave();
                m.Update();
                m.WaitForPendingSave();
                bool ok = m.theUserData().userDataDirty() &&
                          log.HasWarningContaining("SaveLocalSave opening file for writing failed");
                std::_Exit(ok ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "")
            << (onWorker ? "on the worker" : "in the frame");
        EXPECT_EQ(Relaunch().theUserData().thePlayer_supplies(), 3) << "the old save is in place";
        EXPECT_EQ(Files(), std::set<std::string>{UserDataManager::kSecureFileLeaf}) << "no temporary file is left";
        // The next child starts as a copy of this process. With a manager still registered here,
        // the one built in the child would be an extra and not the instance.
        _manager.reset();
    }
}

// A date that does not read costs that one value, not the save: the rest loads and the file
// is copied aside first, as for a record that does not read.
TEST_F(SaveFile, AStoredDateThatDoesNotReadIsLeftOutAndTheRestLoads) {
    // The entry that does not read stands between two good ones, so finding both supplies and name
    // shows that loading goes on past it.
    const std::string text =
        "key_player_Supplies ::: 77 ::: System.Int64 ;;; key_local_UpgradeOfferedTime ::: 3.7.2026 4:05:09 nachm. ::: "
        "System.DateTime ;;; key_player_PlayerName ::: Bo ::: System.String";
    WriteFile(Secure(), *Utility_Crypto_Encryptor::StaticEncrypt(text));
    UserDataManager& m = Relaunch();
    EXPECT_TRUE(m.damagedSaveKeptAside().empty()) << m.damagedSaveReason();
    EXPECT_EQ(m.theUserData().thePlayer_supplies(), 77);
    EXPECT_EQ(m.theUserData().thePlayer_playername(), "Bo");
    // The key is absent, not present with a default date, so the game sees it as never stored.
    EXPECT_FALSE(m.theUserData().DataExists(UserData::kLOCALUpgradeOfferedLastTimeKey));
    ASSERT_FALSE(m.incompleteSaveCopy().empty());
    EXPECT_NE(m.incompleteSaveReason().find(UserData::kLOCALUpgradeOfferedLastTimeKey), std::string::npos);
    // The copy is made from the file as it stood, so it is still encrypted and has to be decrypted
    // before it can be compared.
    EXPECT_EQ(Utility_Crypto_Encryptor::StaticDecrypt(ReadFile(m.incompleteSaveCopy())), text);
}
