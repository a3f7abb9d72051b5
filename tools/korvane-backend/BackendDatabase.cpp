/*
 * Stores players, title data and per-device read-only data in SQLite or PostgreSQL, behind one set
 * of SQL statements. Open picks the store from the address, makes a first connection, checks or
 * migrates the schema on it, and only then puts it in the pool. Requests go through
 * WithConnection, which borrows a pooled connection, runs the work and may run it a second time if
 * a reused connection turns out to be broken. Database results become StoreOutcome values through
 * Success and Failure, so callers can tell an unavailable store from a failed request.
 */
#include "BackendDatabase.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "PostgresConnection.h"
#include "ServerClock.h"
#include "SqliteConnection.h"

namespace korvane::server {

namespace {

// The schema, one version after another. Each step runs once per database, in one
// transaction with its record in schema_migrations; a step once released is never
// changed, only followed by a new one. Statements suit both stores. Version 1 is the
// schema of the first server build, whose files have the tables and no record of versions.
struct Migration {
    // Compared with the highest number in schema_migrations, so a new step needs a number above
    // those before it.
    int version;
    std::vector<const char*> statements;
};

// Built on the first call and then shared. The order matters: ApplyMigrations runs the steps as
// listed, and LatestSchemaVersion takes the last one as the newest.
const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> kMigrations = {
        {1,
         {R"SQL(CREATE TABLE IF NOT EXISTS players (
    title_id      TEXT NOT NULL,
    device_id     TEXT NOT NULL,
    player_id     TEXT NOT NULL UNIQUE,
    os            TEXT NOT NULL DEFAULT '',
    device_model  TEXT NOT NULL DEFAULT '',
    created_at    TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    last_login_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (title_id, device_id)
))SQL",
          R"SQL(CREATE TABLE IF NOT EXISTS title_data (
    title_id TEXT NOT NULL,
    key      TEXT NOT NULL,
    value    TEXT NOT NULL,
    PRIMARY KEY (title_id, key)
))SQL",
          R"SQL(CREATE TABLE IF NOT EXISTS read_only_data (
    title_id  TEXT NOT NULL,
    device_id TEXT NOT NULL,
    key       TEXT NOT NULL,
    value     TEXT NOT NULL,
    PRIMARY KEY (title_id, device_id, key)
))SQL"}},
    };
    return kMigrations;
}

// Turns a failed database result into an outcome without a value. Unavailable is kept apart
// because WithConnection retries on it; other statuses, a conflict among them, become Failed.
template <class T>
StoreOutcome<T> Failure(const DbResult& r) {
    StoreOutcome<T> out;
    out.status = r.status == DbStatus::Unavailable ? StoreStatus::Unavailable : StoreStatus::Failed;
    out.error = r.error;
    return out;
}

template <class T>
StoreOutcome<T> Success(T value) {
    StoreOutcome<T> out;
    out.status = StoreStatus::Ok;
    out.value = std::move(value);
    return out;
}

// Times are written by the server, in UTC, in the form SQLite's CURRENT_TIMESTAMP has.
std::string UtcNow() {
    const DateTime now = Clock::Get().UtcNow();
    char text[32];
    // The fixed width with leading zeros makes text order equal to time order, which Summary's
    // sort relies on.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    return text;
}

// From the kernel: player identifiers of several processes at once never follow one seed.
std::string NewPlayerId() {
    unsigned char bytes[8] = {};
    size_t got = 0;
    // getrandom may return fewer bytes than asked or be interrupted. A short read goes on from
    // where it stopped, and an interrupted call leaves the count as it was and is made again.
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) got += size_t(n);
    }
    // Sixteen hex digits and the terminator. Each snprintf writes two digits and a terminator that
    // the next one overwrites, so bytes 0x0A and 0xFF begin the text with 0AFF.
    char text[17];
    for (int i = 0; i < 8; ++i) std::snprintf(text + 2 * i, 3, "%02X", unsigned(bytes[i]));
    return std::string(text, 16);
}

// What ReadSchemaState finds. Version 0 with present set means a database with tables but no
// recorded version, while version 0 without it means no backend tables were found.
struct SchemaState {
    bool present = false;  // the tables of some version are there
    int version = 0;
};

