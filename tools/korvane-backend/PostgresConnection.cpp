/*
 * Runs SQL on one libpq connection, with a limit on how long it waits, and sorts the outcomes into
 * DbStatus values. Open connects in a blocking call and then makes the connection non-blocking.
 * Execute sends a statement, flushes it and reads the results, calling WaitFor in between against
 * one shared deadline. Lost marks the connection as broken for good, and from then on Execute
 * fails at once. There is no lock here, so one thread at a time may use a connection.
 */
#include "PostgresConnection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>

namespace korvane::server {

namespace {

// Advisory lock key of the migrations: one process at a time changes the schema.
constexpr const char* kMigrationLockKey = "7240113";

// A null message gives an empty text. The line break at the end goes first, or it would become a
// trailing blank below.
std::string Trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // libpq's messages may run over several lines; the log keeps one line per event.
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Errors that say the database is down, restarting, overloaded or too slow, rather than
// that the statement is wrong.
bool IsPassing(const std::string& state) {
    // An error raised on this side carries no state; Execute then goes by the connection's status.
    if (state.size() != 5) return false;
    const std::string cls = state.substr(0, 2);
    // The first two characters are the class of the error. A statement cancelled by
    // statement_timeout reports 57014, so class 57 makes it count as passing.
    return cls == "08" || cls == "53" || cls == "57" || state == "55P03" || state == "40001" || state == "40P01" ||
           state == "25P03";
}

} // namespace

bool PostgresConnection::IsAddress(const std::string& address) {
    return address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0;
}

std::string PostgresConnection::Redacted(const std::string& address) {
    auto scheme = address.find("://");
    if (scheme == std::string::npos) return address;
    auto authorityEnd = address.find_first_of("/?", scheme + 3);
    std::string authority = address.substr(scheme + 3, authorityEnd - (scheme + 3));
    auto at = authority.rfind('@');
    if (at == std::string::npos) return address;
    std::string user = authority.substr(0, at);
    auto colon = user.find(':');
    if (colon == std::string::npos) return address;
    std::string rest = authorityEnd == std::string::npos ? std::string() : address.substr(authorityEnd);
    return address.substr(0, scheme + 3) + user.substr(0, colon) + ":***" + authority.substr(at) + rest;
}

std::unique_ptr<PostgresConnection> PostgresConnection::Open(const std::string& address, std::string& error) {
    // Our defaults first: what the address itself says comes later and wins.
    const std::string timeout = std::to_string(kConnectTimeoutSeconds);
    // An address with `options` of its own replaces this whole string, the statement timeout
    // included; kAnswerDeadline still bounds the wait.
    const std::string options = "-c statement_timeout=" + std::to_string(kStatementTimeoutMs) +
                                " -c idle_in_transaction_session_timeout=10000";
    const char* keywords[] = {"connect_timeout", "options", "application_name", "client_encoding", "dbname", nullptr};
    const char* values[] = {timeout.c_str(), options.c_str(), "korvane-backend", "UTF8", address.c_str(), nullptr};
    // The 1 lets libpq read the dbname entry as a complete address. Keywords placed after dbname
    // would override what the address says.
    PGconn* conn = PQconnectdbParams(keywords, values, 1);
    if (conn == nullptr || PQstatus(conn) != CONNECTION_OK) {
        // The message belongs to `conn`, so it is copied before PQfinish, which a failed
        // connection needs as well.
        error = "cannot connect to " + Redacted(address) + ": " +
                (conn ? Trimmed(PQerrorMessage(conn)) : std::string("out of memory"));
        PQfinish(conn);
        return nullptr;
    }
    // Statements wait on the socket with a deadline, never in a blocking call.
    PQsetnonblocking(conn, 1);
    return std::unique_ptr<PostgresConnection>(new PostgresConnection(conn));
}

PostgresConnection::~PostgresConnection() { PQfinish(_conn); }

bool PostgresConnection::broken() const { return _broken || PQstatus(_conn) != CONNECTION_OK; }

// After a timeout libpq may still report a good connection, though the old statement is unfinished
// on it. The flag keeps it from being used again.
DbResult PostgresConnection::Lost(const std::string& why) {
    _broken = true;
    return DbResult::Fail(DbStatus::Unavailable, why);
}

// Returns false when time runs out or poll fails. A signal leads to another round with the time
// that is left. An error or hang-up on the socket counts as ready, and the next libpq call then
// finds the failure.
bool PostgresConnection::WaitFor(bool writable, SteadyTime deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyNow());
        if (left.count() <= 0) return false;
        pollfd p{PQsocket(_conn), short(writable ? POLLOUT : POLLIN), 0};
        int n = poll(&p, 1, int(left.count()));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

DbResult PostgresConnection::Execute(const std::string& sql, const std::vector<std::string>& params) {
    if (broken()) return Lost("connection to the database lost");
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& p : params) {
        values.push_back(p.c_str());
        lengths.push_back(int(p.size()));
    }
    if (!PQsendQueryParams(_conn, sql.c_str(), int(params.size()), nullptr, values.data(), lengths.data(), nullptr, 0)) {
        std::string why = Trimmed(PQerrorMessage(_conn));
        if (PQstatus(_conn) != CONNECTION_OK) return Lost(why);
        return DbResult::Fail(DbStatus::Failed, why);
    }
    // One deadline covers sending and reading. The server cancels at 3000 ms and this side waits
    // until 4000 ms, so a slow statement normally ends with an error from the server and the
    // connection stays usable.
    const SteadyTime deadline = SteadyNow() + kAnswerDeadline;
    const std::string late = "the database did not answer within " + std::to_string(kAnswerDeadline.count()) + " ms";
    for (;;) {
        int flushed = PQflush(_conn);
        if (flushed == 0) break;
        if (flushed < 0) return Lost(Trimmed(PQerrorMessage(_conn)));
        if (!WaitFor(true, deadline)) return Lost(late);
    }

