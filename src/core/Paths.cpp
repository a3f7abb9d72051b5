/*
 * Works out the directories the game reads from and writes to. Each setter stores a string that
 * its getter consults first, and an empty string brings the default back. Content falls back on
 * assets and assets on the executable's directory, so setting the assets directory moves the
 * content too unless that has a setting of its own.
 */
#include "core/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace korvane {

namespace fs = std::filesystem;

namespace {
std::string& DataDirOverride() {
    static std::string dir;
    return dir;
}
std::string& AssetsDirOverride() {
    static std::string dir;
    return dir;
}
std::string& ContentDirOverride() {
    static std::string dir;
    return dir;
}
} // namespace

bool Paths::MakeDirectories(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories also returns false for a directory that was there already, so success is
    // judged by what stands at the path afterwards.
    return fs::is_directory(dir, ec);
}

std::string Paths::PersistentDataDir() {
    std::string dir = DataDirOverride();
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) dir = std::string(xdg) + "/ostrel/korvane";
        else if (home && *home) dir = std::string(home) + "/.local/share/ostrel/korvane";
        else dir = "./korvane-data";
    }
    MakeDirectories(dir);
    return dir;
}

void Paths::SetPersistentDataDir(const std::string& dir) { DataDirOverride() = dir; }

std::string Paths::ExecutableDir() {
    std::error_code ec;
    // Linux links this path to the running binary, so the working directory does not matter.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string Paths::AssetsDir() {
    if (!AssetsDirOverride().empty()) return AssetsDirOverride();
    std::error_code ec;
    fs::path next = fs::path(ExecutableDir()) / "assets";
    if (fs::is_directory(next, ec)) return next.string();
#ifdef KORVANE_SOURCE_DIR
    return std::string(KORVANE_SOURCE_DIR) + "/assets";
#else
    return next.string();
#endif
}

void Paths::SetAssetsDir(const std::string& dir) { AssetsDirOverride() = dir; }

std::string Paths::ContentDir() {
    if (!ContentDirOverride().empty()) return ContentDirOverride();
    return AssetsDir() + "/content";
}

void Paths::SetContentDir(const std::string& dir) { ContentDirOverride() = dir; }

} // namespace korvane
