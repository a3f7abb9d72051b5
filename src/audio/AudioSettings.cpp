#include "audio/AudioSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "core/Paths.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"

namespace korvane {

namespace {
constexpr const char* kMixerVolumeKey = "mixerVolume";
constexpr const char* kMusicVolumeKey = "musicVolume";
constexpr const char* kMusicMutedKey = "musicMuted";

struct State {
    std::string loadedFrom;  // empty: not read yet
    std::optional<float> mixerVolume;
    std::optional<float> musicVolume;
    std::optional<bool> musicMuted;
    uint64_t changes = 0;
    std::string lastWritten;  // the text last saved, so setting the same values writes nothing
    // A settings file that cannot be written is said once a run: the volumes are set again
    // at every start and music request, and each would repeat the same warning.
    bool writeFailureWarned = false;
};

State& TheState() {
    static State state;
    return state;
}

std::optional<float> ReadVolume(const Json& doc, const char* key, const std::string& path) {
    if (!doc.contains(key)) return std::nullopt;
    const Json& v = doc[key];
    if (v.is_number() && std::isfinite(v.get<double>())) return std::clamp(v.get<float>(), 0.f, 1.f);
    Utility::DebugWarning("audio settings '" + path + "': '" + key + "' is not a number (" +
                          Utility_JSON::ValueText(v) + "); it is treated as unset");
    return std::nullopt;
}

void Load(State& s, const std::string& path) {
    s.loadedFrom = path;
    s.mixerVolume.reset();
    s.musicVolume.reset();
    s.musicMuted.reset();
    s.lastWritten.clear();
    s.writeFailureWarned = false;
    ++s.changes;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // a first run
    if (!std::filesystem::is_regular_file(path, ec)) {
        // Something that is no file (a folder) cannot be read, and is not ours to move.
        Utility::DebugWarning("audio settings '" + path + "' is not a file; the defaults are used");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json doc = Utility_JSON::ParseOrDiscarded(text);
    if (!doc.is_object()) {
        // Keep the damaged file aside rather than write over it.
        std::string aside = path + ".damaged";
        std::filesystem::rename(path, aside, ec);
        Utility::DebugWarning("audio settings '" + path + "' could not be read; the defaults are used" +
                              (ec ? std::string(" (the file could not be moved aside)")
                                  : " and the file is kept as '" + aside + "'"));
        return;
    }
    s.mixerVolume = ReadVolume(doc, kMixerVolumeKey, path);
    s.musicVolume = ReadVolume(doc, kMusicVolumeKey, path);
    if (doc.contains(kMusicMutedKey)) {
        if (doc[kMusicMutedKey].is_boolean()) s.musicMuted = doc[kMusicMutedKey].get<bool>();
        else
            Utility::DebugWarning("audio settings '" + path + "': '" + kMusicMutedKey + "' is not true or false (" +
                                  Utility_JSON::ValueText(doc[kMusicMutedKey]) + "); it is treated as unset");
    }
}

State& Loaded() {
    State& s = TheState();
    std::string path = AudioSettings::FilePath();
    if (s.loadedFrom != path) Load(s, path);
    return s;
}

// The shortest text that reads back as the same float, so 0.2 is stored as 0.2.
Json VolumeJson(float v) { return Json(std::stod(fmt::format("{}", v))); }

void Save(State& s) {
    Json doc = Json::object();
    if (s.mixerVolume) doc[kMixerVolumeKey] = VolumeJson(*s.mixerVolume);
    if (s.musicVolume) doc[kMusicVolumeKey] = VolumeJson(*s.musicVolume);
    if (s.musicMuted) doc[kMusicMutedKey] = *s.musicMuted;
    std::string text = doc.dump(2) + "\n";
    // The volume is set again at every start and music request; only a change is written.
    if (text == s.lastWritten) return;
    ++s.changes;
    const std::string& path = s.loadedFrom;
    std::string temp = path + ".tmp";
    auto failed = [&s, &temp](const std::string& warning) {
        // Half a temporary file is of no use to anyone; it goes at once.
        std::error_code ignored;
        if (!std::filesystem::is_directory(temp, ignored)) std::filesystem::remove(temp, ignored);
        if (s.writeFailureWarned) return;
        s.writeFailureWarned = true;
        Utility::DebugWarning(warning + "; they apply to this run only");
    };
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return failed("audio settings could not be written to '" + temp + "'");
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) return failed("audio settings could not be saved as '" + path + "' (" + ec.message() + ")");
    s.lastWritten = text;
}

// Volumes are kept within 0..1; a value that is not a number leaves the stored one alone.
bool Sanitised(float& volume) {
    if (!std::isfinite(volume)) {
        Utility::DebugWarning("audio settings: a volume that is not a number was ignored");
        return false;
    }
    volume = std::clamp(volume, 0.f, 1.f);
    return true;
}
} // namespace

std::string AudioSettings::FilePath() {
    return (std::filesystem::path(Paths::PersistentDataDir()) / kFileName).string();
}

std::optional<float> AudioSettings::MixerVolume() { return Loaded().mixerVolume; }
std::optional<float> AudioSettings::MusicVolume() { return Loaded().musicVolume; }
std::optional<bool> AudioSettings::MusicMuted() { return Loaded().musicMuted; }

void AudioSettings::SetMixerVolume(float volume) {
    if (!Sanitised(volume)) return;
    State& s = Loaded();
    s.mixerVolume = volume;
    Save(s);
}

void AudioSettings::SetMusicVolume(float volume) {
    if (!Sanitised(volume)) return;
    State& s = Loaded();
    s.musicVolume = volume;
    Save(s);
}

void AudioSettings::SetMusicMuted(bool muted) {
    State& s = Loaded();
    s.musicMuted = muted;
    Save(s);
}

uint64_t AudioSettings::ChangeCount() { return Loaded().changes; }

void AudioSettings::Reload() { TheState().loadedFrom.clear(); }

} // namespace korvane