    DbResult result = DbResult::Fail(DbStatus::Failed, "no answer from the database");
    bool answered = false;
    for (;;) {
        // PQgetResult would block while libpq is busy, so input is taken in first, under the
        // deadline.
        while (PQisBusy(_conn)) {
            if (!WaitFor(false, deadline)) return Lost(late);
            if (!PQconsumeInput(_conn)) return Lost(Trimmed(PQerrorMessage(_conn)));
        }
        // libpq accepts the next statement only after PQgetResult has returned null. The first
        // result decides the answer; later ones are just cleared.
        PGresult* r = PQgetResult(_conn);
        if (r == nullptr) break;
        if (!answered) {
            answered = true;
            ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
                result = DbResult{DbStatus::Ok, {}, {}};
                int rows = PQntuples(r), columns = PQnfields(r);
                result.rows.reserve(size_t(rows));
                for (int i = 0; i < rows; ++i) {
                    std::vector<std::string> row;
                    // A NULL column arrives as an empty string, the same as an empty text.
                    for (int j = 0; j < columns; ++j) row.emplace_back(PQgetvalue(r, i, j), size_t(PQgetlength(r, i, j)));
                    result.rows.push_back(std::move(row));
                }
            } else {
                const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                std::string code = state ? state : "";
                std::string why = Trimmed(PQresultErrorMessage(r));
                // 23505 is a duplicate key. Other constraint errors end up as Failed.
                if (code == "23505") result = DbResult::Fail(DbStatus::Conflict, why);
                else if (IsPassing(code) || PQstatus(_conn) != CONNECTION_OK)
                    result = DbResult::Fail(DbStatus::Unavailable, why);
                else result = DbResult::Fail(DbStatus::Failed, why);
            }
        }
        PQclear(r);
    }
    if (PQstatus(_conn) != CONNECTION_OK) {
        _broken = true;
        // A statement that succeeded stays a success even if the connection was cut afterwards;
        // the next Execute reports the loss.
        if (result.ok()) return result;
        result.status = DbStatus::Unavailable;
    }
    return result;
}

// On success the transaction is left open, and the caller must end it, which also frees the lock.
// BEGIN comes first because the lock lasts as long as its transaction. Waiting for the lock is a
// statement like others, so it can end as Unavailable.
DbResult PostgresConnection::BeginExclusive() {
    DbResult begin = Execute("BEGIN");
    if (!begin.ok()) return begin;
    DbResult lock = Execute("SELECT pg_advisory_xact_lock($1)", {kMigrationLockKey});
    if (!lock.ok()) Execute("ROLLBACK");
    return lock;
}

} // namespace korvane::server
