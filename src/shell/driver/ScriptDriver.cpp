/*
 * Plays a list of parsed commands against the engine, one after another, until one ends the run.
 * Run hands each command to Execute, which feeds input, moves the clock or plays frames; game time
 * passes through Frame, which also keeps the CPU figures for Summary. The conditions of expect and
 * wait-until share one test, Holds, which also words what was there instead. A failing command
 * goes through Fail, which saves the evidence, prints the report and returns false, and that false
 * stops Run. The sound counts are state shared between commands: Run keeps the baseline and
 * SoundStarted compares with it.
 */
#include "shell/driver/ScriptDriver.h"

#include <SDL_keycode.h>
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "audio/AudioSystem.h"
#include "audio/SoundManager.h"
#include "core/Clock.h"
#include "core/Paths.h"
#include "core/Utility.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "shell/driver/UiInspector.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/ModalManager.h"

namespace korvane {

namespace {
double ThreadCpuMs() { return Clock::ThreadCpuMilliseconds(); }

// The cast matters: std::tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Whole seconds are cut, not rounded, from one minute up: 3725 gives 1h02m05s and 75.9 gives
// 1m15s. Below a minute two decimals are kept, so 12.5 gives 12.50s.
std::string GameTime(double seconds) {
    char buf[64];
    long total = long(seconds);
    if (total >= 3600) std::snprintf(buf, sizeof buf, "%ldh%02ldm%02lds", total / 3600, total / 60 % 60, total % 60);
    else if (total >= 60) std::snprintf(buf, sizeof buf, "%ldm%02lds", total / 60, total % 60);
    else std::snprintf(buf, sizeof buf, "%.2fs", seconds);
    return buf;
}
} // namespace

// The engine is held by reference, so it must outlive the driver; the clock is shared.
ScriptDriver::ScriptDriver(Engine& engine, std::shared_ptr<ManualClock> clock, std::vector<ScriptCommand> commands,
                           Options options)
    : _engine(engine), _clock(std::move(clock)), _commands(std::move(commands)), _options(std::move(options)) {}

// The thread's CPU clock is read on both sides of the engine's frame alone, so the driver's own
// work between frames stays out of the figures.
void ScriptDriver::Frame() {
    double before = ThreadCpuMs();
    _engine.Frame(_options.frameSeconds);
    _cpuMs.push_back(ThreadCpuMs() - before);
    ++_frames;
    _gameSeconds += _options.frameSeconds;
}

void ScriptDriver::Frames(double seconds) {
    // The frames that fit, at least one: a wait always lets the game move on.
    long n = std::max(1L, long(seconds / _options.frameSeconds + 0.5));
    // The count is rounded to the nearest frame: at 1/60 s, 0.5 s plays 30 frames, 0.03 s (1.8
    // frames) plays 2, and 0 s still plays 1. A quit request ends the wait early, and Run then
    // reports it.
    for (long i = 0; i < n && !_engine.quitRequested(); ++i) Frame();
}

std::string ScriptDriver::Summary() const {
    // A copy is sorted, so the samples stay in the order they were played.
    std::vector<double> v = _cpuMs;
    double median = 0, worst = 0;
    if (!v.empty()) {
        std::sort(v.begin(), v.end());
        // With an even count this is the upper of the two middle values: of 4 samples, the third
        // smallest.
        median = v[v.size() / 2];
        worst = v.back();
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "%llu frames, %s of game time, CPU per frame median %.2f ms, worst %.2f ms",
                  static_cast<unsigned long long>(_frames), GameTime(_gameSeconds).c_str(), median, worst);
    return buf;
}

ScriptDriver::Outcome ScriptDriver::Run() {
    for (const auto& c : _commands) {
        // quit and kill are handled here and do not reach Execute; no frame is played for them,
        // and they differ only in the message and the outcome returned.
        if (c.verb == "quit") {
            std::cout << _options.scriptName << ": quit after " << Summary() << std::endl;
            return Outcome::eQuit;
        }
        if (c.verb == "kill") {
            std::cout << _options.scriptName << ": killed after " << Summary() << std::endl;
            return Outcome::eKilled;
        }
        // The sounds heard so far, kept as the baseline of `expect sound` when this command
        // plays a frame; one that only looks (or finds its condition at once) leaves it standing.
        const AudioSystem* audio = AudioSystem::Instance();
        std::map<std::string, uint64_t> soundsNow = audio ? audio->StartedCounts() : std::map<std::string, uint64_t>{};
        const uint64_t framesBefore = _frames;
        const bool ok = Execute(c);
        // Replaced only after Execute, because an expect sound inside it still compares with the
        // older baseline. Two expect sound lines in a row after a tap therefore both compare with
        // the counts from before that tap.
        if (_frames != framesBefore) _soundsBefore = std::move(soundsNow);
        // Failure is looked at before the quit request: a wait-until cut short because the game
        // closed counts as failed, while a plain wait cut short the same way ends as a quit.
        if (!ok) return Outcome::eFailed;
        if (_engine.quitRequested()) {
            std::cout << _options.scriptName << ": the game closed itself at line " << c.line << " after " << Summary()
                      << std::endl;
            return Outcome::eQuit;
        }
    }
    std::cout << _options.scriptName << ": ok, " << Summary() << std::endl;
    return Outcome::eFinished;
}

// Returns true once the command is done and false only through Fail. The arguments are read
// without checking their number, so the commands must have the shape that ScriptParser gives them.
bool ScriptDriver::Execute(const ScriptCommand& c) {
    const std::string& v = c.verb;
    Input& input = _engine.input();
    if (v == "wait") {
        Frames(c.seconds);
        return true;
    }
    if (v == "wait-until") return WaitUntil(c);
    if (v == "expect") {
        std::string found;
        if (Holds(c, found)) return true;
        // The last argument is the one quoted; for store that is the expected value, not the key.
        return Fail(c, c.what + (c.args.empty() ? "" : " " + Quote(c.args.back())), found);
    }
    if (v == "tap") return Tap(c);
    if (v == "tap-text") return TapText(c);
    if (v == "tap-at") {
        // The frame after the input lets the engine meet it before the next command runs; type and
        // key do the same.
        input.Tap({c.x, c.y});
        Frame();
        return true;
    }
    if (v == "drag") {
        input.PointerDown({c.x, c.y});
        Frame();
        // The press and the release have frames of their own around the moves. At 1/60 s a drag of
        // 0.25 s makes 15 moves, 17 frames in all, and a DX of 150 advances 10 a move. At least
        // two moves are made, however short the duration.
        long steps = std::max(2L, long(c.seconds / _options.frameSeconds));
        for (long i = 1; i <= steps; ++i) {
            // Each position is worked out from the start point, so errors do not add up and the
            // last move, at t = 1, lands where the finger is released.
            float t = float(i) / float(steps);
            input.PointerMove({c.x + c.dx * t, c.y + c.dy * t});
            Frame();
        }
        input.PointerUp({c.x + c.dx, c.y + c.dy});
        Frame();
        return true;
    }
    if (v == "type") {
        input.Text(c.args[0]);
        Frame();
        return true;
    }
    if (v == "key") {
        // Whatever is not Return or Backspace is sent as Escape; the parser lets only these three
        // names through.
        int code = c.args[0] == "Return" ? SDLK_RETURN : c.args[0] == "Backspace" ? SDLK_BACKSPACE : SDLK_ESCAPE;
        input.Key(code);
        Frame();
        return true;
    }
    if (v == "clock") {
        // The device clock jumps; no frame is played.
        _clock->JumpWallClock(TimeSpan::FromSeconds(c.seconds));
        return true;
    }
    if (v == "background") {
        // The clock has to advance between the two notices, so that the game finds the time gone
        // by when it is told of its return. The absence is not added to the game time in Summary,
        // which counts played frames only.
        _engine.NotifyApplicationPause(true);
        _clock->Advance(TimeSpan::FromSeconds(c.seconds));
        _engine.NotifyApplicationPause(false);
        Frame();
        return true;
    }
    if (v == "screenshot") {
        std::string path = ArtifactPath(c.args[0]);
        if (!WriteScreenshot(path)) return Fail(c, "a screenshot written to " + path, "it could not be written");
        return true;
    }
    if (v == "dump-ui") {
        std::string path = ArtifactPath(c.args[0]);
        if (!WriteUiDump(path)) return Fail(c, "the UI dump written to " + path, "it could not be written");
        return true;
    }
    return Fail(c, "a command the driver knows", Quote(v));
}

bool ScriptDriver::WaitUntil(const ScriptCommand& c) {
    std::string found;
    double waited = 0;
    while (true) {
        // The look comes before the timeout test, so a condition that already holds costs no
        // frame, a timeout of 0 still looks once, and the state after the last frame is looked at
        // too. At 1/60 s a timeout of 0.04 s plays 3 frames and looks 4 times.
        if (Holds(c, found)) return true;
        if (waited >= c.seconds || _engine.quitRequested()) break;
        Frame();
        // The timeout runs in game time, by frames played, not in real time.
        waited += _options.frameSeconds;
    }
    char within[64];
    std::snprintf(within, sizeof within, " within %s", GameTime(c.seconds).c_str());
    return Fail(c, c.what + (c.args.empty() ? "" : " " + Quote(c.args.back())) + within, found);
}

// The text put in found completes the "expected ..., found ..." sentence of Fail; it is filled in
// whether or not the condition holds, and only a failure shows it.
bool ScriptDriver::Holds(const ScriptCommand& c, std::string& found) const {
    UiInspector ui(_engine);
    const std::string& w = c.what;
    const std::string front = UiInspector::FrontModalName();
    if (w == "modal") {
        found = front.empty() ? "no screen in front" : "the screen " + front;
        return front == c.args[0];
    }
    if (w == "no-modal") {
        found = front.empty() ? "no screen" : "the screen " + front;
        return front.empty();
    }
    if (w == "tab") {
        std::string tab = UiInspector::ActiveTabName();
        found = tab.empty() ? "no tab" : "the tab " + tab;
        return tab == c.args[0];
    }
    if (w == "ftue") {
        // The overlay the tutorial shows (eNONE: none), as the player meets it: one standing
        // aside behind another screen counts as none.
        std::string shown = UiInspector::ShownOverlayName();
        found = shown == "eNONE" ? "no tutorial overlay" : "the overlay " + shown;
        return shown == c.args[0];
    }
    // A part of a shown text is enough and case counts, whereas tap-text wants the whole caption
    // and ignores case.
    if (w == "text" || w == "no-text") {
        bool seen = false;
        for (auto& t : ui.Texts())
            if (t.shown.find(c.args[0]) != std::string::npos) {
                seen = true;
                found = "it shown at " + t.path;
                break;
            }
        if (!seen) found = "no such text";
        if (w == "no-text") return !seen;
        return seen;
    }
    if (w == "control" || w == "enabled" || w == "disabled") {
        auto controls = ui.ControlsNamed(c.args[0]);
        // With nothing visible under the name all three conditions fail, disabled included: a
        // control that is absent is not a disabled one.
        if (controls.empty()) {
            found = "no visible control of that name";
            return false;
        }
        // Several controls can share a name, so one is enough for control and enabled, while
        // disabled needs all of them to be out of use. A control that is covered cannot be used
        // and so also satisfies disabled.
        bool anyReached = false, anyUsable = false;
        for (auto& k : controls) {
            anyReached = anyReached || k.reached;
            anyUsable = anyUsable || (k.reached && k.usable);
        }
        if (w == "control") {
            found = anyReached ? "it" : "it covered by something in front";
            return anyReached;
        }
        if (w == "enabled") {
            found = anyUsable ? "it enabled" : (anyReached ? "it disabled" : "it covered by something in front");
            return anyUsable;
        }
        found = anyUsable ? "it enabled" : "it";
        return !anyUsable;
    }
    if (w == "file" || w == "no-file") {
        // What the game keeps in its data directory (a save set aside, a ledger).
        std::vector<std::string> names;
        // With the error code given, a directory that cannot be opened yields an empty listing
        // instead of an exception, and no-file then holds.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Paths::PersistentDataDir(), ec)) {
            std::string leaf = e.path().filename().string();
            if (::fnmatch(c.args[0].c_str(), leaf.c_str(), 0) == 0) names.push_back(leaf);
        }
        // The listing comes in no fixed order; sorting keeps the reported name the same from run
        // to run.
        std::sort(names.begin(), names.end());
        found = names.empty() ? "no such file" : "the file " + names.front();
        return w == "file" ? !names.empty() : names.empty();
    }
    if (w == "sound") return SoundStarted(c.args[0], found);
    if (w == "store") {
        UserData* store = UserDataManager::UserDataInstance();
        if (!store) {
            found = "no store";
            return false;
        }
        const StoredValue* v = store->Find(c.args[0]);
        std::string text = v ? UserData::ValueTextOf(*v) : std::string("(absent)");
        found = Quote(text);
        // An absent key fails even when the expected value is the text "(absent)".
        return v && text == c.args[1];
    }
    found = "nothing to compare";
    return false;
}