// Looks for the version table first and reads its highest number. Without that table, a players
// table marks a database from before versions were recorded. It only reads, and returns false with
// the error set when a query fails.
bool ReadSchemaState(DatabaseConnection& c, SchemaState& state, std::string& error) {
    DbResult versions = c.Execute(c.TableExistsQuery(), {"schema_migrations"});
    if (!versions.ok()) {
        error = versions.error;
        return false;
    }
    if (!versions.rows.empty()) {
        // MAX over an empty table is NULL, and COALESCE turns that into 0, so a version table
        // without records counts as version 0.
        DbResult latest = c.Execute("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        if (!latest.ok() || latest.rows.empty()) {
            error = latest.ok() ? "no schema version" : latest.error;
            return false;
        }
        state.present = true;
        state.version = std::atoi(latest.rows[0][0].c_str());
        return true;
    }
    DbResult players = c.Execute(c.TableExistsQuery(), {"players"});
    if (!players.ok()) {
        error = players.error;
        return false;
    }
    state.present = !players.rows.empty();
    state.version = 0;
    return true;
}

// Runs the migrations above `state` in one exclusive transaction, reading the version
// again inside it: another process may have just done the same.
bool ApplyMigrations(DatabaseConnection& c, std::string& error) {
    // Taking the exclusive transaction before reading the version makes two processes that migrate
    // at once go one after the other; the second then finds nothing left to do.
    DbResult begin = c.BeginExclusive();
    if (!begin.ok()) {
        error = begin.error;
        return false;
    }
    // Ends the transaction on an error, so that the connection is not left inside it and none of
    // the steps already run are kept.
    auto fail = [&](const DbResult& r) {
        error = r.error;
        c.Execute("ROLLBACK");
        return false;
    };
    // Made inside the transaction, so a failed migration takes this table away again if it was
    // new. It must exist before the version can be read.
    DbResult table = c.Execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
                               "applied_at TEXT NOT NULL)");
    if (!table.ok()) return fail(table);
    DbResult latest = c.Execute("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    if (!latest.ok() || latest.rows.empty()) return fail(latest);
    const int current = std::atoi(latest.rows[0][0].c_str());
    for (const auto& m : Migrations()) {
        // With version 1 recorded, step 1 is passed over and a step 2 would run. An unversioned
        // database reads as 0 and gets step 1 too, whose IF NOT EXISTS leaves its tables alone.
        if (m.version <= current) continue;
        for (const char* statement : m.statements) {
            DbResult r = c.Execute(statement);
            if (!r.ok()) return fail(r);
        }
        // Recorded in the same transaction as the step's statements, so a version is on record
        // exactly when its changes are.
        DbResult record = c.Execute("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)",
                                    {std::to_string(m.version), UtcNow()});
        if (!record.ok()) return fail(record);
    }
    DbResult commit = c.Execute("COMMIT");
    if (!commit.ok()) return fail(commit);
    return true;
}

// `$first, $first+1, ...` for `count` parameters.
std::string Placeholders(size_t first, size_t count) {
    // Placeholders(2, 3) gives "$2, $3, $4". A count of 0 gives an empty text, which would not do
    // inside IN (), so Login leaves out the query for an empty list of keys.
    std::string out;
    for (size_t i = 0; i < count; ++i) out += (i ? ", $" : "$") + std::to_string(first + i);
    return out;
}

} // namespace

int BackendDatabase::LatestSchemaVersion() { return Migrations().back().version; }

