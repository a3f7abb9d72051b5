#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include <filesystem>
#include <unistd.h>

#include "core/Clock.h"
#include "core/Paths.h"
#include "core/GlobalSettings.h"
#include "core/Utility_Platform.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "audio/AudioPackageComponent.h"
#include "audio/SilentAudioBackend.h"
#include "shell/launch/LaunchScenes.h"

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
    app.add_option("--screenshot", screenshot, "Run headless, write the frame to this PNG and exit");
    app.add_option("--after", after, "Seconds of game time before the screenshot")->check(CLI::Range(0.0, 600.0));
    std::vector<float> tap;
    double tapAt = 0.0;
    app.add_option("--tap", tap, "With --screenshot: tap this logical point (X Y, in 720x1280)")->expected(2);
    app.add_option("--tap-at", tapAt, "With --tap: seconds of game time before the tap")->check(CLI::Range(0.0, 600.0));
    std::string dataDir, contentDir;
    app.add_option("--data-dir", dataDir, "Keep the save in this directory instead of the usual one");
    app.add_option("--content-dir", contentDir, "Read the content files from this directory")
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);
    if (version) {
        std::cout << "korvane " << Utility_Platform::GetAppVersion() << "\n";
        return 0;
    }

    // A screenshot run must never touch the player's own save: it plays on a fresh one
    // in a temporary directory unless told where.
    std::string scratchDir;
    if (!screenshot.empty() && dataDir.empty()) {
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

    Engine::Config config;
    if (!screenshot.empty()) {
        // Headless: the offscreen driver at the full logical size, time moved frame by frame.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // nothing to hear in a picture
        config.backend = Engine::Backend::eOffscreen;
        config.windowWidth = 720;
        config.windowHeight = 1280;
        Clock::Set(std::make_shared<ManualClock>(SystemClock().UtcNow()));
        // Sounds keep game time too, so a stage that waits for its sound is where it should be.
        AudioPackageComponent::SetBackendFactory([] { return std::make_unique<SilentAudioBackend>(); });
    } else {
        config.backend = Engine::Backend::eWindow;
    }
    Engine engine(config);
    if (!engine.ok()) {
        std::cerr << "korvane: could not open the " << (screenshot.empty() ? "window" : "offscreen renderer") << "\n";
        return 1;
    }
    LaunchScenes::StartGame(engine);

    if (!screenshot.empty()) {
        const double frame = 1.0 / 60.0;
        int frames = int(after / frame + 0.5);
        int tapFrame = tap.size() == 2 ? int(tapAt / frame + 0.5) : -1;
        for (int i = 0; i < frames; ++i) {
            if (i == tapFrame) engine.input().Tap({tap[0], tap[1]});
            engine.Frame(frame);
        }
        engine.RequestScreenshot(screenshot);
        engine.Frame(0.0);
        if (!engine.screenshotWritten()) {
            std::cerr << "korvane: the screenshot could not be written to " << screenshot << "\n";
            return 1;
        }
        return 0;
    }
    engine.Run();
    return 0;
}
