#pragma once
#include <CLI/CLI.hpp>

namespace korvane::tool {

// Each group of subcommands lives in its own source file and is added by AddCommands,
// e.g. `void AddSaveCommands(CLI::App& app);` from SaveCommands.cpp.

void AddCommands(CLI::App& app);

// The exit code the chosen subcommand asked for.
int ExitCode();
void SetExitCode(int code);

} // namespace korvane::tool
