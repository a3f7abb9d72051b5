#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendProtocol.h"

struct sqlite3;

namespace korvane::server {

// The reference server's store: one SQLite file with the accounts (one per title and
// device), the title data of each title and the read-only data of each player. Every
// statement is parameterised. Not safe for concurrent use: the caller serialises.
class BackendDatabase {
public:
    // Without `mayCreate` a missing file is an error: only an explicit request makes one.
    static std::unique_ptr<BackendDatabase> Open(const std::string& path, bool mayCreate, std::string& error);
    ~BackendDatabase();
    BackendDatabase(const BackendDatabase&) = delete;
    BackendDatabase& operator=(const BackendDatabase&) = delete;

    bool SetTitleData(const std::string& titleId, const std::string& key, const std::string& value,
                      std::string& error);
    // Read-only data belongs to the player of (title, device); the device need not have
    // logged in yet, and its first login still makes a new account.
    bool SetReadOnlyData(const std::string& titleId, const std::string& deviceId, const std::string& key,
                         const std::string& value, std::string& error);

    struct LoginOutcome {
        int httpStatus = 500;
        std::string error;  // set when httpStatus is not 200
        BackendLoginResult result;
    };
    LoginOutcome Login(const BackendLoginRequest& request);

    std::optional<BackendTitleData> AllTitleData(const std::string& titleId, std::string& error);

    // What the administrator sees of one title.
    struct PlayerRow {
        std::string deviceId, playerId, createdAt, lastLoginAt;
    };
    struct TitleSummary {
        BackendTitleData titleData;
        std::vector<PlayerRow> players;
        std::map<std::string, BackendTitleData> readOnlyDataByDevice;
    };
    std::optional<TitleSummary> Summary(const std::string& titleId, std::string& error);

private:
    explicit BackendDatabase(sqlite3* db) : _db(db) {}
    bool Exec(const char* sql, std::string& error);
    std::string NewPlayerId();

    sqlite3* _db = nullptr;
};

} // namespace korvane::server
