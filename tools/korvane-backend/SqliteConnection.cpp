/*
 * Runs SQL on one SQLite connection, keeps prepared statements for reuse and maps result codes to
 * DbStatus values. Open sets the busy wait and the journal settings before it hands the object
 * out. Execute finds or prepares the statement, binds the values, takes the write turn if the
 * statement writes, collects the rows and resets the statement. Connections that share a write
 * turn write one after another, while the file's own locks order writes between processes.
 * SQLITE_OPEN_NOMUTEX turns off SQLite's lock on the connection, so two threads must not use one
 * at once.
 */
#include "SqliteConnection.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "ServerClock.h"

namespace korvane::server {

namespace {

// Statements are written with `$1` placeholders; SQLite numbers them `?1`.
std::string SqliteDialect(const std::string& sql) {
    std::string out = sql;
    // "$12" becomes "?12". The scan does not recognise quoted text, so a literal with '$' before a
    // digit has to be passed as a parameter.
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
    return out;
}

constexpr size_t kMaxCachedStatements = 64;

} // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, bool mayCreate, Role role,
                                                         std::shared_ptr<std::timed_mutex> writeTurn, std::string& error) {
    if (!mayCreate && access(path.c_str(), F_OK) != 0) {
        error = "no database at " + path + " (pass --create to make a new one)";
        return nullptr;
    }
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mayCreate ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails: it holds the message and must be
        // closed. Without one, the text comes from the code.
        error = "cannot open database " + path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        sqlite3_close(raw);
        return nullptr;
    }
    // From here on the object owns the handle and closes it on the error return below.
    std::unique_ptr<SqliteConnection> c(new SqliteConnection(raw, std::move(writeTurn)));
    sqlite3_busy_timeout(raw, kBusyWaitMs);
    // Readers never wait for the writer, and processes share the file safely.
    DbResult wal{DbStatus::Ok, {}, {}};
    if (role == Role::First) {
        // Another process putting a new file in WAL mode at the same moment holds it
        // shortly, and SQLite does not wait for that on its own.
        const SteadyTime until = SteadyNow() + std::chrono::milliseconds(kBusyWaitMs);
        while ((wal = c->Execute("PRAGMA journal_mode=WAL")).status == DbStatus::Unavailable && SteadyNow() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The journal mode is kept in the file, but this setting belongs to the connection, so it is
    // made for the other roles too.
    if (wal.ok()) wal = c->Execute("PRAGMA synchronous=NORMAL");
    if (!wal.ok()) {
        error = "cannot open database " + path + ": " + wal.error;
        return nullptr;
    }
    return c;
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses to close while prepared statements remain, so they go first.
    for (auto& [sql, stmt] : _statements) sqlite3_finalize(stmt);
    sqlite3_close(_db);
}

DbResult SqliteConnection::Failure(int rc) const {
    std::string message = sqlite3_errmsg(_db);
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_CONSTRAINT: return DbResult::Fail(DbStatus::Conflict, message);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOMEM: return DbResult::Fail(DbStatus::Unavailable, message);
        default: return DbResult::Fail(DbStatus::Failed, message);
    }
}

DbResult SqliteConnection::Execute(const std::string& sql, const std::vector<std::string>& params) {
    sqlite3_stmt* stmt = nullptr;
    // The key is the text before SqliteDialect, so a hit skips the rewriting as well as the
    // preparing.
    auto cached = _statements.find(sql);
    if (cached != _statements.end()) {
        stmt = cached->second;
    } else {
        // A full cache is emptied as a whole. No statement is running at this point, so finalizing
        // them is allowed.
        if (_statements.size() >= kMaxCachedStatements) {
            for (auto& [text, s] : _statements) sqlite3_finalize(s);
            _statements.clear();
        }
        int rc = sqlite3_prepare_v2(_db, SqliteDialect(sql).c_str(), -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return Failure(rc);
        _statements.emplace(sql, stmt);
    }
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(stmt, int(i + 1), params[i].data(), int(params[i].size()), SQLITE_TRANSIENT);

    // Every write is one statement (or a transaction on a connection of its own, before
    // the others exist), so the turn is held for one statement only.
    // The wait for the turn counts against the same limit as the wait for the file.
    std::unique_lock<std::timed_mutex> turn;
    // Reads take no turn, nor does a connection opened without a mutex.
    if (_writeTurn && !sqlite3_stmt_readonly(stmt)) {
        const SteadyTime asked = SteadyNow();
        turn = std::unique_lock<std::timed_mutex>(*_writeTurn, std::defer_lock);
        if (!turn.try_lock_for(std::chrono::milliseconds(kBusyWaitMs))) {
            sqlite3_clear_bindings(stmt);
            return DbResult::Fail(DbStatus::Unavailable, "database is busy: other writes of this process take too long");
        }
        auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyNow() - asked).count();
        // After 300 ms of waiting for the turn, kBusyWaitMs - 300 remain for the file. The minimum
        // is 1 because 0 would switch off SQLite's waiting.
        sqlite3_busy_timeout(_db, int(std::max<long long>(1, kBusyWaitMs - waited)));
    }
    DbResult result;
    result.status = DbStatus::Ok;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        int columns = sqlite3_column_count(stmt);
        for (int i = 0; i < columns; ++i) {
            // The text is fetched before its size, as the fetch may convert the value. NULL
            // becomes an empty string.
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "", size_t(sqlite3_column_bytes(stmt, i)));
        }
        result.rows.push_back(std::move(row));
    }
    // Rows read before an error are dropped. The message is taken before the reset, since later
    // calls on the connection may replace it.
    if (rc != SQLITE_DONE) result = Failure(rc);
    // A statement must be reset before it can be bound again. The turn is still held here, so the
    // next writer starts after this statement has ended.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (turn.owns_lock()) sqlite3_busy_timeout(_db, kBusyWaitMs);
    return result;
}

} // namespace korvane::server
