#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "core/EnumNames.h"
#include "core/ManagerInstance.h"
#include "core/Utility.h"
#include "state/UserData.h"

namespace korvane {

enum class eUserDataManagerState { eInitial = 0, eLoading = 1, eNormal = 2 };
KORVANE_ENUM_NAMES(eUserDataManagerState, KORVANE_ENUM_ENTRY(eUserDataManagerState, eInitial),
                   KORVANE_ENUM_ENTRY(eUserDataManagerState, eLoading),
                   KORVANE_ENUM_ENTRY(eUserDataManagerState, eNormal))

// Owns the store, loads it once at launch and writes it back when it has changed.
// A save is written to a temporary file next to the save, flushed to disk and renamed over
// it, so a crash, a kill or a full disk never leaves a half-written save. A save that does
// not read is kept aside under a new name, never written over, and play starts fresh.
class UserDataManager {
public:
    static Utility::ConditionalDebug DEBUG_USERDATA_ENCRYPTION;
    static constexpr const char* kUnsecureFileLeaf = "PlayerPrefs.txt";
    static constexpr const char* kSecureFileLeaf = "AdvancedPlayerPrefs.txt";
    // Far beyond any real camp (a veteran's save is a few megabytes): a larger file is kept
    // aside as damaged without being read, so a phone's memory is never spent on it.
    static constexpr uint64_t kLargestSaveBytes = 256ull * 1024 * 1024;

    // `dataDir` empty: the persistent-data directory.
    explicit UserDataManager(const std::string& dataDir = "");
    ~UserDataManager();
    UserDataManager(const UserDataManager&) = delete;
    UserDataManager& operator=(const UserDataManager&) = delete;

    static UserDataManager* Instance() { return ManagerInstance<UserDataManager>::Instance(); }
    static UserData* UserDataInstance();
    static bool StartedInitialLoad();
    static bool FinishedInitialLoad();
    // The store's save request; does nothing without a registered manager.
    static void RequestLocalSaveOnInstance();

    bool registered() const { return _registered; }
    eUserDataManagerState state() const { return _state; }
    UserData& theUserData() { return *_theUserData; }
    const std::string& secureFileName() const { return _secureFileName; }
    const std::string& unsecurefileName() const { return _unsecureFileName; }

    void LoadLocalSave();
    // Attempts a save now and waits for it (and for any save being written on the worker).
    void SaveLocalSave();
    void RequestLocalSave();
    bool localSaveRequestedOrPostponed() const { return _localSaveRequestedOrPostponed; }
    bool inActOfSaving() const { return _inActOfSaving; }

    // The frame loop calls this once per frame: finishes a save written on the worker and
    // starts the requested one.
    void Update();
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();
    // Blocks until a save being written on the worker is done.
    void WaitForPendingSave();
    // Per-frame saves encrypt and write on a worker thread (on by default); off, they are
    // written within the frame.
    void SetSaveOnWorker(bool onWorker) { _saveOnWorker = onWorker; }

    // Where a save that did not read was put aside at launch; empty when the load was clean.
    const std::string& damagedSaveKeptAside() const { return _damagedSaveKeptAside; }
    // Why that save did not read.
    const std::string& damagedSaveReason() const { return _damagedSaveReason; }
    // A save that loaded without some of what it held (a record that does not read, a
    // collection that is not JSON) is copied here before any save can drop that for good;
    // empty when nothing was left out.
    const std::string& incompleteSaveCopy() const { return _incompleteSaveCopy; }
    // What was left out.
    const std::string& incompleteSaveReason() const { return _incompleteSaveReason; }
    // A damaged save that could not be moved aside: nothing is saved in this run, so that it
    // is never written over (damagedSaveKeptAside() then names the save itself).
    bool savesBlocked() const { return _savesBlocked; }

    void UpdateDataForBackendTitleDataResult(const BackendTextMap* resultPayload);
    void UpdateDataForBackendLoginResult(const std::string& backendID, const BackendLoginPayload* resultPayload);
    void UpdateDataForBackendPlayerDataResult(const BackendTextMap* userPayload,
                                              const BackendTextMap* userReadOnlyPayload);

    // Reads a save file to its text form: decrypted when `encrypted`, with one line end
    // dropped. False with a reason when the file cannot be read, is larger than any save can
    // be, does not fit in memory, or does not decrypt.
    static bool ReadSaveText(const std::string& path, bool encrypted, std::string& text, std::string& failure);
    // Writes `content` to `path` through a flushed temporary file renamed over it.
    static bool WriteFileAtomically(const std::string& path, const std::string& content, std::string& failure);
    // The two halves: a flushed `path`.tmp, then its rename over `path`.
    static bool WriteTempFile(const std::string& path, const std::string& content, std::string& temp,
                              std::string& failure);
    static bool CommitTempFile(const std::string& temp, const std::string& path, std::string& failure);

    // Called between the chunks of every file write; a test slows writes down with it, to
    // widen the moments in which a kill lands inside one.
    static void SetBetweenWriteChunksHookForTests(void (*hook)());

    // What one save did; made on the worker, reported on the main thread.
    struct SaveOutcome {
        bool written = false;
        bool fellBackToClear = false;
        std::string writtenPath;
        std::string writtenLength;
        std::string warning;
    };

private:
    struct SaveJob {
        std::string text;
        // When set, the text is made from these on the worker.
        std::optional<UserData::Entries> entries;
        bool encryptionSelfTest = false;
        bool encrypt = true;
        std::string key;  // read on the main thread: the environment is not for workers
        std::string secure;
        std::string unsecure;
    };
    static bool ReadSaveTextOrThrow(const std::string& path, bool encrypted, std::string& text, std::string& failure);
    static SaveOutcome WriteSave(SaveJob& job);
    static SaveOutcome WriteSaveOrThrow(SaveJob& job);
    void BeginSave(bool onWorker);
    void FinishSave(const SaveOutcome& outcome);
    void PollPendingSave();
    SaveOutcome TakePendingOutcome();
    bool LoadFrom(const std::string& path, bool encrypted);
    void KeepDamagedAside(const std::string& path, const std::string& reason);
    void KeepCopyOfIncomplete(const std::string& path, const std::string& reason);

    bool _registered = false;
    eUserDataManagerState _state = eUserDataManagerState::eInitial;
    std::unique_ptr<UserData> _theUserData;
    std::string _unsecureFileName;
    std::string _secureFileName;
    bool _inActOfSaving = false;
    bool _localSaveRequestedOrPostponed = false;
    bool _saveOnWorker = true;
    std::future<SaveOutcome> _pendingSave;
    uint64_t _pendingGeneration = 0;
    std::string _damagedSaveKeptAside;
    std::string _damagedSaveReason;
    std::string _incompleteSaveCopy;
    std::string _incompleteSaveReason;
    // Set when a damaged save could not be moved aside: no save may write over it.
    bool _savesBlocked = false;
};

} // namespace korvane