// Returns null with the error set when the store cannot be opened or its schema cannot be used.
// The connect function made here is handed on with the connection limit, for the connections
// needed later.
std::unique_ptr<BackendDatabase> BackendDatabase::Open(const std::string& address, const OpenOptions& options,
                                                      std::string& error) {
    ConnectionPool::Connect connect;
    // The name goes into error messages. A PostgreSQL address can hold a password, so its redacted
    // form is used there.
    std::string name = address;
    // One mutex for the SQLite connections of this database. The connect function holds a share of
    // it, so it lives as long as later connections can be opened.
    auto writeTurn = std::make_shared<std::timed_mutex>();
    if (PostgresConnection::IsAddress(address)) {
        name = PostgresConnection::Redacted(address);
        connect = [address](std::string& why) -> std::unique_ptr<DatabaseConnection> {
            return PostgresConnection::Open(address, why);
        };
    } else {
        connect = [address, writeTurn](std::string& why) -> std::unique_ptr<DatabaseConnection> {
            // Once the schema is there the file is, too; a file deleted under a running
            // server is not made again empty.
            return SqliteConnection::Open(address, false, SqliteConnection::Role::Later, writeTurn, why);
        };
    }

    // The first SQLite connection may create the file if the options allow it, while those opened
    // later through connect may not.
    std::unique_ptr<DatabaseConnection> first;
    if (PostgresConnection::IsAddress(address)) first = connect(error);
    else first = SqliteConnection::Open(address, options.mayCreate, SqliteConnection::Role::First, writeTurn, error);
    if (!first) return nullptr;

    std::unique_ptr<BackendDatabase> db(new BackendDatabase(std::move(connect), options.maxConnections));
    if (!db->PrepareSchema(*first, options, error)) {
        error = name + ": " + error;
        return nullptr;
    }
    // Added after the schema check, so requests do not see a database whose tables are not ready,
    // and the open connection is put to use.
    db->_pool.Add(std::move(first));
    return db;
}

// Decides from the version found whether the database can be used as it is, has to be migrated or
// must be refused. The refusals come before anything is written.
bool BackendDatabase::PrepareSchema(DatabaseConnection& c, const OpenOptions& options, std::string& error) {
    SchemaState state;
    if (!ReadSchemaState(c, state, error)) return false;
    // Kept from before any migration, so it still tells the old version after the schema has been
    // brought up to date.
    _versionFound = state.version;
    const int latest = LatestSchemaVersion();
    if (!state.present && !options.mayCreate) {
        error = "no Korvane backend data here (pass --create to make a new database)";
        return false;
    }
    // A newer schema may have changed in ways these statements do not know, so it is refused
    // whatever the options say.
    if (state.version > latest) {
        error = "schema version " + std::to_string(state.version) + " is newer than this korvane-backend knows (" +
                std::to_string(latest) + "): use a newer korvane-backend";
        return false;
    }
    if (state.version == latest) return true;
    // A new, empty database has version 0 and also comes here, so creating one needs the migrate
    // option as well as mayCreate.
    if (!options.migrate) {
        error = "schema version " + std::to_string(state.version) + " is older than this korvane-backend's (" +
                std::to_string(latest) + "): run korvane-backend migrate first";
        return false;
    }
    if (!ApplyMigrations(c, error)) {
        error = "cannot bring the schema up to date: " + error;
        return false;
    }
    return true;
}

// Runs work on a borrowed connection and returns its outcome. T has to be named by the caller, and
// work must return StoreOutcome<T>. At most two runs are made, since the retry is allowed on
// attempt 0 alone.
template <class T, class Work>
StoreOutcome<T> BackendDatabase::WithConnection(Work&& work) {
    for (int attempt = 0;; ++attempt) {
        std::string error;
        // The lease belongs to one pass of the loop, so a retry gives back the broken connection
        // before asking for another.
        auto lease = _pool.Acquire(error);
        // Without a connection there is nothing to run, and the pool's error is returned at once
        // with no second attempt.
        if (!lease) {
            StoreOutcome<T> out;
            out.status = StoreStatus::Unavailable;
            out.error = error;
            return out;
        }
        StoreOutcome<T> out = work(**lease);
        // A connection kept from an earlier request may have been cut while it was idle (a
        // database restart): the request is tried once more, on a new connection. So every
        // request here is written to be safe to run twice.
        if (attempt == 0 && lease->reused() && (**lease).broken() && out.status == StoreStatus::Unavailable) continue;
        return out;
    }
}

// Adds the value or replaces the one there in a single statement. Running it twice leaves the same
// row, as WithConnection's retry requires, and the true in the outcome says no more than that it
// worked.
StoreOutcome<bool> BackendDatabase::SetTitleData(const std::string& titleId, const std::string& key,
                                                 const std::string& value) {
    return WithConnection<bool>([&](DatabaseConnection& c) {
        DbResult r = c.Execute("INSERT INTO title_data (title_id, key, value) VALUES ($1, $2, $3) "
                               "ON CONFLICT (title_id, key) DO UPDATE SET value = excluded.value",
                               {titleId, key, value});
        return r.ok() ? Success(true) : Failure<bool>(r);
    });
}

