#pragma once
#include <string>
#include <vector>

namespace korvane {

// The audio setup file: which files make each sound group (its variations, one drawn at
// random per play) and each playlist (clips in order, looping or not). File names are
// relative to the folder of the setup file.
class AudioSetup {
public:
    struct SoundGroup {
        std::string name;
        float volume = 1.f;
        std::vector<std::string> variations;
        bool loop = false;  // plays until stopped (the typing sound)
    };
    struct Playlist {
        std::string name;
        float volume = 1.f;
        bool loop = true;
        std::vector<std::string> clips;
    };

    std::string baseDir;
    std::vector<SoundGroup> soundGroups;
    std::vector<Playlist> playlists;

    // Reads the setup; every unusable entry is skipped with a warning that names it.
    // `ok` is false when the text as a whole could not be used.
    static AudioSetup FromText(const std::string& text, const std::string& sourceName, const std::string& baseDir,
                               bool& ok);
    static AudioSetup FromFile(const std::string& path, bool& ok);

    const SoundGroup* FindGroup(const std::string& name) const;
    const Playlist* FindPlaylist(const std::string& name) const;
};

} // namespace korvane