bool ScriptDriver::SoundStarted(const std::string& name, std::string& found) const {
    const AudioSystem* audio = AudioSystem::Instance();
    if (!audio) {
        found = "no audio package";
        return false;
    }
    using SD = SoundManager::eSoundDefine;
    // The name is tried as an eSoundDefine member first and taken as a group name only if that
    // fails.
    const SD define = Utility::StringToEnum(name, SD::INVALID);
    const std::string group = define != SD::INVALID ? SoundManager::GetClipnameForSoundDefine(define) : name;
    // An unknown group is reported as such, so a misspelled name is not mistaken for a sound that
    // stayed silent.
    if (!audio->HasSoundGroup(group)) {
        found = "no sound of that name (an eSoundDefine member or a sound group of the audio setup)";
        return false;
    }
    auto before = _soundsBefore.find(group);
    // A group missing from the baseline had not been counted yet, so its first start is already
    // more than 0.
    const uint64_t then = before == _soundsBefore.end() ? 0 : before->second;
    if (audio->StartedCount(group) > then) {
        found = "it started";
        return true;
    }
    // What did start, to tell a wrong sound from none.
    std::string started;
    for (const auto& [other, count] : audio->StartedCounts()) {
        auto b = _soundsBefore.find(other);
        if (count > (b == _soundsBefore.end() ? 0 : b->second)) started += (started.empty() ? "" : ", ") + other;
    }
    found = started.empty() ? "no sound started since the previous command" : "only " + started + " started";
    return false;
}