// Works like SetTitleData, with the device as part of the key. The schema has no foreign key to
// players, so a value can be stored for a device that has not logged in yet.
StoreOutcome<bool> BackendDatabase::SetReadOnlyData(const std::string& titleId, const std::string& deviceId,
                                                    const std::string& key, const std::string& value) {
    return WithConnection<bool>([&](DatabaseConnection& c) {
        DbResult r = c.Execute("INSERT INTO read_only_data (title_id, device_id, key, value) VALUES ($1, $2, $3, $4) "
                               "ON CONFLICT (title_id, device_id, key) DO UPDATE SET value = excluded.value",
                               {titleId, deviceId, key, value});
        return r.ok() ? Success(true) : Failure<bool>(r);
    });
}

// Finds or makes the account, then fetches the requested values. These are separate statements
// with no transaction around them, so an account made here stays even if reading the values fails.
StoreOutcome<BackendLoginResult> BackendDatabase::Login(const BackendLoginRequest& request) {
    return WithConnection<BackendLoginResult>([&](DatabaseConnection& c) -> StoreOutcome<BackendLoginResult> {
        // Made inside the work, so a second run starts from an empty result.
        BackendLoginResult result;
        // Read once, so a new account gets the same created_at and last_login_at.
        const std::string now = UtcNow();
        // Updates the player's row and returns its identifier in one statement. No row back means
        // that this title has no account for the device, so no separate look-up is needed.
        auto touch = [&] {
            return c.Execute("UPDATE players SET os = $3, device_model = $4, last_login_at = $5 "
                             "WHERE title_id = $1 AND device_id = $2 RETURNING player_id",
                             {request.titleId, request.deviceId, request.os, request.deviceModel, now});
        };
        DbResult existing = touch();
        if (!existing.ok()) return Failure<BackendLoginResult>(existing);
        if (!existing.rows.empty()) {
            result.playerId = existing.rows[0][0];
        } else {
            if (!request.createAccount) {
                StoreOutcome<BackendLoginResult> out;
                out.status = StoreStatus::NotFound;
                out.error = "account not found";
                return out;
            }
            // One statement makes the account or finds it made: logins of one device at the
            // same moment, in any process, make one account. Identifiers are random; one
            // that another player already has is drawn again.
            for (int attempt = 0; attempt < 8 && result.playerId.empty(); ++attempt) {
                // ON CONFLICT covers just the title and device pair. A player_id that is already
                // taken therefore comes back as a Conflict, while an account already made for this
                // device comes back as success with no rows.
                DbResult made = c.Execute(
                    "INSERT INTO players (title_id, device_id, player_id, os, device_model, created_at, last_login_at) "
                    "VALUES ($1, $2, $3, $4, $5, $6, $6) ON CONFLICT (title_id, device_id) DO NOTHING RETURNING player_id",
                    {request.titleId, request.deviceId, NewPlayerId(), request.os, request.deviceModel, now});
                // Goes round again, where NewPlayerId draws another identifier, for up to eight
                // attempts in all.
                if (made.status == DbStatus::Conflict) continue;
                if (!made.ok()) return Failure<BackendLoginResult>(made);
                if (!made.rows.empty()) {
                    result.playerId = made.rows[0][0];
                    result.newlyCreated = true;
                    break;
                }
                DbResult other = touch();  // made by another login just now
                if (!other.ok()) return Failure<BackendLoginResult>(other);
                // Here newlyCreated stays false, because the other login made the account. If the
                // row is gone again by now, the identifier stays empty and the loop makes another
                // attempt.
                if (!other.rows.empty()) result.playerId = other.rows[0][0];
            }
            if (result.playerId.empty()) {
                StoreOutcome<BackendLoginResult> out;
                out.error = "could not make a player identifier";
                return out;
            }
        }

        // The requested values of both kinds in one statement.
        std::vector<std::string> params{request.titleId};
        std::string sql;
        // The numbers in the SQL must match the positions in params. With two title keys and one
        // read-only key, $1 is the title, $2 and $3 the title keys, $4 the device and $5 the
        // read-only key.
        if (!request.titleDataKeys.empty()) {
            // Placeholders is called before the keys are appended, so size() + 1 is the first free
            // number. The constant 't' marks the rows of this half.
            sql = "SELECT 't', key, value FROM title_data WHERE title_id = $1 AND key IN (" +
                  Placeholders(params.size() + 1, request.titleDataKeys.size()) + ")";
            params.insert(params.end(), request.titleDataKeys.begin(), request.titleDataKeys.end());
        }
        if (!request.readOnlyDataKeys.empty()) {
            if (!sql.empty()) sql += " UNION ALL ";
            // The device goes in before its number is written, so params.size() is its own
            // position: $2 when no title keys were asked for.
            params.push_back(request.deviceId);
            sql += "SELECT 'r', key, value FROM read_only_data WHERE title_id = $1 AND device_id = $" +
                   std::to_string(params.size()) + " AND key IN (" +
                   Placeholders(params.size() + 1, request.readOnlyDataKeys.size()) + ")";
            params.insert(params.end(), request.readOnlyDataKeys.begin(), request.readOnlyDataKeys.end());
        }
        // With both lists empty there is no statement to run, and the login returns the player
        // alone.
        if (!sql.empty()) {
            DbResult values = c.Execute(sql, params);
            if (!values.ok()) return Failure<BackendLoginResult>(values);
            // A requested key with no stored value gives no row, so it is missing from the maps
            // and is not an error.
            for (const auto& row : values.rows) {
                if (row[0] == "t") result.info.titleData[row[1]] = row[2];
                else result.info.readOnlyData[row[1]] = BackendUserDataRecord{row[2]};
            }
        }
        return Success(std::move(result));
    });
}

