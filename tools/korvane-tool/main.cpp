/*
 * Builds the command line, lets parsing run the chosen subcommand, then returns the recorded exit
 * code.
 */
#include <CLI/CLI.hpp>

#include "KorvaneToolCommands.h"

int main(int argc, char** argv) {
    CLI::App app{"korvane-tool: content checks, save inspection, the combat calculator and the balance simulator"};
    app.require_subcommand(1);
    korvane::tool::AddCommands(app);
    // On a parse error or a help request this macro returns from main itself.
    CLI11_PARSE(app, argc, argv);
    return korvane::tool::ExitCode();
}
