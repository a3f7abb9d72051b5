// `korvane-tool purchases ...`: the game's ledger of store purchases.
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "KorvaneToolCommands.h"
#include "state/PurchaseLedger.h"

namespace korvane::tool {

void AddPurchaseCommands(CLI::App& app) {
    auto* purchases = app.add_subcommand("purchases", "The purchases the game recorded")->require_subcommand(1);
    auto* list = purchases->add_subcommand("list", "Lists every purchase of a data directory's ledger, paid or granted");
    // Static because the option keeps a reference to it and the callback reads it during parsing,
    // after this function has returned.
    static std::string dir;
    list->add_option("DIR", dir, "The game's data directory (where the save is)")->required()->check(CLI::ExistingDirectory);
    list->callback([] {
        PurchaseLedger ledger(dir);
        std::error_code ec;
        // An unreadable ledger is an error with exit code 1. An empty one is not: it gets a line
        // of its own below, and the exit code keeps its initial 0.
        if (!ledger.Load()) {
            std::cerr << "korvane-tool purchases list: " << ledger.path() << " does not read (it was kept aside)\n";
            SetExitCode(1);
            return;
        }
        if (ledger.entries().empty()) {
            std::cout << "no purchases in " << ledger.path() << "\n";
            return;
        }
        for (const auto& e : ledger.entries()) {
            std::cout << e.transaction << "  " << PurchaseLedger::StateName(e.state) << "  " << e.product << "  paid "
                      << e.paidAt;
            // The grant time and the pack are printed only when set, each with its label, so lines
            // can differ in their number of columns.
            if (!e.grantedAt.empty()) std::cout << "  granted " << e.grantedAt;
            if (!e.pack.empty()) std::cout << "  pack " << e.pack;
            std::cout << "\n";
        }
    });
}

} // namespace korvane::tool
