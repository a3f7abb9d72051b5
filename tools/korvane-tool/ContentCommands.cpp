// `korvane-tool content ...`: checks on the game's content files.
#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "KorvaneToolCommands.h"
#include "content/ContentCheck.h"
#include "core/Paths.h"

namespace korvane::tool {

void AddContentCommands(CLI::App& app) {
    auto* content = app.add_subcommand("content", "Checks on the content files");
    content->require_subcommand(1);

    struct Options {
        std::string dir;
        std::string artDir;
        bool quiet = false;
    };
    // The options bind to these fields by reference and the callback runs during parsing, after
    // this function has returned. The callback's copy of the pointer keeps the fields alive until
    // then.
    auto options = std::make_shared<Options>();
    auto* check = content->add_subcommand(
        "check", "Load a content directory as the game does, with validation, and report every finding");
    check->add_option("DIR", options->dir, "Content directory (default: the shipped content)");
    // Writes to the same field as DIR, so the callback has one place to look.
    check->add_option("--content-dir", options->dir, "Same as DIR");
    check->add_option("--art-dir", options->artDir, "Art directory (default: \"art\" beside the content directory)");
    check->add_flag("-q,--quiet", options->quiet, "Print the findings only, without the closing summary");
    check->callback([options] {
        std::string dir = options->dir.empty() ? Paths::ContentDir() : options->dir;
        // The findings are printed once, below; the loader's own log lines would repeat them.
        auto previous = spdlog::default_logger();
        // A logger made without sinks drops every line. The previous one is put back right after
        // the run, before anything is printed.
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("content-check"));
        // An art directory that was not given is passed on empty, unlike `dir`, which got its
        // default above.
        ContentCheck::Result result = ContentCheck::Run(dir, options->artDir);
        spdlog::set_default_logger(previous);
        for (const std::string& line : result.Lines()) std::cout << line << "\n";
        if (!options->quiet)
            std::cout << "content check of " << dir << ": " << result.cards << " cards, " << result.packRecipes
                      << " pack recipes, " << result.missions << " missions, " << result.firstNames
                      << " first names; " << result.warnings.size() << " warning(s), " << result.errors.size()
                      << " error(s)\n";
        // The exit code follows the result alone; --quiet changes only what is printed.
        SetExitCode(result.ok() ? 0 : 1);
    });
}

} // namespace korvane::tool