bool ScriptDriver::Tap(const ScriptCommand& c) {
    UiInspector ui(_engine);
    std::vector<UiInspector::Control> usable;
    // Only controls that a touch would reach and use are numbered, so a covered one does not shift
    // the index.
    for (auto& k : ui.ControlsNamed(c.args[0]))
        if (k.usable && k.reached) usable.push_back(k);
    int n = int(usable.size());
    // Positive indexes count from 1 and negative ones from the end. With 3 controls, 1 gives 0, -1
    // gives 2 and -3 gives 0; 4 and -4 give 3 and -1, which the next test refuses.
    int index = c.index > 0 ? c.index - 1 : n + c.index;
    if (index < 0 || index >= n) {
        auto all = ui.ControlsNamed(c.args[0]);
        std::string found;
        if (all.empty()) found = "no visible control of that name";
        else if (n == 0) found = std::to_string(all.size()) + " of that name, none that a touch would reach and use";
        else found = std::to_string(n) + " that a touch would reach";
        std::string expected = "a control " + Quote(c.args[0]) + " to tap" +
                               (c.index != 1 ? " (number " + std::to_string(c.index) + ")" : "");
        return Fail(c, expected, found);
    }
    _engine.input().Tap(usable[size_t(index)].centre);
    Frame();
    return true;
}

