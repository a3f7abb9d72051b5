#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include <filesystem>
#include <optional>
#include <unistd.h>

#include "audio/AudioPackageComponent.h"
#include "audio/SdlMixerAudioBackend.h"
#include "audio/SilentAudioBackend.h"
#include "core/FileText.h"
#include "core/Clock.h"
#include "core/Paths.h"
#include "core/Random.h"
#include "core/GlobalSettings.h"
#include "core/Utility_Platform.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "shell/driver/ScriptDriver.h"
#include "shell/driver/ScriptParser.h"
#include "shell/launch/LaunchScenes.h"

#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    using namespace korvane;
    // Each log line is the game's own text, as the debug and warning lines are written.
    spdlog::set_pattern("%v");
    CLI::App app{"Korvane: survivors against the machines of the Ashgrid"};
    bool version = false;
    std::string screenshot;
    double after = 3.0;
    app.add_flag("--version", version, "Print the version and exit");
    app.add_flag("--bypass-splash", GlobalSettings::BYPASS_LICENSE_SPLASH,
                 "Shorten the logo and launch splashes: the hub comes in moments, with no input");
    app.add_flag("--debug-options", GlobalSettings::ALLOW_DEBUG_OPTIONS, "Show the debug button");
    app.add_flag("--debug-logs", GlobalSettings::ALLOW_DEBUG_LOGS, "Write the debug lines");
    app.add_flag("--bypass-ftue", GlobalSettings::BYPASS_FTUE, "Skip the tutorial");
    app.add_flag("--bypass-ftue-intro", GlobalSettings::BYPASS_FTUE_INTRO,
                 "Skip the tutorial's introduction and first mission (on a save that has not stored the step)");
    app.add_flag("--bypass-ftue-combat", GlobalSettings::BYPASS_FTUE_COMBAT, "Skip the tutorial's first combat");
    app.add_flag("--bypass-ftue-tools", GlobalSettings::BYPASS_FTUE_TOOLS, "Skip the tutorial's first replication");
    app.add_option("--screenshot", screenshot, "Run headless, write the frame to this PNG and exit");
    app.add_option("--after", after, "Seconds of game time before the screenshot")->check(CLI::Range(0.0, 600.0));
    std::vector<float> tap;
    double tapAt = 0.0;
    app.add_option("--tap", tap, "With --screenshot: tap this logical point (X Y, in 720x1280)")->expected(2);
    app.add_option("--tap-at", tapAt, "With --tap: seconds of game time before the tap")->check(CLI::Range(0.0, 600.0));
    std::string script, clockAt, artifacts = ".";
    int tzOffsetMinutes = 0;
    bool window = false;
    app.add_option("--script", script, "Play this script (one command a line; - reads standard input)");
    app.add_option("--clock", clockAt, "With --script: the device clock starts at this ISO 8601 instant");
    app.add_option("--tz-offset", tzOffsetMinutes, "With --script: the local time zone, minutes from UTC")
        ->check(CLI::Range(-14 * 60, 14 * 60));
    app.add_option("--artifacts", artifacts, "With --script: where a failure's screenshot and UI dump go");
    app.add_flag("--window", window, "With --script: play in a real window instead of headless");
    std::optional<uint64_t> seed;
    app.add_option("--seed", seed, "With --script: every random draw follows from this seed (a story replays the same deals)");
    bool openHub = false;
    app.add_flag("--open-hub", openHub, "Start at the hub, skipping the launch (its managers and the save as always)");
    std::string dataDir, contentDir;
    app.add_option("--data-dir", dataDir, "Keep the save in this directory instead of the usual one");
    app.add_option("--content-dir", contentDir, "Read the content files from this directory")
        ->check(CLI::ExistingDirectory);
    int timedFrames = 0;
    app.add_option("--frames", timedFrames,
                   "Run this many frames back to back, say on the standard output when the first has been "
                   "presented and when the hub is ready for a tap, then quit (launch and exit timing)")
        ->check(CLI::Range(1, 10000000));
    CLI11_PARSE(app, argc, argv);
    if (version) {
        std::cout << "korvane " << Utility_Platform::GetAppVersion() << "\n";
        return 0;
    }

    // A script is read and checked whole before anything runs: a bad line exits 2.
    std::vector<ScriptCommand> commands;
    if (!script.empty()) {
        std::string text;
        if (script == "-") {
            std::ostringstream ss;
            ss << std::cin.rdbuf();
            text = ss.str();
        } else {
            auto read = ReadFileText(script);
            if (!read) {
                std::cerr << "korvane: cannot read the script " << script << "\n";
                return 2;
            }
            text = std::move(*read);
        }
        auto parsed = ScriptParser::Parse(text);
        if (!parsed.ok()) {
            for (const auto& e : parsed.errors) std::cerr << script << ":" << e << "\n";
            return 2;
        }
        commands = std::move(parsed.commands);
    }
    std::optional<DateTime> scriptStart;
    if (!clockAt.empty()) {
        scriptStart = DateTime::Parse(clockAt, DateTimeKind::eUtc);
        if (!scriptStart) {
            std::cerr << "korvane: --clock " << clockAt << " is not an ISO 8601 instant\n";
            return 2;
        }
    }

    // A screenshot or script run must never touch the player's own save: it plays on a fresh
    // one in a temporary directory unless told where.
    std::string scratchDir;
    if ((!screenshot.empty() || !script.empty()) && dataDir.empty()) {
        std::error_code ec;
        scratchDir = (std::filesystem::temp_directory_path(ec) / ("korvane-shot-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(scratchDir, ec);
        dataDir = scratchDir;
    }
    if (!dataDir.empty()) {
        if (!Paths::MakeDirectories(dataDir)) {
            std::cerr << "korvane: cannot use the data directory " << dataDir << "\n";
            return 1;
        }
        Paths::SetPersistentDataDir(dataDir);
    }
    if (!contentDir.empty()) Paths::SetContentDir(contentDir);
    struct ScratchCleanup {
        std::string dir;
        ~ScratchCleanup() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } cleanup{scratchDir};

    // The game's sounds stop with it, and the end of the process closes the audio device
    // without waiting for its buffers to drain.
    SdlMixerAudioBackend::LeaveDeviceToProcessEnd(true);

    Engine::Config config;
    std::shared_ptr<ManualClock> manualClock;
    if (!script.empty()) {
        // The game's own manual clock: frames of 1/60 s move it, the script jumps it.
        if (!window) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            config.backend = Engine::Backend::eOffscreen;
            config.windowWidth = 720;
            config.windowHeight = 1280;
        } else {
            config.backend = Engine::Backend::eWindow;
        }
        if (seed) Random::Seed(*seed);
        manualClock = std::make_shared<ManualClock>(scriptStart ? *scriptStart : SystemClock().UtcNow(),
                                                    TimeSpan::FromMinutes(tzOffsetMinutes));
        Clock::Set(manualClock);
        // Headless, sounds keep game time too: a stage that waits for its sound ends on the
        // same frame in every run.
        if (!window) AudioPackageComponent::SetBackendFactory([] { return std::make_unique<SilentAudioBackend>(); });
        // A headless play-through never hands a link (a store page, a policy) to the desktop:
        // it says which it would have opened.
        if (!window)
            Device::SetURLOpener([](const std::string& url) {
                std::cout << "korvane: the link " << url << " would open here" << std::endl;
                return true;
            });
    } else if (!screenshot.empty()) {
        // Headless: the offscreen driver at the full logical size, time moved frame by frame.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // nothing to hear in a picture
        config.backend = Engine::Backend::eOffscreen;
        config.windowWidth = 720;
        config.windowHeight = 1280;
        Clock::Set(std::make_shared<ManualClock>(SystemClock().UtcNow()));
        AudioPackageComponent::SetBackendFactory([] { return std::make_unique<SilentAudioBackend>(); });
    } else {
        config.backend = Engine::Backend::eWindow;
    }
    Engine engine(config);
    if (!engine.ok()) {
        std::cerr << "korvane: could not open the " << (screenshot.empty() ? "window" : "offscreen renderer") << "\n";
        return 1;
    }
    // A developer may skip the launch and start at the hub, with the same managers.
    if (openHub) LaunchScenes::StartAtTheHub(engine);
    else LaunchScenes::StartGame(engine);

    if (!script.empty()) {
        ScriptDriver::Options options;
        options.scriptName = script;
        options.artifactsDir = artifacts;
        ScriptDriver driver(engine, manualClock, std::move(commands), options);
        switch (driver.Run()) {
        case ScriptDriver::Outcome::eFailed: return 1;
        case ScriptDriver::Outcome::eKilled: {
            // The process ends here, as if killed: nothing more is saved.
            std::cout.flush();
            std::cerr.flush();
            std::error_code ec;
            if (!scratchDir.empty()) std::filesystem::remove_all(scratchDir, ec);
            _exit(0);
        }
        case ScriptDriver::Outcome::eQuit:
        case ScriptDriver::Outcome::eFinished:
            // Closed as a player closes the window: the game saves as on quit.
            engine.Quit();
            engine.NotifyApplicationQuit();
            return 0;
        }
        return 0;
    }
    if (!screenshot.empty()) {
        const double frame = 1.0 / 60.0;
        int frames = int(after / frame + 0.5);
        int tapFrame = tap.size() == 2 ? int(tapAt / frame + 0.5) : -1;
        for (int i = 0; i < frames; ++i) {
            if (i == tapFrame) engine.input().Tap({tap[0], tap[1]});
            engine.Frame(frame);
        }
        if (!engine.CaptureScreenshot(screenshot)) {
            std::cerr << "korvane: the screenshot could not be written to " << screenshot << "\n";
            return 1;
        }
        return 0;
    }
    if (timedFrames > 0) {
        bool hubTold = false;
        for (int i = 0; i < timedFrames && !engine.quitRequested(); ++i) {
            engine.Frame(1.0 / 60.0);
            if (i == 0) std::cout << "first frame presented" << std::endl;
            if (!hubTold && LaunchScenes::HubReady(engine)) {
                hubTold = true;
                std::cout << "hub ready for a tap" << std::endl;
            }
        }
        engine.NotifyApplicationQuit();
        return 0;
    }
    engine.Run();
    return 0;
}
