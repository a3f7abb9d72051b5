#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/driver/ScriptParser.h"

namespace korvane {

class Engine;
class ManualClock;

// Plays a script against the running game: frames of 1/60 s on the manual clock, taps on
// controls by name through the same input queue as a real touch, checks on what is shown.
// It adds nothing to the game: every frame is the engine's own frame.
class ScriptDriver {
public:
    struct Options {
        std::string scriptName = "script";  // for messages: FILE:LINE
        std::string artifactsDir = ".";     // where a failure's screenshot and UI dump go
        double frameSeconds = 1.0 / 60.0;
    };
    enum class Outcome { eFinished, eFailed, eQuit, eKilled };

    ScriptDriver(Engine& engine, std::shared_ptr<ManualClock> clock, std::vector<ScriptCommand> commands,
                 Options options);

    // Runs every command; stops at the first that fails, at quit and at kill. The closing line
    // (or the failure report) is written to standard output / standard error.
    Outcome Run();
    const std::string& failure() const { return _failure; }
    // "N frames, T of game time, CPU per frame median X ms, worst Y ms".
    std::string Summary() const;

private:
    bool Execute(const ScriptCommand& c);
    void Frame();
    void Frames(double seconds);
    bool WaitUntil(const ScriptCommand& c);
    // Whether the condition of a wait-until or expect holds, and what was there instead.
    bool Holds(const ScriptCommand& c, std::string& found) const;
    bool Tap(const ScriptCommand& c);
    bool TapText(const ScriptCommand& c);
    bool Fail(const ScriptCommand& c, const std::string& expected, const std::string& found);
    std::string ArtifactPath(const std::string& fileName) const;
    bool WriteScreenshot(const std::string& path);
    bool WriteUiDump(const std::string& path) const;
    std::string ScreenReport() const;
    // Whether the sound started since the last command that played a frame began.
    bool SoundStarted(const std::string& name, std::string& found) const;

    Engine& _engine;
    std::shared_ptr<ManualClock> _clock;
    std::vector<ScriptCommand> _commands;
    Options _options;
    std::string _failure;
    uint64_t _frames = 0;
    double _gameSeconds = 0;
    std::vector<double> _cpuMs;
    // The audio package's start counts when the last command that played a frame began.
    std::map<std::string, uint64_t> _soundsBefore;
};

} // namespace korvane
