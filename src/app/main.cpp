#include <CLI/CLI.hpp>

#include <iostream>

#include "core/GlobalSettings.h"
#include "core/Utility_Platform.h"

int main(int argc, char** argv) {
    using namespace korvane;
    CLI::App app{"Korvane: survivors against the machines of the Ashgrid"};
    bool version = false;
    app.add_flag("--version", version, "Print the version and exit");
    app.add_flag("--bypass-splash", GlobalSettings::BYPASS_LICENSE_SPLASH, "Shorten the logo splashes");
    app.add_flag("--debug-options", GlobalSettings::ALLOW_DEBUG_OPTIONS, "Show the debug button");
    app.add_flag("--debug-logs", GlobalSettings::ALLOW_DEBUG_LOGS, "Write the debug lines");
    app.add_flag("--bypass-ftue", GlobalSettings::BYPASS_FTUE, "Skip the tutorial");
    CLI11_PARSE(app, argc, argv);
    if (version) {
        std::cout << "korvane " << Utility_Platform::GetAppVersion() << "\n";
        return 0;
    }
    std::cout << "korvane " << Utility_Platform::GetAppVersion() << ": the game window comes with the platform layer\n";
    return 0;
}
