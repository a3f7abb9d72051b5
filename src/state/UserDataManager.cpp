/*
 * Keeps the player's data store on disk as one save file, encrypted or in the clear, and reads it
 * back. A save request only sets a flag; Update passes it to BeginSave, which prepares a job,
 * WriteSave carries the job out on a worker or in place, and FinishSave books the result on the
 * thread that drives the manager. LoadLocalSave has to run first, because BeginSave puts requests
 * off in any state but eNormal. New content is written beside the old save and renamed over it,
 * and the other form is removed only afterwards. A save that does not read is moved aside, or
 * saving is blocked.
 */
#include "state/UserDataManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/AnalyticsManager.h"
#include "core/Clock.h"
#include "core/DeploymentSettings.h"
#include "core/GlobalSettings.h"
#include "core/Paths.h"
#include "core/Utility_Assert.h"
#include "core/Utility_Platform.h"
#include "state/Utility_Crypto_Encryptor.h"

namespace korvane {

namespace fs = std::filesystem;

// Off by default. Together with ALLOW_DEBUG_LOGS it turns on the logged round trip in
// WriteSaveOrThrow.
Utility::ConditionalDebug UserDataManager::DEBUG_USERDATA_ENCRYPTION{false, "UserDataEncryption"};

namespace {

void Debug(const std::string& message) { Utility::ConditionalDebugLog(UserData::DEBUG_USERDATA, message); }

// With the error code overload nothing is thrown: a path that cannot be examined counts as absent,
// and so does a directory.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string ErrnoText(int err) { return std::strerror(err); }

void (*gBetweenWriteChunks)() = nullptr;

// On false, errno still holds the reason from write, and the caller has to read it before any
// other call. Content of 40000 bytes goes out as 16384, 16384 and 7232 when each write is taken
// whole, so the hook runs twice. Empty content succeeds without a write.
bool WriteAll(int fd, const std::string& content) {
    constexpr size_t kChunk = 16 * 1024;
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        if (p != content.data() && gBetweenWriteChunks) gBetweenWriteChunks();
        ssize_t n = ::write(fd, p, std::min(left, kChunk));
        if (n < 0) {
            // An interrupted call wrote nothing, so the same bytes are offered again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than offered; the next round goes on from where it stopped.
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Makes a rename durable: the directory entry itself is flushed.
void SyncDirectoryOf(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    // A bare file name has no parent part, and its entry lives in the current directory.
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // Best effort: by now the rename or removal has already happened, so a directory that cannot
    // be opened does not turn it into a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A file that was never there counts as success, since only its absence matters. failure is
// written only when false is returned.
bool RemoveIfPresent(const std::string& path, std::string& failure) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    failure = "removing " + path + " failed: " + ErrnoText(errno);
    return false;
}

// UTC, zero padded from year down to second, so names built from it sort by time. Two calls within
// one second give the same text, which is why the callers add a counter.
std::string TimeStamp() {
    DateTime now = Clock::Get().UtcNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return buf;
}

} // namespace

// Sets up the paths and the registration but reads nothing; the store stays as constructed until
// LoadLocalSave is called.
UserDataManager::UserDataManager(const std::string& dataDir) : _theUserData(std::make_unique<UserData>()) {
    // A file-size limit (ulimit -f) would otherwise kill the game in the middle of a save; with
    // the signal ignored the write fails instead, and that is a failed save like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    _registered = ManagerInstance<UserDataManager>::Register(this, "UserDataManager recreation attempt");
    std::string dir = dataDir.empty() ? Paths::PersistentDataDir() : dataDir;
    Paths::MakeDirectories(dir);
    _unsecureFileName = dir + "/" + kUnsecureFileLeaf;
    _secureFileName = dir + "/" + kSecureFileLeaf;
    if (_registered) {
        // The store is looked up at each call instead of being captured, so the provider gives an
        // empty key, not a dangling pointer, when no manager is registered.
        Utility_Platform::SetPlatformIdProvider([] {
            UserData* store = UserDataInstance();
            return store ? store->local_BackendIdentityKey() : std::string();
        });
    }
}

UserDataManager::~UserDataManager() {
    // A save already handed to the worker is finished, never abandoned half way.
    WaitForPendingSave();
    // Only the instance that installed the provider takes it away; an instance whose registration
    // was refused would otherwise clear the provider of the live one.
    if (_registered) Utility_Platform::SetPlatformIdProvider(nullptr);
    ManagerInstance<UserDataManager>::Unregister(this, "UserDataManager");
}

// The manager keeps ownership, so the pointer must not be held beyond its life. Null when no
// manager is registered.
UserData* UserDataManager::UserDataInstance() {
    UserDataManager* m = Instance();
    return m ? m->_theUserData.get() : nullptr;
}

bool UserDataManager::StartedInitialLoad() {
    UserDataManager* m = Instance();
    return m != nullptr && m->_state != eUserDataManagerState::eInitial;
}

// Also true after a save that did not read: LoadLocalSave ends in eNormal either way, then with a
// fresh store.
bool UserDataManager::FinishedInitialLoad() {
    UserDataManager* m = Instance();
    return m != nullptr && m->_state == eUserDataManagerState::eNormal;
}

// Without a registered manager the request is dropped silently.
void UserDataManager::RequestLocalSaveOnInstance() {
    if (UserDataManager* m = Instance()) m->RequestLocalSave();
}

// Only sets the flag, so many requests within a frame become one save at the next Update.
void UserDataManager::RequestLocalSave() {
    Utility::ConditionalDebugLog(UserData::DEBUG_USERDATA_AGGRESSIVE, "RequestLocalSave() called");
    _localSaveRequestedOrPostponed = true;
}

// ---------------------------------------------------------------- frame, background, quit

void UserDataManager::Update() {
    // Polled first: finishing the previous save clears _inActOfSaving, so a waiting request can
    // start within the same frame.
    PollPendingSave();
    if (_localSaveRequestedOrPostponed) BeginSave(_saveOnWorker);
}

// Saves only on the way into the background, and in place, because a suspended process may be
// ended without further notice.
void UserDataManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    Debug("Backgrounding. Call SaveLocalSave");
    SaveLocalSave();
}

void UserDataManager::OnApplicationQuit() { SaveLocalSave(); }

// Returns only when the write is over. Without the wait BeginSave would bail out on
// _inActOfSaving; and if the store changed during the worker's save, it is still dirty and this
// second save picks the change up.
void UserDataManager::SaveLocalSave() {
    WaitForPendingSave();
    BeginSave(false);
}

void UserDataManager::WaitForPendingSave() {
    if (!_pendingSave.valid()) return;
    FinishSave(TakePendingOutcome());
}

void UserDataManager::PollPendingSave() {
    if (!_pendingSave.valid()) return;
    // A wait of zero seconds only asks for the state, so the frame is never held up here.
    if (_pendingSave.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    FinishSave(TakePendingOutcome());
}

// get() empties the future, so each outcome reaches FinishSave once. An exception from the worker
// is rethrown by get() and becomes a failed outcome.
UserDataManager::SaveOutcome UserDataManager::TakePendingOutcome() {
    try {
        return _pendingSave.get();
    } catch (const std::exception& e) {
        SaveOutcome failed;
        failed.warning = std::string("SaveLocalSave failed on the save worker: ") + e.what();
        return failed;
    }
}

// ---------------------------------------------------------------- saving

void UserDataManager::BeginSave(bool onWorker) {
    const bool encrypt = GlobalSettings::ENCRYPT_SAVE_DATA;
    // Cleared for the case that there is nothing to save, then set again below once the store is
    // known to be dirty. The bailouts on state and on a running save thus leave the request
    // standing for the next Update.
    _localSaveRequestedOrPostponed = false;
    if (!_theUserData || !_theUserData->userDataDirty()) {
        Debug("SaveLocalSave - Abandon saving UserData ... not dirty");
        return;
    }
    Debug("SaveLocalSave - Try saving UserData attempt ...");
    _localSaveRequestedOrPostponed = true;
    if (_state != eUserDataManagerState::eNormal) {
        Debug("SaveLocalSave - saving UserData bailout ... state : " + EnumNameString(_state));
        return;
    }
    if (_inActOfSaving) {
        Debug("SaveLocalSave - saving UserData bailout ... inActOfSaving");
        return;
    }
    if (_savesBlocked) {
        // The request is dropped so that Update does not repeat the warning every frame; the store
        // stays dirty.
        _localSaveRequestedOrPostponed = false;
        Utility::DebugWarning("SaveLocalSave refused: a damaged save could not be moved aside and must not be "
                              "written over : " + _secureFileName);
        return;
    }
    // Stays set until FinishSave clears it, which keeps it to one save at a time.
    _inActOfSaving = true;
    _localSaveRequestedOrPostponed = false;
    // The job carries its own paths, key and flags. The worker's lambda holds only the job, not
    // the manager, so it never reaches into the live store through it.
    SaveJob job;
    job.encrypt = encrypt;
    job.key = DeploymentSettings::SaveKey();
    job.secure = _secureFileName;
    job.unsecure = _unsecureFileName;
    job.encryptionSelfTest = DEBUG_USERDATA_ENCRYPTION.enableDebug && GlobalSettings::ALLOW_DEBUG_LOGS;
    try {
        if (onWorker) {
            // Only the snapshot is made here (the kept texts shared, the changed records written);
            // the whole text, the encryption and the write happen on the worker, while play goes
            // on changing the live records.
            _theUserData->StampSaveVersion();
            job.snapshot = _theUserData->Snapshot();
            // Read on the same thread right after the snapshot, so the number belongs to exactly
            // the data being written.
            _pendingGeneration = _theUserData->changeGeneration();
            // Shared, not moved into the lambda: if no thread can be started, the job is still
            // here for the write within the frame.
            auto shared = std::make_shared<SaveJob>(std::move(job));
            try {
                // launch::async is needed. A deferred task would never report ready to
                // PollPendingSave, and the save would hang until someone waited for it.
                _pendingSave = std::async(std::launch::async, [shared] { return WriteSave(*shared); });
                return;
            } catch (const std::system_error& e) {
                // No thread to be had: this save is written within the frame instead.
                Utility::DebugWarning("SaveLocalSave could not start the save worker (" + std::string(e.what()) +
                                      "); saving within the frame");
                FinishSave(WriteSave(*shared));
                return;
            }
        }
        job.text = _theUserData->SitDownUserData();
        _pendingGeneration = _theUserData->changeGeneration();
    } catch (const std::exception& e) {
        // Making the copy or the text failed: a failed save, and the next one may still start.
        SaveOutcome failed;
        // Even this failure goes through FinishSave, because returning without it would leave
        // _inActOfSaving set and hold back every later save.
        failed.warning = std::string("SaveLocalSave failed: ") + e.what();
        FinishSave(failed);
        return;
    }
    FinishSave(WriteSave(job));
}

UserDataManager::SaveOutcome UserDataManager::WriteSave(SaveJob& job) {
    // Whatever writing runs into (memory, most likely) is a failed save, never a throw into
    // the frame loop: the store stays dirty and the old save stays in place.
    try {
        return WriteSaveOrThrow(job);
    } catch (const std::exception& e) {
        SaveOutcome failed;
        failed.warning = std::string("SaveLocalSave failed: ") + e.what();
        return failed;
    }
}

// Consumes the job: the text is built from the snapshot if there is one, and is moved away when
// saved in the clear. written becomes true only at the very end, so each early return reads as a
// failed save.
UserDataManager::SaveOutcome UserDataManager::WriteSaveOrThrow(SaveJob& job) {
    SaveOutcome outcome;
    if (job.snapshot) {
        job.text = job.snapshot->Text();
        // The text now stands on its own, so what the snapshot shares is let go before the
        // memory-hungry encryption.
        job.snapshot.reset();
    }
    // Encrypts twice and decrypts twice, so RET should equal IN. The results go only to the log;
    // the save below does not use them.
    if (job.encryptionSelfTest) {
        // The key read on the main thread: this may run on the worker.
        Utility_Crypto_Encryptor selfTest(job.key);
        auto out1 = selfTest.Encrypt(job.text).value_or("");
        auto out2 = selfTest.Encrypt(out1).value_or("");
        auto back1 = selfTest.Decrypt(out2).value_or("");
        auto ret = selfTest.Decrypt(back1).value_or("");
        Utility::ConditionalDebugLog(DEBUG_USERDATA_ENCRYPTION, "IN   : " + job.text);
        Utility::ConditionalDebugLog(DEBUG_USERDATA_ENCRYPTION, "OUT1 : " + out1);
        Utility::ConditionalDebugLog(DEBUG_USERDATA_ENCRYPTION, "OUT2 : " + out2);
        Utility::ConditionalDebugLog(DEBUG_USERDATA_ENCRYPTION, "RET  : " + ret);
    }
    std::string failure;
    // Set for the clear form and swapped only once the encrypted file is in place, so falling back
    // to the clear needs nothing undone.
    std::string target = job.unsecure;
    std::string other = job.secure;
    std::string content;
    bool placed = false;
    if (job.encrypt) {
        Utility_Crypto_Encryptor encryptor(job.key);
        auto cipher = encryptor.EncryptToBase64(job.text);
        if (cipher) {
            // The check that the cipher text decrypts to the text runs while the temporary
            // file is written; the file takes the save's name only once the check has passed.
            auto check = [&encryptor, &cipher, &job] { return encryptor.DecryptsTo(*cipher, job.text); };
            // Declared after the objects the check refers to, so it is destroyed before them. A
            // future from std::async waits for its task when destroyed, which keeps those
            // references valid even if writing the file throws.
            std::future<bool> checked;
            try {
                checked = std::async(std::launch::async, check);
            } catch (const std::system_error&) {
            }
            std::string temp, writeFailure;
            bool tempWritten = WriteTempFile(job.secure, *cipher, temp, writeFailure);
            // When no thread could be started, checked holds no task and the check runs here
            // instead. Past this line nothing else is using job.text.
            bool same = checked.valid() ? checked.get() : check();
            if (!same) {
                // The old save has not been touched yet; dropping the temporary file leaves only
                // the fallback to the clear form.
                if (tempWritten) ::unlink(temp.c_str());
            } else if (!tempWritten || !CommitTempFile(temp, job.secure, writeFailure)) {
                // A failed write ends the save instead of falling back to the clear. The temporary
                // file has already been removed and the old save still stands.
                outcome.writtenLength = std::to_string(cipher->size());
                outcome.warning =
                    "SaveLocalSave opening file for writing failed: " + job.secure + " (" + writeFailure + ")";
                return outcome;
            } else {
                outcome.writtenLength = std::to_string(cipher->size());
                target = job.secure;
                other = job.unsecure;
                placed = true;
            }
        }
        // Reached when encryption gave no result or when the check found a difference.
        if (!placed) {
            outcome.fellBackToClear = true;
            content = std::move(job.text);
        }
    } else {
        content = std::move(job.text);
    }
    if (!placed) {
        outcome.writtenLength = std::to_string(content.size());
        if (!WriteFileAtomically(target, content, failure)) {
            outcome.warning = "SaveLocalSave opening file for writing failed: " + target + " (" + failure + ")";
            return outcome;
        }
    }
    outcome.writtenPath = target;
    // Only now, with the new save in place, does the other form go, durably: were the
    // removal lost in a crash, the older encrypted form would be read before a newer clear one.
    const bool hadOther = FileExists(other);
    // If the removal fails, both forms exist and the save counts as failed, although the new file
    // is in place. The store stays dirty, so a later save tries the removal again.
    if (!RemoveIfPresent(other, failure)) {
        outcome.warning = "SaveLocalSave could not remove the older save form: " + failure;
        return outcome;
    }
    // RemoveIfPresent also succeeds for a missing file, so the directory is flushed only when a
    // file was there to remove.
    if (hadOther) SyncDirectoryOf(other);
    // A temporary file of the other form left by a killed save is of no use any more.
    std::string ignored;
    // A failure does no harm: loading never looks at this name, and WriteTempFile empties a
    // leftover before using it.
    RemoveIfPresent(other + ".tmp", ignored);
    outcome.written = true;
    return outcome;
}

// Runs on the thread that drives the manager, not on the worker. A failed save leaves the store
// dirty but sets no new request, so the retry comes with the next request, pause or quit and not
// on every frame.
void UserDataManager::FinishSave(const SaveOutcome& outcome) {
    if (outcome.fellBackToClear) {
        Utility_Assert::Fail("Encrypt - Decrypt cycle corrupted data - save in the clear this time");
        Utility::DebugWarning("Encrypt - Decrypt cycle corrupted data - save in the clear this time");
        AnalyticsManager::NewErrorEvent(AnalyticsErrorSeverity::eWarning, "Encrypt-Decrypt corruption - fallback");
    } else if (!outcome.writtenPath.empty() && outcome.writtenPath == _secureFileName) {
        Debug("SaveLocalSave - data encrypted : (length) " + outcome.writtenLength);
    }
    Debug("Try saving UserData : (length) " + outcome.writtenLength);
    if (outcome.written) {
        // If the snapshot was taken at generation 7 and the store is at 8 by now, the file lacks
        // the last change: the store stays dirty and another save is requested.
        if (_theUserData->changeGeneration() == _pendingGeneration) {
            _theUserData->DataSaved();
        } else {
            // Changed while the worker wrote: what was written is older than the store.
            _localSaveRequestedOrPostponed = true;
        }
    } else {
        Utility_Assert::Fail(outcome.warning);
        Utility::DebugWarning(outcome.warning);
    }
    _inActOfSaving = false;
    Debug("Finished try saving UserData ... ");
}

// Pass null to switch the hook off. It is called on whichever thread writes and is read without a
// lock, so change it only while no save is running.
void UserDataManager::SetBetweenWriteChunksHookForTests(void (*hook)()) { gBetweenWriteChunks = hook; }

// On success the file is complete, flushed and closed under the name in temp, and it is then up to
// the caller to rename or remove it. On failure nothing is left to clean up.
bool UserDataManager::WriteTempFile(const std::string& path, const std::string& content, std::string& temp,
                                    std::string& failure) {
    temp = path + ".tmp";
    // The name lies in the same directory as the save, so the later rename stays within one file
    // system. O_TRUNC empties what a killed save may have left.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = "cannot open " + temp + ": " + ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, content);
    // Kept at once, because the calls that follow may overwrite errno.
    int err = errno;
    // The content has to reach the disk before the rename; otherwise a crash could leave the
    // save's name on a file with missing data.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // close can still report a write error. It counts only if nothing failed earlier, so the first
    // cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        failure = "writing " + temp + " failed: " + ErrnoText(err);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool UserDataManager::CommitTempFile(const std::string& temp, const std::string& path, std::string& failure) {
    // rename replaces the old file in one step: whoever opens the path finds the whole old save or
    // the whole new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        failure = "renaming " + temp + " failed: " + ErrnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectoryOf(path);
    return true;
}

bool UserDataManager::WriteFileAtomically(const std::string& path, const std::string& content, std::string& failure) {
    std::string temp;
    return WriteTempFile(path, content, temp, failure) && CommitTempFile(temp, path, failure);
}

// ---------------------------------------------------------------- loading

bool UserDataManager::ReadSaveText(const std::string& path, bool encrypted, std::string& text, std::string& failure) {
    text.clear();
    SaveText save;
    if (!ReadSave(path, encrypted, save, failure)) return false;
    try {
        // save.text is only a view into a buffer that goes away on return, so the caller gets a
        // copy.
        text.assign(save.text);
    } catch (const std::bad_alloc&) {
        failure = "there is not enough memory to read " + path;
        return false;
    }
    return true;
}

// On false, save is empty: it is reset first, and ReadSaveOrThrow fills it only as its last step.
bool UserDataManager::ReadSave(const std::string& path, bool encrypted, SaveText& save, std::string& failure) {
    save = SaveText{};
    try {
        return ReadSaveOrThrow(path, encrypted, save, failure);
    } catch (const std::bad_alloc&) {
        // A phone's memory limit is no reason to fail the launch: the save is kept aside.
        save = SaveText{};
        failure = "there is not enough memory to read " + path;
        return false;
    }
}

bool UserDataManager::ReadSaveOrThrow(const std::string& path, bool encrypted, SaveText& save, std::string& failure) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failure = "cannot open " + path + ": " + ErrnoText(errno);
        return false;
    }
    // Closes the file on every early return and also when an allocation throws.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        failure = "cannot read the size of " + path + ": " + ErrnoText(errno);
        return false;
    }
    // Checked before the buffer is sized, so an absurd file costs no memory. The cast turns a
    // negative size into a huge one, which is refused as well.
    if (uint64_t(st.st_size) > kLargestSaveBytes) {
        failure = "the file is " + std::to_string(uint64_t(st.st_size)) + " bytes, more than any save can be (" +
                  std::to_string(kLargestSaveBytes) + ")";
        return false;
    }
    // Read at its known size into the one buffer the save lives in from then on; a file that
    // grows meanwhile is read to its end.
    auto buffer = std::make_shared<std::string>();
    std::string& text = *buffer;
    text.resize(size_t(st.st_size));
    size_t got = 0;
    char more[16 * 1024];
    while (true) {
        // A file of 100 bytes fills the buffer first; the next read goes to the spare array and
        // returns 0, which ends the loop. Had the file grown by 20, those 20 would be appended and
        // the reading would go on.
        const bool known = got < text.size();
        ssize_t n = known ? ::read(fd, text.data() + got, text.size() - got) : ::read(fd, more, sizeof more);
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = "reading " + path + " failed: " + ErrnoText(errno);
            return false;
        }
        if (n == 0) break;
        if (known) {
            got += size_t(n);
            continue;
        }
        // The first size check saw only the size at opening, so growth is measured against the
        // limit again.
        if (text.size() + size_t(n) > kLargestSaveBytes) {
            failure = "the file grows beyond what any save can be (" + std::to_string(kLargestSaveBytes) + ")";
            return false;
        }
        text.append(more, size_t(n));
        got = text.size();
    }
    // A file that shrank ends early; this cuts off the zero bytes left over from the resize.
    text.resize(got);
    size_t offset = 0, size = text.size();
    if (encrypted) {
        // Decoded and decrypted over the file's own bytes: no second copy of the save.
        std::string why;
        if (!Utility_Crypto_Encryptor().DecryptInPlace(text, offset, size, &why)) {
            failure = why;
            return false;
        }
    }
    std::string_view view(text.data() + offset, size);
    // One line end at most, as an editor may have added.
    if (!view.empty() && view.back() == '\n') {
        // A text "abc\r\n" becomes "abc", while "abc\n\n" keeps its first line end. A lone "\r" at
        // the end is left alone.
        view.remove_suffix(1);
        if (!view.empty() && view.back() == '\r') view.remove_suffix(1);
    }
    save.text = view;
    // Moving the pointer does not move the string it owns, so the view set above stays valid for
    // as long as someone holds the block.
    save.block = std::move(buffer);
    return true;
}

