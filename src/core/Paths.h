#pragma once
#include <string>

namespace korvane {

// Where the game finds its files and keeps the player's.
class Paths {
public:
    // The persistent-data directory: where the save and the audio settings live.
    // Default: $XDG_DATA_HOME/ostrel/korvane (or ~/.local/share/ostrel/korvane), the same
    // place SDL_GetPrefPath("ostrel", "korvane") gives on Linux. Created on first use.
    static std::string PersistentDataDir();
    static void SetPersistentDataDir(const std::string& dir);

    // The assets directory (content, art, sounds). Default: "assets" next to the executable,
    // else the source tree's assets when running from a build directory.
    static std::string AssetsDir();
    static void SetAssetsDir(const std::string& dir);
    // The content directory: AssetsDir()/content unless set (`--content-dir`).
    static std::string ContentDir();
    static void SetContentDir(const std::string& dir);

    static std::string ExecutableDir();
    static bool MakeDirectories(const std::string& dir);
};

} // namespace korvane
