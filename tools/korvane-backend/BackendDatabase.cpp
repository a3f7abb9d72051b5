#include "BackendDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "core/Utility.h"

namespace korvane::server {

namespace {

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return _stmt != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        if (_stmt) sqlite3_bind_text(_stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return _stmt ? sqlite3_step(_stmt) : SQLITE_ERROR; }
    std::string Text(int column) const {
        const unsigned char* t = sqlite3_column_text(_stmt, column);
        int n = sqlite3_column_bytes(_stmt, column);
        return t ? std::string(reinterpret_cast<const char*>(t), size_t(n)) : std::string();
    }
    void Reset() {
        if (_stmt) {
            sqlite3_reset(_stmt);
            sqlite3_clear_bindings(_stmt);
        }
    }
    std::string Error() const { return sqlite3_errmsg(_db); }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

// Rolls back unless committed, so every early return leaves the file as it was.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : _db(db) {
        _open = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction() {
        if (_open) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool open() const { return _open; }
    bool Commit() {
        if (!_open) return false;
        _open = false;
        return sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* _db;
    bool _open = false;
};

const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS players (
    title_id      TEXT NOT NULL,
    device_id     TEXT NOT NULL,
    player_id     TEXT NOT NULL UNIQUE,
    os            TEXT NOT NULL DEFAULT '',
    device_model  TEXT NOT NULL DEFAULT '',
    created_at    TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    last_login_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (title_id, device_id)
);
CREATE TABLE IF NOT EXISTS title_data (
    title_id TEXT NOT NULL,
    key      TEXT NOT NULL,
    value    TEXT NOT NULL,
    PRIMARY KEY (title_id, key)
);
CREATE TABLE IF NOT EXISTS read_only_data (
    title_id  TEXT NOT NULL,
    device_id TEXT NOT NULL,
    key       TEXT NOT NULL,
    value     TEXT NOT NULL,
    PRIMARY KEY (title_id, device_id, key)
);
)SQL";

} // namespace

std::unique_ptr<BackendDatabase> BackendDatabase::Open(const std::string& path, bool mayCreate, std::string& error) {
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (mayCreate ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    if (rc == SQLITE_CANTOPEN && !mayCreate && access(path.c_str(), F_OK) != 0) {
        error = "no database at " + path + " (pass --create to make a new one)";
        sqlite3_close(raw);
        return nullptr;
    }
    if (rc != SQLITE_OK) {
        error = "cannot open database " + path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        sqlite3_close(raw);
        return nullptr;
    }
    std::unique_ptr<BackendDatabase> db(new BackendDatabase(raw));
    // The command line may change the file while the server runs: wait for each other.
    sqlite3_busy_timeout(raw, 3000);
    if (!db->Exec("PRAGMA journal_mode=WAL", error) || !db->Exec(kSchema, error)) {
        error = "cannot prepare database " + path + ": " + error;
        return nullptr;
    }
    return db;
}

BackendDatabase::~BackendDatabase() { sqlite3_close(_db); }

bool BackendDatabase::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "unknown database error";
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::string BackendDatabase::NewPlayerId() {
    Guid g = Utility::GetNewUID();
    char buf[17];
    for (int i = 0; i < 8; ++i) std::snprintf(buf + 2 * i, 3, "%02X", unsigned(g.bytes[size_t(i)]));
    return std::string(buf, 16);
}

bool BackendDatabase::SetTitleData(const std::string& titleId, const std::string& key, const std::string& value,
                                   std::string& error) {
    Statement s(_db,
                "INSERT INTO title_data (title_id, key, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (title_id, key) DO UPDATE SET value = excluded.value");
    if (!s.ok() || s.Bind(1, titleId).Bind(2, key).Bind(3, value).Step() != SQLITE_DONE) {
        error = s.Error();
        return false;
    }
    return true;
}

bool BackendDatabase::SetReadOnlyData(const std::string& titleId, const std::string& deviceId, const std::string& key,
                                      const std::string& value, std::string& error) {
    Statement s(_db,
                "INSERT INTO read_only_data (title_id, device_id, key, value) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (title_id, device_id, key) DO UPDATE SET value = excluded.value");
    if (!s.ok() || s.Bind(1, titleId).Bind(2, deviceId).Bind(3, key).Bind(4, value).Step() != SQLITE_DONE) {
        error = s.Error();
        return false;
    }
    return true;
}

BackendDatabase::LoginOutcome BackendDatabase::Login(const BackendLoginRequest& request) {
    LoginOutcome out;
    Transaction tx(_db);
    if (!tx.open()) {
        out.error = "database busy";
        return out;
    }

    Statement find(_db, "SELECT player_id FROM players WHERE title_id = ?1 AND device_id = ?2");
    if (!find.ok()) {
        out.error = "database error";
        return out;
    }
    int rc = find.Bind(1, request.titleId).Bind(2, request.deviceId).Step();
    if (rc == SQLITE_ROW) {
        out.result.playerId = find.Text(0);
        Statement touch(_db,
                        "UPDATE players SET os = ?3, device_model = ?4, last_login_at = CURRENT_TIMESTAMP "
                        "WHERE title_id = ?1 AND device_id = ?2");
        if (touch.Bind(1, request.titleId).Bind(2, request.deviceId).Bind(3, request.os).Bind(4, request.deviceModel)
                .Step() != SQLITE_DONE) {
            out.error = "database error";
            return out;
        }
    } else if (rc == SQLITE_DONE) {
        if (!request.createAccount) {
            out.httpStatus = 404;
            out.error = "account not found";
            return out;
        }
        Statement insert(_db,
                         "INSERT INTO players (title_id, device_id, player_id, os, device_model) "
                         "VALUES (?1, ?2, ?3, ?4, ?5)");
        // Identifiers are random; a clash with an existing one is drawn again.
        bool inserted = false;
        for (int attempt = 0; attempt < 8 && !inserted; ++attempt) {
            std::string id = NewPlayerId();
            insert.Reset();
            int irc = insert.Bind(1, request.titleId)
                          .Bind(2, request.deviceId)
                          .Bind(3, id)
                          .Bind(4, request.os)
                          .Bind(5, request.deviceModel)
                          .Step();
            if (irc == SQLITE_DONE) {
                inserted = true;
                out.result.playerId = id;
            } else if (irc != SQLITE_CONSTRAINT) {
                out.error = "database error";
                return out;
            }
        }
        if (!inserted) {
            out.error = "could not make a player identifier";
            return out;
        }
        out.result.newlyCreated = true;
    } else {
        out.error = "database error";
        return out;
    }

    Statement title(_db, "SELECT value FROM title_data WHERE title_id = ?1 AND key = ?2");
    for (const auto& key : request.titleDataKeys) {
        title.Reset();
        int trc = title.Bind(1, request.titleId).Bind(2, key).Step();
        if (trc == SQLITE_ROW) out.result.info.titleData[key] = title.Text(0);
        else if (trc != SQLITE_DONE) {
            out.error = "database error";
            return out;
        }
    }
    Statement readOnly(_db, "SELECT value FROM read_only_data WHERE title_id = ?1 AND device_id = ?2 AND key = ?3");
    for (const auto& key : request.readOnlyDataKeys) {
        readOnly.Reset();
        int rrc = readOnly.Bind(1, request.titleId).Bind(2, request.deviceId).Bind(3, key).Step();
        if (rrc == SQLITE_ROW) out.result.info.readOnlyData[key] = BackendUserDataRecord{readOnly.Text(0)};
        else if (rrc != SQLITE_DONE) {
            out.error = "database error";
            return out;
        }
    }
    if (!tx.Commit()) {
        out.error = "database error";
        return out;
    }
    out.httpStatus = 200;
    return out;
}

std::optional<BackendTitleData> BackendDatabase::AllTitleData(const std::string& titleId, std::string& error) {
    Statement s(_db, "SELECT key, value FROM title_data WHERE title_id = ?1 ORDER BY key");
    if (!s.ok()) {
        error = s.Error();
        return std::nullopt;
    }
    s.Bind(1, titleId);
    BackendTitleData data;
    for (;;) {
        int rc = s.Step();
        if (rc == SQLITE_ROW) {
            data[s.Text(0)] = s.Text(1);
        } else if (rc == SQLITE_DONE) {
            return data;
        } else {
            error = s.Error();
            return std::nullopt;
        }
    }
}

std::optional<BackendDatabase::TitleSummary> BackendDatabase::Summary(const std::string& titleId, std::string& error) {
    TitleSummary summary;
    auto titleData = AllTitleData(titleId, error);
    if (!titleData) return std::nullopt;
    summary.titleData = std::move(*titleData);

    Statement players(_db,
                      "SELECT device_id, player_id, created_at, last_login_at FROM players WHERE title_id = ?1 "
                      "ORDER BY created_at, device_id");
    players.Bind(1, titleId);
    for (int rc = players.Step();; rc = players.Step()) {
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            error = players.Error();
            return std::nullopt;
        }
        summary.players.push_back({players.Text(0), players.Text(1), players.Text(2), players.Text(3)});
    }

    Statement readOnly(_db, "SELECT device_id, key, value FROM read_only_data WHERE title_id = ?1 ORDER BY device_id, key");
    readOnly.Bind(1, titleId);
    for (int rc = readOnly.Step();; rc = readOnly.Step()) {
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            error = readOnly.Error();
            return std::nullopt;
        }
        summary.readOnlyDataByDevice[readOnly.Text(0)][readOnly.Text(1)] = readOnly.Text(2);
    }
    return summary;
}

} // namespace korvane::server
