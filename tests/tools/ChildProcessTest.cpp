// The one way the tests run our executables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

using namespace korvane;
namespace fs = std::filesystem;

TEST(ChildProcess, ArgumentsReachTheChildAsTheyAreAndItsAnswerComesBack) {
    // The executable and its arguments hold blanks and quotes; no shell ever splits them.
    test_files::ScopedTempDir dir("child 'process'");
    const fs::path tool = dir / "korvane tool";
    fs::copy_file(KORVANE_TOOL_PATH, tool);
    const fs::path save = dir / "a save; $(touch gone).txt";
    test_files::WriteFile(save, "key_player_Supplies ::: 120 ::: System.Int64");

    test_support::ChildCommand check;
    check.argv = {tool.string(), "save", "check", save.string()};
    test_support::ChildResult clean = test_support::RunChild(check);
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_NE(clean.out.find(save.string()), std::string::npos) << clean.out;
    EXPECT_FALSE(fs::exists(dir / "gone"));

    // Stdin, an environment of its own, and both streams; the test's own environment is untouched.
    test_support::ScopedEnvironment mine("KORVANE_SAVE_KEY", "the test's own");
    test_support::ChildCommand encrypt;
    encrypt.argv = {tool.string(), "save", "encrypt"};
    // The output is larger than the input, so the child's stdout has to be drained while its stdin
    // is still being fed; writing all the input first could leave parent and child each waiting on
    // a full pipe.
    encrypt.stdinText = std::string(200000, 'x'); // more than a pipe holds
    // The test process has this variable set just above, so nullopt has to take it away from the
    // child; an inherited value would not do.
    encrypt.environment["KORVANE_SAVE_KEY"] = std::nullopt;
    test_support::ChildResult cipher = test_support::RunChild(encrypt);
    EXPECT_EQ(cipher.exitCode, 0) << cipher.err;
    EXPECT_GT(cipher.out.size(), 200000u);
    // Same command and input, only the key differs. A refusal must leave stdout empty, so no
    // partial cipher text can pass for a result.
    encrypt.environment["KORVANE_SAVE_KEY"] = "short";
    test_support::ChildResult refused = test_support::RunChild(encrypt);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_FALSE(refused.err.empty());
    EXPECT_STREQ(std::getenv("KORVANE_SAVE_KEY"), "the test's own");

    test_support::ChildCommand missing;
    missing.argv = {(dir / "no such tool").string()};
    // A program that cannot be started comes back as exit code -1, not as an exception.
    EXPECT_EQ(test_support::RunChild(missing).exitCode, -1);
}

// Both endings give exit code -1, so a caller needs timedOut and signal to tell a hang from a
// death.
TEST(ChildProcess, AChildThatHangsOrDiesIsReportedSo) {
    test_support::ChildCommand hang;
    hang.argv = {"/bin/sleep", "30"};
    hang.timeout = std::chrono::milliseconds(300);
    test_support::ChildResult slow = test_support::RunChild(hang);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_EQ(slow.exitCode, -1);

    test_support::ChildCommand killed;
    // $$ is the shell's own process id, so it kills itself after both echoes; what it wrote before
    // dying must still arrive.
    killed.argv = {"/bin/sh", "-c", "echo out; echo err >&2; kill -SEGV $$"};
    killed.mergeStderr = true;
    test_support::ChildResult died = test_support::RunChild(killed);
    EXPECT_EQ(died.exitCode, -1);
    EXPECT_EQ(died.signal, SIGSEGV);
    EXPECT_EQ(died.out, "out\nerr\n");
}
