#pragma once
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// Every purchase the store reported paid, kept in the data directory next to the save
// ("Purchases.ledger", rewritten whole and atomically on each change). A purchase is written
// here as paid before anything is granted and marked granted after the grant is saved, so a
// quit or a kill between payment and grant is granted at the next launch, exactly once (the
// save itself keeps the set of granted transactions, written with the grant).
class PurchaseLedger {
public:
    static constexpr const char* kFileLeaf = "Purchases.ledger";

    enum class eState { ePaid, eGranted };
    struct Entry {
        std::string transaction;
        std::string product;
        eState state = eState::ePaid;
        std::string paidAt;     // ISO 8601, UTC
        std::string grantedAt;  // empty until granted
        std::string pack;       // the pending pack the grant made, when it made one
    };

    // `dataDir` empty: the persistent-data directory.
    explicit PurchaseLedger(std::string dataDir = "");

    // Reads the file; a missing file is an empty ledger. A file that does not read is kept
    // aside (never written over) with a warning, and the ledger starts empty; false then.
    bool Load();
    const std::vector<Entry>& entries() const { return _entries; }
    const Entry* Find(const std::string& transaction) const;
    std::vector<Entry> PaidNotGranted() const;

    // Both write the file before they return; false (with a warning) when it could not be written.
    bool RecordPaid(const std::string& transaction, const std::string& product);
    bool MarkGranted(const std::string& transaction, const std::string& pack);

    const std::string& path() const { return _path; }
    static const char* StateName(eState s) { return s == eState::ePaid ? "paid" : "granted"; }

private:
    bool Write();
    std::string _path;
    std::vector<Entry> _entries;
};

} // namespace korvane
