#include "KorvaneToolCommands.h"

namespace korvane::tool {

namespace {
int gExitCode = 0;
}

int ExitCode() { return gExitCode; }
void SetExitCode(int code) { gExitCode = code; }

void AddContentCommands(CLI::App& app);  // ContentCommands.cpp
void AddSaveCommands(CLI::App& app);     // SaveCommands.cpp
void AddCombatCommands(CLI::App& app);   // CombatCommands.cpp
void AddPurchaseCommands(CLI::App& app); // PurchaseCommands.cpp
void AddSimulateCommands(CLI::App& app); // SimulateCommands.cpp

void AddCommands(CLI::App& app) {
    // One call per group of subcommands, in the order `--help` lists them.
    AddContentCommands(app);
    AddSaveCommands(app);
    AddCombatCommands(app);
    AddPurchaseCommands(app);
    AddSimulateCommands(app);
    (void)app;
}

} // namespace korvane::tool
