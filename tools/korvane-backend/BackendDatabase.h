#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ConnectionPool.h"
#include "backend/BackendProtocol.h"

namespace korvane::server {

// How a request to the store went.
enum class StoreStatus {
    Ok,
    NotFound,     // no account for the device, and none was to be made
    Unavailable,  // the database is down, busy or too slow: try again later
    Failed,
};

template <class T>
struct StoreOutcome {
    StoreStatus status = StoreStatus::Failed;
    std::string error;  // for the operator's log, when not Ok
    T value{};
    bool ok() const { return status == StoreStatus::Ok; }
};

// The reference server's store: the accounts (one per title and device), the title data
// of each title and the read-only data of each player. It lives in one SQLite file, or in
// a PostgreSQL database shared by any number of server processes; the schema and every
// statement are the same for both. Nothing about a player is kept in memory, so any
// process can answer any request, and every change is made by a single statement, so a
// failure part-way leaves nothing half-written. Safe for use from several threads.
class BackendDatabase {
public:
    struct OpenOptions {
        // Make a missing SQLite file, or the schema in a database that has none.
        bool mayCreate = false;
        // Bring an older schema up to date; without it an older schema is an error.
        bool migrate = true;
        size_t maxConnections = 1;
    };
    // `address` is a file path (SQLite) or a postgresql:// address.
    static std::unique_ptr<BackendDatabase> Open(const std::string& address, const OpenOptions& options,
                                                 std::string& error);

    // The schema version this build writes, and the one the database had before Open.
    static int LatestSchemaVersion();
    int versionFound() const { return _versionFound; }

    StoreOutcome<bool> SetTitleData(const std::string& titleId, const std::string& key, const std::string& value);
    // Read-only data belongs to the player of (title, device); the device need not have
    // logged in yet, and its first login still makes a new account.
    StoreOutcome<bool> SetReadOnlyData(const std::string& titleId, const std::string& deviceId, const std::string& key,
                                       const std::string& value);

    StoreOutcome<BackendLoginResult> Login(const BackendLoginRequest& request);
    StoreOutcome<BackendTitleData> AllTitleData(const std::string& titleId);

    // What the administrator sees of one title.
    struct PlayerRow {
        std::string deviceId, playerId, createdAt, lastLoginAt;
    };
    struct TitleSummary {
        BackendTitleData titleData;
        std::vector<PlayerRow> players;  // by first login, then device
        std::map<std::string, BackendTitleData> readOnlyDataByDevice;
    };
    StoreOutcome<TitleSummary> Summary(const std::string& titleId);

private:
    BackendDatabase(ConnectionPool::Connect connect, size_t maxConnections) : _pool(std::move(connect), maxConnections) {}
    bool PrepareSchema(DatabaseConnection& c, const OpenOptions& options, std::string& error);
    template <class T, class Work>
    StoreOutcome<T> WithConnection(Work&& work);

    ConnectionPool _pool;
    int _versionFound = 0;
};

} // namespace korvane::server
