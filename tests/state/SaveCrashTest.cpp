#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include "core/Clock.h"
#include "core/GlobalSettings.h"
#include "core/Random.h"
#include "state/UserDataManager.h"
#include "support/GameGlobals.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCounterKey = "crash_counter";
constexpr const char* kPayloadKey = "crash_payload";

// Large enough that a kill often lands inside the write, and tied to the counter so that a
// mix of two saves shows.
std::string PayloadFor(int64_t counter) {
    std::string unit = std::to_string(counter) + ";;;:::\\|";
    std::string out;
    out.reserve(100000);
    while (out.size() < 100000) out += unit;
    return out;
}

void WriteState(UserData& store, int64_t counter) {
    store.SetLong(kCounterKey, counter, true);
    store.SetString(kPayloadKey, PayloadFor(counter), true);
}

// Saves a rising counter until killed, telling the parent each counter it finished saving.
[[noreturn]] void SaveForever(const std::string& dir, int reportFd) {
    alarm(30);  // never outlives a stuck parent
    // Slow writes, so that many kills land inside one.
    UserDataManager::SetBetweenWriteChunksHookForTests([] { usleep(500); });
    UserDataManager m(dir);
    m.LoadLocalSave();
    int64_t counter = m.theUserData().GetLong(kCounterKey, -1);
    for (;;) {
        WriteState(m.theUserData(), ++counter);
        m.SaveLocalSave();
        if (m.theUserData().userDataDirty()) _exit(3);  // the save failed
        if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
}

bool ReadCounter(int fd, int64_t& out) {
    size_t got = 0;
    auto* p = reinterpret_cast<char*>(&out);
    while (got < sizeof out) {
        ssize_t n = read(fd, p + got, sizeof out - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

} // namespace

// A process killed at any moment of a save leaves a save that loads to one of the states it
// wrote: never a damaged one, never none.
TEST(SaveCrash, KilledMidSaveAlwaysLeavesAWholeSave) {
    test_support::ScopedGameGlobals globals(2024);
    fs::path dir = fs::temp_directory_path() / ("korvane-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        UserDataManager first(dir.string());
        first.LoadLocalSave();
        WriteState(first.theUserData(), 0);
        first.SaveLocalSave();
    }

    int64_t lastSeen = 0;
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(dir.string(), fds[1]);
        }
        close(fds[1]);
        // Time one whole save of the saver, then kill it at a random moment of the next one.
        int64_t reported = -1;
        bool savedOnce = ReadCounter(fds[0], reported);
        double start = Clock::Get().SteadySeconds();
        savedOnce = savedOnce && ReadCounter(fds[0], reported);
        int cycleMicros = int((Clock::Get().SteadySeconds() - start) * 1e6);
        std::this_thread::sleep_for(std::chrono::microseconds(Random::Range(0, cycleMicros + 1)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        for (int64_t c = 0; ReadCounter(fds[0], c);) reported = c;
        close(fds[0]);
        ASSERT_TRUE(savedOnce) << "round " << round << ": the saver stopped before its first save, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the saver died on its own";

        UserDataManager check(dir.string());
        check.LoadLocalSave();
        ASSERT_TRUE(check.damagedSaveKeptAside().empty())
            << "round " << round << ": " << check.damagedSaveReason();
        ASSERT_TRUE(fs::exists(check.secureFileName())) << "round " << round << ": no save left";
        int64_t counter = check.theUserData().GetLong(kCounterKey, -1);
        // The last save it reported, or the one it finished just before the kill.
        ASSERT_TRUE(counter == reported || counter == reported + 1)
            << "round " << round << ": loaded " << counter << " after the saver reported " << reported;
        ASSERT_EQ(check.theUserData().GetString(kPayloadKey, ""), PayloadFor(counter))
            << "round " << round << ": a state that was never written";
        lastSeen = counter;
    }
    EXPECT_GE(lastSeen, kRounds) << "every round finished at least one save";
    fs::remove_all(dir);
}
