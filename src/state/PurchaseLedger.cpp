/*
 * Holds the purchases in a list and mirrors them to one JSON file. Load fills the list and has to
 * come before any recording, since Write replaces the whole file with what the list holds. An
 * entry goes in as paid through RecordPaid and turns granted through MarkGranted; PaidNotGranted
 * gives the ones still between the two.
 */
#include "state/PurchaseLedger.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/FileText.h"
#include "core/Clock.h"
#include "core/Paths.h"
#include "core/Utility.h"
#include "state/UserDataManager.h"

namespace korvane {

namespace {
constexpr const char* kSystem = "PurchaseLedger";
}

PurchaseLedger::PurchaseLedger(std::string dataDir) {
    if (dataDir.empty()) dataDir = Paths::PersistentDataDir();
    _path = (std::filesystem::path(dataDir) / kFileLeaf).string();
}

// The pointer leads into _entries, so it holds only until the next Load or newly recorded
// purchase, either of which may move or drop the entries.
const PurchaseLedger::Entry* PurchaseLedger::Find(const std::string& transaction) const {
    for (const auto& e : _entries)
        if (e.transaction == transaction) return &e;
    return nullptr;
}

// Gives copies, so a caller can mark purchases granted while walking the result.
std::vector<PurchaseLedger::Entry> PurchaseLedger::PaidNotGranted() const {
    std::vector<Entry> out;
    for (const auto& e : _entries)
        if (e.state == eState::ePaid) out.push_back(e);
    return out;
}

bool PurchaseLedger::Load() {
    _entries.clear();
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(_path, ec)) return true;
    // Parsing without exceptions: a file that can't be read becomes empty text, which parses to a
    // discarded value and fails the is_object test like any other damage.
    auto doc = nlohmann::json::parse(ReadFileText(_path).value_or(""), nullptr, false);
    bool ok = doc.is_object() && doc.contains("purchases") && doc["purchases"].is_array();
    if (ok) {
        for (const auto& p : doc["purchases"]) {
            if (!p.is_object() || !p.contains("transaction") || !p["transaction"].is_string() ||
                !p.contains("product") || !p["product"].is_string() || !p.contains("state") ||
                !p["state"].is_string()) {
                // One bad entry condemns the whole file. Keeping only the good ones would let the
                // next Write drop the bad one for good.
                ok = false;
                break;
            }
            Entry e;
            e.transaction = p["transaction"].get<std::string>();
            e.product = p["product"].get<std::string>();
            const std::string state = p["state"].get<std::string>();
            if (state == "paid") e.state = eState::ePaid;
            else if (state == "granted") e.state = eState::eGranted;
            else {
                ok = false;
                break;
            }
            // The times and the pack are optional; a missing or non-text one stays empty and does
            // not count as damage.
            if (p.contains("paidAt") && p["paidAt"].is_string()) e.paidAt = p["paidAt"].get<std::string>();
            if (p.contains("grantedAt") && p["grantedAt"].is_string()) e.grantedAt = p["grantedAt"].get<std::string>();
            if (p.contains("pack") && p["pack"].is_string()) e.pack = p["pack"].get<std::string>();
            _entries.push_back(std::move(e));
        }
    }
    if (ok) return true;
    _entries.clear();
    // The tick count in the name keeps files set aside at different times apart.
    std::string aside = _path + ".damaged-" + std::to_string(Clock::Get().UtcNow().ticks);
    fs::rename(_path, aside, ec);
    Utility::DebugWarning(kSystem, "the purchases ledger does not read; it was kept as " +
                                       (ec ? std::string("(it could not be moved: ") + ec.message() + ")" : aside) +
                                       " and a new one starts");
    return false;
}

bool PurchaseLedger::RecordPaid(const std::string& transaction, const std::string& product) {
    // A transaction already listed, paid or granted, is not added again, so a repeated report
    // can't turn a granted purchase back to paid.
    if (Find(transaction)) return true;
    Entry e;
    e.transaction = transaction;
    e.product = product;
    e.paidAt = Clock::Get().UtcNow().ToIsoString();
    _entries.push_back(e);
    return Write();
}

bool PurchaseLedger::MarkGranted(const std::string& transaction, const std::string& pack) {
    for (auto& e : _entries)
        if (e.transaction == transaction) {
            // A second call keeps the first grant's time and pack.
            if (e.state == eState::eGranted) return true;
            e.state = eState::eGranted;
            e.grantedAt = Clock::Get().UtcNow().ToIsoString();
            e.pack = pack;
            return Write();
        }
    return false;
}

bool PurchaseLedger::Write() {
    nlohmann::ordered_json doc;
    // Set up front so that an empty ledger still writes "purchases" as an array, which Load
    // insists on.
    doc["purchases"] = nlohmann::ordered_json::array();
    for (const auto& e : _entries) {
        nlohmann::ordered_json p;
        p["transaction"] = e.transaction;
        p["product"] = e.product;
        p["state"] = StateName(e.state);
        p["paidAt"] = e.paidAt;
        if (!e.grantedAt.empty()) p["grantedAt"] = e.grantedAt;
        if (!e.pack.empty()) p["pack"] = e.pack;
        doc["purchases"].push_back(std::move(p));
    }
    std::string failure;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    if (!UserDataManager::WriteFileAtomically(_path, doc.dump(1) + "\n", failure)) {
        Utility::DebugWarning(kSystem, "the purchases ledger could not be written: " + failure);
        return false;
    }
    return true;
}

} // namespace korvane
