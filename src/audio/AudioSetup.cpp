/*
 * Turns the JSON audio setup into plain lists of sound groups and playlists, without touching a
 * sound file or a device. Text goes through one parse, then each section is walked entry by entry,
 * and small readers replace a bad volume by a default or drop a bad file name. An entry left with
 * no file is dropped, so what reaches the lists has at least one name to load. Problems are
 * reported as warnings, while the success flag speaks only for the text as a whole.
 */
#include "audio/AudioSetup.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Utility.h"
#include "core/Utility_JSON.h"

namespace korvane {

namespace {
constexpr const char* kGroupsKey = "soundGroups";
constexpr const char* kPlaylistsKey = "playlists";

void Warn(const std::string& source, const std::string& message) {
    Utility::DebugWarning("audio setup '" + source + "': " + message);
}

// A volume out of range is replaced, not clamped: 1.5 and -0.2 both give 1, while 0.3 is kept. A
// missing volume gives 1 without a warning.
float ReadVolume(const Json& entry, const std::string& source, const std::string& what) {
    if (!entry.contains("volume")) return 1.f;
    const Json& v = entry["volume"];
    if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0 && v.get<double>() <= 1.0)
        return v.get<float>();
    Warn(source, what + ": volume " + Utility_JSON::ValueText(v) + " is not a number from 0 to 1; 1 is used");
    return 1.f;
}

// The file names of a list; blanks and non-texts are skipped with a warning.
std::vector<std::string> ReadFiles(const Json& entry, const char* key, const std::string& source,
                                   const std::string& what) {
    // A missing or wrongly typed list gives an empty result, which the caller then takes as a
    // reason to skip the whole entry, so that case warns twice. An empty list warns only in the
    // caller.
    std::vector<std::string> files;
    if (!entry.contains(key) || !entry[key].is_array()) {
        Warn(source, what + ": '" + key + "' is missing or not a list");
        return files;
    }
    for (const Json& f : entry[key]) {
        if (f.is_string() && !Utility_JSON::Trimmed(f.get<std::string>()).empty())
            files.push_back(Utility_JSON::Trimmed(f.get<std::string>()));
        else
            Warn(source, what + ": " + Utility_JSON::ValueText(f) + " is not a file name; skipped");
    }
    return files;
}
} // namespace

AudioSetup AudioSetup::FromText(const std::string& text, const std::string& source, const std::string& baseDir,
                                bool& ok) {
    AudioSetup setup;
    setup.baseDir = baseDir;
    Json doc = Utility_JSON::ParseOrDiscarded(text);
    if (!doc.is_object()) {
        Warn(source, "not a JSON object; no sound will play");
        ok = false;
        return setup;
    }
    // From here the setup counts as usable, even when a section is missing or each of its entries
    // is skipped; those cases only warn.
    ok = true;

    if (doc.contains(kGroupsKey) && doc[kGroupsKey].is_object()) {
        for (const auto& [name, entry] : doc[kGroupsKey].items()) {
            std::string what = "sound group '" + name + "'";
            if (!entry.is_object()) {
                Warn(source, what + " is not an object; skipped");
                continue;
            }
            // The values follow the member order of SoundGroup; loop comes last there and keeps
            // its default of false unless the entry sets it.
            SoundGroup group{name, ReadVolume(entry, source, what), ReadFiles(entry, "variations", source, what)};
            if (entry.contains("loop")) {
                if (entry["loop"].is_boolean()) group.loop = entry["loop"].get<bool>();
                else Warn(source, what + ": 'loop' is not true or false; it plays once");
            }
            if (group.variations.empty()) {
                Warn(source, what + " has no variation; skipped");
                continue;
            }
            setup.soundGroups.push_back(std::move(group));
        }
    } else {
        Warn(source, std::string("'") + kGroupsKey + "' is missing or not an object");
    }

    if (doc.contains(kPlaylistsKey) && doc[kPlaylistsKey].is_object()) {
        for (const auto& [name, entry] : doc[kPlaylistsKey].items()) {
            std::string what = "playlist '" + name + "'";
            if (!entry.is_object()) {
                Warn(source, what + " is not an object; skipped");
                continue;
            }
            // Playlist declares loop before its clips, so the default of true has to be passed in
            // the middle here.
            Playlist list{name, ReadVolume(entry, source, what), true, ReadFiles(entry, "clips", source, what)};
            if (entry.contains("loop")) {
                if (entry["loop"].is_boolean()) list.loop = entry["loop"].get<bool>();
                else Warn(source, what + ": 'loop' is not true or false; it loops");
            }
            if (list.clips.empty()) {
                Warn(source, what + " has no clip; skipped");
                continue;
            }
            setup.playlists.push_back(std::move(list));
        }
    } else {
        Warn(source, std::string("'") + kPlaylistsKey + "' is missing or not an object");
    }
    return setup;
}

// On a file that cannot be opened the result has no groups or playlists but still carries its base
// folder, so a caller may load it like any other setup.
AudioSetup AudioSetup::FromFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Utility::DebugWarning("audio setup '" + path + "' could not be opened; no sound will play");
        ok = false;
        AudioSetup empty;
        empty.baseDir = std::filesystem::path(path).parent_path().string();
        return empty;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromText(text, path, std::filesystem::path(path).parent_path().string(), ok);
}

// A linear search where the first match wins. The pointer leads into the vector and is good only
// until soundGroups changes or the setup goes away; null means no such name.
const AudioSetup::SoundGroup* AudioSetup::FindGroup(const std::string& name) const {
    for (const auto& g : soundGroups)
        if (g.name == name) return &g;
    return nullptr;
}

const AudioSetup::Playlist* AudioSetup::FindPlaylist(const std::string& name) const {
    for (const auto& p : playlists)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace korvane
