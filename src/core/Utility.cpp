/*
 * Writes debug lines and warnings through spdlog, makes identifiers, rolls chances and cleans up
 * text. The debug overloads all end in the three-argument one, where the global switch is tested.
 * The draws come from Random::Engine(), so adding or reordering one changes what a seeded run
 * gives afterwards.
 */
#include "core/Utility.h"

#include <spdlog/spdlog.h>

#include "core/GlobalSettings.h"

namespace korvane {

const Guid Utility::kINVALID_UID{};

void Utility::ConditionalDebugLog(const ConditionalDebug& config, const std::string& message) {
    ConditionalDebugLog(config.enableDebug, config.systemName, message);
}

void Utility::ConditionalDebugLog(bool condition, const std::string& message) {
    ConditionalDebugLog(condition, std::string(), message);
}

void Utility::ConditionalDebugLog(bool condition, const std::string& system, const std::string& message) {
    if (!GlobalSettings::ALLOW_DEBUG_LOGS || !condition) return;
    if (!system.empty())
        spdlog::info("OSTREL :: {} :: {}", system, message);
    else
        spdlog::info("{}", message);
}

void Utility::DebugWarning(const std::string& message) { spdlog::warn("{}", message); }

void Utility::DebugWarning(const std::string& system, const std::string& message) {
    spdlog::warn("{} :: {}", system, message);
}

void Utility::ConditionalDebugWarning(bool expectedCondition_noWarning, const std::string& message) {
    if (!expectedCondition_noWarning) DebugWarning(message);
}

Guid Utility::GetNewUID() {
    Guid g;
    auto& engine = Random::Engine();
    // a is drawn before b; swapping them would change the identifiers a seed replays.
    uint64_t a = engine(), b = engine();
    for (int i = 0; i < 8; ++i) {
        g.bytes[size_t(i)] = uint8_t(a >> (8 * i));
        g.bytes[size_t(8 + i)] = uint8_t(b >> (8 * i));
    }
    // Version 4, variant 1.
    g.bytes[6] = uint8_t((g.bytes[6] & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF, 0x00 becomes
    // 0x80.
    g.bytes[8] = uint8_t((g.bytes[8] & 0x3F) | 0x80);
    return g;
}

std::string Utility::GetNewUIDString() { return GetNewUID().ToString(); }

bool Utility::PassRandomCheck(float probability) { return Random::Range(0.0f, 1.0f) < probability; }

// The draw is 0 to 99, so 0 never passes, 100 always does, and 30 passes on thirty of the hundred
// values.
bool Utility::PassRandomCheck(int percentage) { return Random::Range(0, 100) < percentage; }

int Utility::RandomChoice(int n) { return Random::Range(0, n); }

int Utility::DiceRoll(int numberOfDice, int sidesPerDie, int plusAddon) {
    int total = plusAddon;
    // Two six-sided dice with an addon of 3 give 5 to 15; without dice the addon alone is
    // returned.
    for (int i = 0; i < numberOfDice; ++i) total += Random::Range(1, sidesPerDie + 1);
    return total;
}

std::string Utility::FixForStraySpaces(const std::string& instr, const std::string&, bool) {
    static const char* kWhite = " \t\r\n\v\f";
    size_t a = instr.find_first_not_of(kWhite);
    if (a == std::string::npos) return std::string();
    size_t b = instr.find_last_not_of(kWhite);
    std::string out = instr.substr(a, b - a + 1);
    std::string squeezed;
    squeezed.reserve(out.size());
    for (char c : out) {
        // Only the space character is squeezed; a tab or line break inside the text stays.
        if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ') continue;
        squeezed.push_back(c);
    }
    return squeezed;
}

std::string Utility::AssertOnStraySpaces(const std::string& instr, const std::string& warningMessage) {
    return FixForStraySpaces(instr, warningMessage);
}

} // namespace korvane