void UserDataManager::KeepDamagedAside(const std::string& path, const std::string& reason) {
    // A new name next to the file; an earlier damaged save is never replaced.
    const std::string stem = path + ".damaged-" + TimeStamp();
    std::string aside = stem;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as a taken name.
    // Further names end in -2, -3 and so on.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = stem + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        // The damaged file still has the save's own name, so the next save would replace it;
        // BeginSave refuses while this is set.
        _savesBlocked = true;
        Utility::DebugWarning("LoadLocalSave : the save " + path + " does not read (" + reason +
                              ") and could not be moved aside: " + ec.message() + "; saving is off for this run");
        _damagedSaveKeptAside = path;
    } else {
        Utility::DebugWarning("LoadLocalSave : the save " + path + " does not read (" + reason + "); kept as " + aside +
                              " and play starts on a fresh store");
        _damagedSaveKeptAside = aside;
    }
    _damagedSaveReason = reason;
}

// Copies instead of moving, since the store did load and play goes on with it. The next save
// replaces the original, and with it the parts that were not taken over.
void UserDataManager::KeepCopyOfIncomplete(const std::string& path, const std::string& reason) {
    const std::string stem = path + ".incomplete-" + TimeStamp();
    std::string copy = stem;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(copy, ec)); ++n) copy = stem + "-" + std::to_string(n);
    // With no option set, an existing target is an error and is not overwritten.
    fs::copy_file(path, copy, fs::copy_options::none, ec);
    if (ec) {
        Utility::DebugWarning("LoadLocalSave : the save " + path + " loaded without part of it (" + reason +
                              ") and no copy of it could be kept: " + ec.message());
        // Unlike a damaged save that cannot be moved, this does not block saving; the fields for
        // the copy just stay empty.
        return;
    }
    Utility::DebugWarning("LoadLocalSave : the save " + path + " loaded without part of it (" + reason +
                          "); a copy is kept as " + copy);
    _incompleteSaveCopy = copy;
    _incompleteSaveReason = reason;
}