// Taps the first match in the inspector's order; unlike tap, it takes no index to choose among
// equal captions.
bool ScriptDriver::TapText(const ScriptCommand& c) {
    UiInspector ui(_engine);
    const std::string want = Lower(c.args[0]);
    for (auto& k : ui.Controls()) {
        if (!k.usable || !k.reached) continue;
        if (Lower(k.caption) == want) {
            _engine.input().Tap(k.centre);
            Frame();
            return true;
        }
    }
    return Fail(c, "a control showing " + Quote(c.args[0]) + " to tap", "none that a touch would reach");
}

// An absolute path is kept and a relative one goes under the artifacts directory: "a/b.png" with
// "out" gives "out/a/b.png".
std::string ScriptDriver::ArtifactPath(const std::string& fileName) const {
    std::filesystem::path p(fileName);
    if (p.is_absolute()) return p.string();
    return (std::filesystem::path(_options.artifactsDir) / p).string();
}

bool ScriptDriver::WriteScreenshot(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return _engine.CaptureScreenshot(path);
}

bool ScriptDriver::WriteUiDump(const std::string& path) const {
    // An error in making the directory is not looked at here; it shows when the file cannot be
    // opened.
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << UiInspector(_engine).DumpJson() << "\n";
    return bool(out);
}

