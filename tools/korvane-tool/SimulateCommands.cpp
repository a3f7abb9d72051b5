// `korvane-tool simulate`: the balance simulator. Simulated players of several styles play the
// content for some days, over many seeds, with the game's own rules; the tables say how the
// campaign plays.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "KorvaneToolCommands.h"
#include "sim/BalancePolicy.h"
#include "sim/BalanceReport.h"
#include "sim/BalanceSimulator.h"
#include "sim/BalanceTargets.h"

namespace korvane::tool {

// Nothing is simulated here: the options are bound to variables, and the work waits in the
// callback, which CLI11 runs during parsing. Results leave through SetExitCode: 0 for success, 1
// for missed targets, 2 when the content or the runs fail.
void AddSimulateCommands(CLI::App& app) {
    struct Options {
        SimulationOptions sim;
        std::string contentDir;
        bool json = false;
        bool check = false;
        // Any negative value means no trace, so seed 0 can still be traced.
        long long trace = -1;
    };
    // CLI11 keeps references to these fields and writes them at parse time, after this function
    // has returned. The callback's copy of the pointer keeps them alive until then; a plain local
    // would dangle.
    auto o = std::make_shared<Options>();
    auto* simulate = app.add_subcommand(
        "simulate", "Play the content with simulated players over many seeds and print the balance tables");
    simulate->add_option("CONTENT_DIR", o->contentDir, "Content directory (default: the shipped content)");
    simulate->add_option("--days", o->sim.days, "In-game days per run")->check(CLI::Range(1, 365));
    simulate->add_option("--seeds", o->sim.seeds, "Runs per style, one seed each")->check(CLI::Range(1, 100000));
    simulate->add_option("--first-seed", o->sim.firstSeed, "The first seed; the others follow it");
    std::string styles;
    for (const auto& s : BalancePolicy::StyleNames()) styles += (styles.empty() ? "" : ", ") + s;
    simulate->add_option("--style", o->sim.styles, "Player style (repeatable; default: all): " + styles)
        ->check(CLI::IsMember(BalancePolicy::StyleNames()));
    simulate->add_option("--session-minutes", o->sim.sessionMinutes, "Length of each session of play")
        ->check(CLI::Range(1.0, 1440.0));
    simulate->add_option("--workers", o->sim.workers, "Worker processes (0: one per core, at most 8)")
        ->check(CLI::Range(0, 64));
    simulate->add_flag("--json", o->json, "Print the tables as JSON");
    simulate->add_flag("--check", o->check, "Also judge the balance targets; exit 1 when one is missed");
    simulate->add_option("--trace", o->trace, "Print what the player does in the run of this seed, and nothing else");
    simulate->callback([o] {
        BalanceSimulator simulator(o->contentDir);
        if (!simulator.ready()) {
            for (const auto& p : simulator.problems()) std::cerr << "korvane-tool simulate: " << p << "\n";
            SetExitCode(2);
            return;
        }
        // Tracing takes over the whole command: one run per chosen style, or of every style when
        // none is given. It returns before the tables, so --seeds, --first-seed, --workers, --json
        // and --check have no effect, while --days and --session-minutes still apply.
        if (o->trace >= 0) {
            auto names = o->sim.styles.empty() ? BalancePolicy::StyleNames() : o->sim.styles;
            for (const auto& style : names) {
                std::cout << "== " << style << ", seed " << o->trace << "\n";
                simulator.RunOne(style, uint64_t(o->trace), o->sim.days, o->sim.sessionMinutes,
                                 [](const std::string& line) { std::cout << line << "\n"; });
            }
            SetExitCode(0);
            return;
        }
        std::vector<RunRecord> runs;
        std::string failure;
        if (!simulator.RunMany(o->sim, runs, failure)) {
            std::cerr << "korvane-tool simulate: " << failure << "\n";
            SetExitCode(2);
            return;
        }
        BalanceReport report = BalanceReport::Summarise(runs, o->sim);
        // Taken from the simulator because the option stays empty when no directory is given.
        report.contentDir = simulator.contentDir();
        if (o->check) {
            report.targetsJudged = true;
            // This assignment replaces the list, so it must come before the content misses are
            // appended. Two missed by the runs and one by the content leave three entries, and the
            // exit code becomes 1.
            report.missedTargets = BalanceTargets::CheckRuns(report);
            for (auto& m : BalanceTargets::CheckContent()) report.missedTargets.push_back(std::move(m));
        }
        // The tables are printed even when targets are missed; only the exit code differs.
        std::cout << (o->json ? report.JSON() + "\n" : report.Text());
        SetExitCode(report.missedTargets.empty() ? 0 : 1);
    });
}

} // namespace korvane::tool