// False means that the file did not read and was handed to KeepDamagedAside, so the caller may try
// the other form. An empty save counts as loaded and leaves the store as it was.
bool UserDataManager::LoadFrom(const std::string& path, bool encrypted) {
    Debug("LoadLocalSave : file exists : " + path);
    SaveText save;
    std::string failure;
    if (!ReadSave(path, encrypted, save, failure)) {
        KeepDamagedAside(path, failure);
        return false;
    }
    if (save.text.empty()) {
        Debug("Loaded UserData ... NO serializedUserData FOUND");
        return true;
    }
    Debug("Loaded UserData ... ");
    // The block goes along with the text because the text is only a view into it.
    if (!_theUserData->StandUpUserData(save.block, save.text, &failure)) {
        save = SaveText{};
        KeepDamagedAside(path, failure);
        return false;
    }
    const auto& losses = _theUserData->loadLosses();
    if (!losses.empty()) {
        std::string reason = losses.front();
        // Three losses give the first one followed by " (and 2 more)".
        if (losses.size() > 1) reason += " (and " + std::to_string(losses.size() - 1) + " more)";
        KeepCopyOfIncomplete(path, reason);
    }
    return true;
}

void UserDataManager::LoadLocalSave() {
    Debug("LoadLocalSave() called");
    // Holds saves back while the store is being filled; BeginSave keeps their request for later.
    _state = eUserDataManagerState::eLoading;
    _damagedSaveKeptAside.clear();
    _damagedSaveReason.clear();
    _incompleteSaveCopy.clear();
    _incompleteSaveReason.clear();
    // Both forms can exist when a save was cut off between placing the new file and removing the
    // other. The encrypted one is then read first.
    bool haveSecure = FileExists(_secureFileName);
    bool haveClear = FileExists(_unsecureFileName);
    if (haveSecure) {
        // A clear file beside a damaged encrypted one is an older save: better than nothing.
        if (!LoadFrom(_secureFileName, true) && haveClear && !_savesBlocked) LoadFrom(_unsecureFileName, false);
    } else if (haveClear) {
        LoadFrom(_unsecureFileName, false);
    } else {
        Debug("LoadLocalSave : file exists : NONE");
        Debug("Loaded UserData ... NO serializedUserData FOUND");
    }
    // Set whatever the outcome, so requests held back during the load go through at the next
    // Update.
    _state = eUserDataManagerState::eNormal;
}

// ---------------------------------------------------------------- backend

void UserDataManager::UpdateDataForBackendTitleDataResult(const BackendTextMap* resultPayload) {
    // The payload pointer is passed on as it comes, null included, and no save is requested here;
    // the same holds for the two methods below.
    _theUserData->UpdateDataForBackendTitleDataResult(resultPayload);
}

void UserDataManager::UpdateDataForBackendLoginResult(const std::string& backendID,
                                                      const BackendLoginPayload* resultPayload) {
    _theUserData->UpdateDataForBackendLoginResult(backendID, resultPayload);
}

void UserDataManager::UpdateDataForBackendPlayerDataResult(const BackendTextMap* userPayload,
                                                           const BackendTextMap* userReadOnlyPayload) {
    _theUserData->UpdateDataForBackendPlayerDataResult(userPayload, userReadOnlyPayload);
}

} // namespace korvane