std::string ScriptDriver::ScreenReport() const {
    UiInspector ui(_engine);
    std::string front = UiInspector::FrontModalName(), tab = UiInspector::ActiveTabName();
    std::string out = "  front screen: " + (front.empty() ? std::string("none") : front);
    if (!tab.empty()) out += ", tab " + tab;
    out += "\n  tappable:";
    auto names = ui.TappableNames();
    if (names.empty()) out += " nothing";
    for (auto& n : names) out += " " + n;
    out += "\n  texts shown:";
    auto texts = ui.Texts();
    if (texts.empty()) out += " none";
    size_t shown = 0;
    for (auto& t : texts) {
        // After 40 texts the rest are replaced by one ellipsis, to keep the report readable.
        if (++shown > 40) {
            out += " ...";
            break;
        }
        std::string s = t.shown;
        // Line breaks become blanks so that the list stays on one line; a text over 80 bytes is
        // cut to 77 plus three dots.
        std::replace(s.begin(), s.end(), '\n', ' ');
        if (s.size() > 80) s = s.substr(0, 77) + "...";
        out += " " + Quote(s);
    }
    return out;
}

// Returns false in every case, so that callers can return its result directly. A screenshot or
// dump that cannot be written only changes the "saved" line; the failure itself is still reported.
bool ScriptDriver::Fail(const ScriptCommand& c, const std::string& expected, const std::string& found) {
    std::string stem = std::filesystem::path(_options.scriptName).stem().string();
    if (stem.empty() || stem == "-") stem = "script";
    std::string base = stem + "-line" + std::to_string(c.line);
    std::string shot = ArtifactPath(base + ".png"), dump = ArtifactPath(base + ".json");
    std::string report = ScreenReport();
    bool shotOk = WriteScreenshot(shot);
    bool dumpOk = WriteUiDump(dump);
    _failure = _options.scriptName + ":" + std::to_string(c.line) + ": expected " + expected + ", found " + found +
               "\n  line: " + c.source + "\n" + report +
               "\n  saved: " + (shotOk ? shot : std::string("(no screenshot)")) + ", " +
               (dumpOk ? dump : std::string("(no UI dump)")) + "\n  after " + Summary();
    std::cerr << _failure << std::endl;
    return false;
}

} // namespace korvane
