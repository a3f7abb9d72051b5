#pragma once
#include <string>
#include <vector>

namespace korvane::server {

// How one statement went.
enum class DbStatus {
    Ok,
    Conflict,     // a unique key already held the value
    Unavailable,  // the database is down, busy or too slow: worth trying again later
    Failed,       // anything else
};

struct DbResult {
    DbStatus status = DbStatus::Failed;
    std::vector<std::vector<std::string>> rows;  // every column as text
    std::string error;                           // when not Ok

    bool ok() const { return status == DbStatus::Ok; }
    static DbResult Fail(DbStatus status, std::string error) { return DbResult{status, {}, std::move(error)}; }
};

// One connection to one of the stores the server can keep its data in. Statements are
// written once for both (placeholders `$1`, `$2`, ...), and every value is bound as a
// parameter, never written into the statement. Used by one thread at a time.
class DatabaseConnection {
public:
    virtual ~DatabaseConnection() = default;

    virtual DbResult Execute(const std::string& sql, const std::vector<std::string>& params = {}) = 0;
    // Starts a transaction that no other connection, of this process or another, can run
    // beside it (the migrations).
    virtual DbResult BeginExclusive() = 0;
    // A statement with one parameter, the table name, that gives a row when the table exists.
    virtual const char* TableExistsQuery() const = 0;
    // A connection that broke is dropped, never handed out again.
    virtual bool broken() const = 0;
};

} // namespace korvane::server
