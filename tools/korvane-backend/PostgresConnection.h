#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "DatabaseConnection.h"
#include "ServerClock.h"

struct pg_conn;

namespace korvane::server {

// A connection to a PostgreSQL database, for any number of server processes in front of
// one database. Every wait is bounded: connecting (kConnectTimeoutSeconds), and each
// statement (the server cancels it after kStatementTimeoutMs; this side gives up a little
// later, for a server that does not answer at all). A statement that runs out is
// Unavailable, and a connection that gave up or was cut is broken.
class PostgresConnection : public DatabaseConnection {
public:
    static constexpr int kConnectTimeoutSeconds = 3;
    static constexpr int kStatementTimeoutMs = 3000;
    static constexpr std::chrono::milliseconds kAnswerDeadline{4000};

    // Whether `address` names a PostgreSQL database rather than a file.
    static bool IsAddress(const std::string& address);
    // The address without a password, for messages.
    static std::string Redacted(const std::string& address);

    static std::unique_ptr<PostgresConnection> Open(const std::string& address, std::string& error);
    ~PostgresConnection() override;

    DbResult Execute(const std::string& sql, const std::vector<std::string>& params = {}) override;
    DbResult BeginExclusive() override;
    const char* TableExistsQuery() const override {
        return "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
               "AND table_name = $1";
    }
    bool broken() const override;

private:
    explicit PostgresConnection(pg_conn* conn) : _conn(conn) {}
    bool WaitFor(bool writable, SteadyTime deadline);
    DbResult Lost(const std::string& why);

    pg_conn* _conn = nullptr;
    bool _broken = false;
};

} // namespace korvane::server