// A title without data gives an empty map with status Ok, not NotFound.
StoreOutcome<BackendTitleData> BackendDatabase::AllTitleData(const std::string& titleId) {
    return WithConnection<BackendTitleData>([&](DatabaseConnection& c) {
        DbResult r = c.Execute("SELECT key, value FROM title_data WHERE title_id = $1", {titleId});
        if (!r.ok()) return Failure<BackendTitleData>(r);
        BackendTitleData data;
        for (const auto& row : r.rows) data[row[0]] = row[1];
        return Success(std::move(data));
    });
}

// Collects a title's data, players and read-only values with three queries, one after another and
// without a transaction, so a write in between may show in a later part and not in an earlier one.
// A failure in one query drops the whole summary.
StoreOutcome<BackendDatabase::TitleSummary> BackendDatabase::Summary(const std::string& titleId) {
    return WithConnection<TitleSummary>([&](DatabaseConnection& c) {
        TitleSummary summary;
        DbResult title = c.Execute("SELECT key, value FROM title_data WHERE title_id = $1", {titleId});
        if (!title.ok()) return Failure<TitleSummary>(title);
        for (const auto& row : title.rows) summary.titleData[row[0]] = row[1];

        DbResult players = c.Execute(
            "SELECT device_id, player_id, created_at, last_login_at FROM players WHERE title_id = $1", {titleId});
        if (!players.ok()) return Failure<TitleSummary>(players);
        // The columns are selected in the order in which PlayerRow is filled here, so the two have
        // to change together.
        for (const auto& row : players.rows) summary.players.push_back({row[0], row[1], row[2], row[3]});
        // Sorted here, not by the store: the two stores order texts by different rules.
        std::sort(summary.players.begin(), summary.players.end(), [](const PlayerRow& a, const PlayerRow& b) {
            // Oldest first, by the time text that Login writes. The device breaks ties between
            // players made in the same second, which keeps the order the same from run to run.
            return std::tie(a.createdAt, a.deviceId) < std::tie(b.createdAt, b.deviceId);
        });

        DbResult readOnly = c.Execute("SELECT device_id, key, value FROM read_only_data WHERE title_id = $1", {titleId});
        if (!readOnly.ok()) return Failure<TitleSummary>(readOnly);
        // The first value of a device makes its inner map, so devices without read-only data do
        // not appear here even if they are among the players.
        for (const auto& row : readOnly.rows) summary.readOnlyDataByDevice[row[0]][row[1]] = row[2];
        return Success(std::move(summary));
    });
}

} // namespace korvane::server
