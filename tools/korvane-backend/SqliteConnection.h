#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "DatabaseConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace korvane::server {

// A connection to one SQLite file: the embedded store that needs no set-up. Several
// connections, in one process or several, share the file; a writer waits for other
// writers up to kBusyWaitMs in all, then the statement is Unavailable. The connections of
// one process take turns for their writes on `writeTurn` (readers never wait): SQLite's
// own wait for the file's lock polls, and under load lets some writers wait past the limit.
class SqliteConnection : public DatabaseConnection {
public:
    static constexpr int kBusyWaitMs = 3000;

    // Without `mayCreate` a missing file is an error. The first connection of a process
    // puts the file in WAL mode (kept in the file); the later ones need no lock to open.
    enum class Role { First, Later };
    static std::unique_ptr<SqliteConnection> Open(const std::string& path, bool mayCreate, Role role,
                                                  std::shared_ptr<std::timed_mutex> writeTurn, std::string& error);
    ~SqliteConnection() override;

    DbResult Execute(const std::string& sql, const std::vector<std::string>& params = {}) override;
    DbResult BeginExclusive() override { return Execute("BEGIN IMMEDIATE"); }
    const char* TableExistsQuery() const override {
        return "SELECT name FROM sqlite_master WHERE type = 'table' AND name = $1";
    }
    bool broken() const override { return false; }

private:
    SqliteConnection(sqlite3* db, std::shared_ptr<std::timed_mutex> writeTurn) : _db(db), _writeTurn(std::move(writeTurn)) {}
    DbResult Failure(int rc) const;

    sqlite3* _db = nullptr;
    std::shared_ptr<std::timed_mutex> _writeTurn;
    std::map<std::string, sqlite3_stmt*> _statements;  // prepared once per connection
};

} // namespace korvane::server
