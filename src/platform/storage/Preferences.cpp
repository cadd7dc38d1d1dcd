#include "platform/storage/Preferences.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Cxx20.h"
#include "platform/storage/UserFolders.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserStorage.h"
#endif

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
constexpr std::string_view kFileName = "save.db";
// Long enough to ride out someone reading the save with the sqlite3 tool, short enough not to
// hang the game when another copy of it holds the file.
constexpr int kBusyTimeoutMs = 3000;

using Value = std::variant<int32_t, float, std::string>;

// The changes of one or more Save() calls: a key maps to its new value, or to nullopt if deleted.
struct Snapshot {
    bool clearAll = false;  // DeleteAll() came before every change in `changes`
    std::map<std::string, std::optional<Value>> changes;
};

// Folds `later` into `earlier` so that committing the result equals committing both in order.
void Merge(Snapshot& earlier, Snapshot&& later) {
    if (later.clearAll) {
        earlier = std::move(later);
        return;
    }
    for (auto& [key, value] : later.changes) earlier.changes.insert_or_assign(key, std::move(value));
}

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement Prepare(sqlite3* db, std::string_view sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    return Statement(raw);
}

std::string ColumnString(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Shortest text that reads back to the same float: exact for every non-NaN value, including
// -0, denormals and infinities, and still plain to a person reading the file.
std::string FloatToText(float value) {
    std::array<char, 32> buffer{};
    const auto result = ToChars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::optional<float> TextToFloat(std::string_view text) {
    float value = 0.0f;
    const auto result = FromChars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

const char* TypeName(const Value& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

enum class OpenStatus { Ok, Unusable, Failed };

struct OpenResult {
    OpenStatus status = OpenStatus::Failed;
    std::string reason;
    Database db;
    std::unordered_map<std::string, Value> values;
};

OpenResult Outcome(OpenStatus status, std::string reason) {
    OpenResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

OpenResult FailFromSqlite(sqlite3* db, int rc, std::string_view doing) {
    return Outcome(IsDamage(rc) ? OpenStatus::Unusable : OpenStatus::Failed,
                std::string(doing) + ": " + sqlite3_errmsg(db));
}

// A file with a foreign header is judged before SQLite sees it: SQLite would otherwise replay a
// leftover journal into it, and the player's bytes must be kept as they were.
bool HasForeignHeader(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return false;
    static constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::array<char, 16> header{};
    std::ifstream in(file, std::ios::binary);
    in.read(header.data(), header.size());
    return std::string_view(header.data(), static_cast<size_t>(in.gcount())) != kMagic;
}

bool Exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

bool QueryTexts(sqlite3* db, std::string_view sql, std::vector<std::string>& out, int& rc) {
    Statement statement = Prepare(db, sql, rc);
    if (rc != SQLITE_OK) return false;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) out.push_back(ColumnString(statement.get(), 0));
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return true;
}

std::string CreateSchemaSql() {
    return "BEGIN IMMEDIATE;"
           "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
           "INSERT INTO meta (name, value) VALUES ('schema_version', " + std::to_string(kSchemaVersion) + ");"
           // `value` has no declared type on purpose: SQLite then keeps each value exactly as bound,
           // where a REAL column would turn 3.0 into the integer 3 and -0.0 into 0.
           "CREATE TABLE prefs (\n"
           "  key TEXT PRIMARY KEY NOT NULL,\n"
           "  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),\n"
           "  value NOT NULL);"
           "COMMIT;";
}

// Checks that the file holds our tables (creating them in a new file) and at a version we read.
OpenResult CheckSchema(sqlite3* db) {
    int rc = SQLITE_OK;
    std::vector<std::string> tables;
    if (!QueryTexts(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", tables, rc))
        return FailFromSqlite(db, rc, "reading the table list");
    if (tables.empty()) {
        if (!Exec(db, CreateSchemaSql().c_str(), rc)) {
            OpenResult failed = FailFromSqlite(db, rc, "creating the tables");
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
        return Outcome(OpenStatus::Ok, {});
    }
    const auto has = [&](std::string_view name) {
        return std::find(tables.begin(), tables.end(), name) != tables.end();
    };
    if (!has("meta") || !has("prefs"))
        return Outcome(OpenStatus::Unusable, "it is not a Reel Deep save (other tables)");

    std::vector<std::string> version;
    if (!QueryTexts(db, "SELECT value FROM meta WHERE name = 'schema_version'", version, rc))
        return FailFromSqlite(db, rc, "reading the format version");
    if (version.size() != 1) return Outcome(OpenStatus::Unusable, "it has no format version");
    const int found = std::atoi(version.front().c_str());
    if (found > kSchemaVersion)
        return Outcome(OpenStatus::Unusable,
                       "it was written by a newer version of the game (format " + version.front() + ")");
    if (found < 1) return Outcome(OpenStatus::Unusable, "its format version '" + version.front() + "' is invalid");

    std::vector<std::string> columns;
    if (!QueryTexts(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns, rc))
        return FailFromSqlite(db, rc, "reading the table layout");
    if (columns != std::vector<std::string>{"key", "type", "value"})
        return Outcome(OpenStatus::Unusable, "its prefs table has an unknown layout");
    return Outcome(OpenStatus::Ok, {});
}

std::optional<Value> ReadValue(sqlite3_stmt* statement) {
    const std::string type = ColumnString(statement, 1);
    const int storage = sqlite3_column_type(statement, 2);
    if (storage == SQLITE_NULL) return std::nullopt;
    if (type == "int") {
        if (storage != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 wide = sqlite3_column_int64(statement, 2);
        if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
        return Value(static_cast<int32_t>(wide));
    }
    if (type == "float") {
        // Hand edits made with the sqlite3 tool usually store plain numbers; accept them too.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
            const double wide = sqlite3_column_double(statement, 2);
            if (std::isfinite(wide) && std::fabs(wide) > std::numeric_limits<float>::max()) return std::nullopt;
            return Value(static_cast<float>(wide));
        }
        if (storage != SQLITE_TEXT) return std::nullopt;
        if (auto value = TextToFloat(ColumnString(statement, 2))) return Value(*value);
        return std::nullopt;
    }
    if (type == "string") return Value(ColumnString(statement, 2));
    return std::nullopt;
}

OpenResult LoadValues(sqlite3* db, const fs::path& file) {
    int rc = SQLITE_OK;
    Statement statement = Prepare(db, "SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) return FailFromSqlite(db, rc, "reading the values");
    OpenResult result;
    std::vector<std::string> unreadable;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        std::string key = ColumnString(statement.get(), 0);
        if (auto value = ReadValue(statement.get()))
            result.values.insert_or_assign(std::move(key), std::move(*value));
        else
            unreadable.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) return FailFromSqlite(db, rc, "reading the values");
    if (!unreadable.empty()) {
        std::string message = "Preferences: ignored " + std::to_string(unreadable.size()) +
                              " unreadable value(s) in '" + file.string() + "':";
        for (const std::string& key : unreadable) message += " '" + key + "'";
        Log::Warning(message);
    }
    result.status = OpenStatus::Ok;
    return result;
}

OpenResult OpenSaveFile(const fs::path& file) {
    if (HasForeignHeader(file)) return Outcome(OpenStatus::Unusable, "it is not an SQLite database");

    sqlite3* raw = nullptr;
    // The connection is used by one thread at a time (here, then only by the writer thread).
    const int openRc = sqlite3_open_v2(file.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (openRc != SQLITE_OK) return FailFromSqlite(db.get(), openRc, "opening");
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (sqlite3_db_readonly(db.get(), "main") == 1) return Outcome(OpenStatus::Failed, "the file is read-only");

    int rc = SQLITE_OK;
    std::vector<std::string> check;
    if (!QueryTexts(db.get(), "PRAGMA quick_check", check, rc)) return FailFromSqlite(db.get(), rc, "integrity check");
    if (check.empty() || check.front() != "ok")
        return Outcome(OpenStatus::Unusable, "integrity check: " + (check.empty() ? "no result" : check.front()));

    // A rollback journal keeps the save one self-contained file, and FULL makes every commit
    // reach the disk before it counts as done.
    if (!Exec(db.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", rc))
        return FailFromSqlite(db.get(), rc, "configuring");

    OpenResult schema = CheckSchema(db.get());
    if (schema.status != OpenStatus::Ok) return schema;
    OpenResult result = LoadValues(db.get(), file);
    if (result.status == OpenStatus::Ok) result.db = std::move(db);
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &utc);
    return text.data();
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

constexpr std::array<std::string_view, 3> kSidecars = {"-journal", "-wal", "-shm"};

// Renames the unusable file and its journal files to a name no earlier unusable save has taken.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const fs::path base = WithSuffix(file, ".corrupt-" + UtcStamp());
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
        // Appended in two steps: GCC 12 warns falsely about operator+ on a literal and a temporary.
        std::string suffix = "-";
        suffix += std::to_string(n);
        target = WithSuffix(base, suffix);
    }
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (std::string_view sidecar : kSidecars) {
        const fs::path from = WithSuffix(file, sidecar);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, WithSuffix(target, sidecar), ec);
        if (ec) {
            error = "moved the file but not its " + from.filename().string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

// Writes one snapshot in one transaction; false (logged) when it could not, with the file unchanged.
bool Commit(sqlite3* db, const fs::path& file, const Snapshot& snapshot) {
    int rc = SQLITE_OK;
    std::string_view failedStep = "starting the transaction";
    const auto fail = [&] {
        Log::Error("Preferences: saving to '" + file.string() + "' failed while " + std::string(failedStep) +
                   ": " + sqlite3_errmsg(db));
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!Exec(db, "BEGIN IMMEDIATE", rc)) return fail();

    failedStep = "writing the values";
    if (snapshot.clearAll && !Exec(db, "DELETE FROM prefs", rc)) return fail();
    Statement upsert = Prepare(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", rc);
    if (rc != SQLITE_OK) return fail();
    Statement erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1", rc);
    if (rc != SQLITE_OK) return fail();

    for (const auto& [key, value] : snapshot.changes) {
        sqlite3_stmt* statement = value ? upsert.get() : erase.get();
        sqlite3_reset(statement);
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value) {
            sqlite3_bind_text(statement, 2, TypeName(*value), -1, SQLITE_STATIC);
            if (const auto* i = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_int(statement, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                const std::string text = FloatToText(*f);
                sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_text64(statement, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) return fail();
    }
    upsert.reset();
    erase.reset();

    failedStep = "committing";
    if (!Exec(db, "COMMIT", rc)) return fail();
    return true;
}

#ifndef __EMSCRIPTEN__
// Owns the save connection once the file is open and commits queued snapshots in order.
class Writer {
public:
    Writer(Database db, fs::path file) : db_(std::move(db)), file_(std::move(file)), thread_([this] { Run(); }) {}

    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Returns the number of the commit that will carry the snapshot.
    uint64_t Submit(Snapshot snapshot) {
        uint64_t number = 0;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(snapshot));
            number = ++submitted_;
        }
        wake_.notify_one();
        return number;
    }

    uint64_t LastSubmitted() {
        std::lock_guard lock(mutex_);
        return submitted_;
    }

    // Every snapshot up to this number is in the file.
    uint64_t CommittedThrough() {
        std::lock_guard lock(mutex_);
        return committedThrough_;
    }

    // True when nothing queued so far waits for a retry after a failed commit.
    bool WaitForAll() {
        std::unique_lock lock(mutex_);
        const uint64_t target = submitted_;
        done_.wait(lock, [&] { return finished_ >= target; });
        return !retryPending_;
    }

private:
    void Run() {
        // A commit that failed (disk full, file locked...) is retried together with the next one,
        // so a later Save() never drops what an earlier one could not write.
        std::optional<Snapshot> unsaved;
        for (;;) {
            std::vector<Snapshot> batch;
            uint64_t batchEnd = 0;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return !queue_.empty() || stopping_; });
                if (queue_.empty()) break;
                batch.swap(queue_);
                batchEnd = submitted_;
            }
            // Saves that queued up while the disk was busy go out as one commit: the file still
            // only ever moves from one saved state to a later one.
            Snapshot merged = unsaved ? std::move(*unsaved) : Snapshot{};
            unsaved.reset();
            for (Snapshot& snapshot : batch) Merge(merged, std::move(snapshot));
            if (!Commit(db_.get(), file_, merged)) unsaved = std::move(merged);
            {
                std::lock_guard lock(mutex_);
                finished_ = batchEnd;
                retryPending_ = unsaved.has_value();
                if (!retryPending_) committedThrough_ = batchEnd;
            }
            done_.notify_all();
        }
        if (unsaved) {
            std::string lost = std::to_string(unsaved->changes.size()) + " key(s)";
            if (unsaved->clearAll) lost += " and a DeleteAll()";
            Log::Error("Preferences: changes to " + lost + " could not be written to '" + file_.string() +
                       "' and are lost");
        }
    }

    Database db_;
    const fs::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<Snapshot> queue_;
    uint64_t submitted_ = 0;
    uint64_t finished_ = 0;
    uint64_t committedThrough_ = 0;
    bool retryPending_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last, so it starts once everything it uses exists
};
#else
// The browser build has no thread to spare: Submit commits to the file at once (the file lives in
// the page's memory, so this takes no disk time), then hands the folder to IndexedDB
// (BrowserStorage). A commit counts as done, for CommittedThrough and the commit callbacks, once
// IndexedDB holds it: a reload or a closed tab then keeps it, as a finished commit survives a
// crash on the desktop.
class Writer {
public:
    Writer(Database db, fs::path file) : db_(std::move(db)), file_(std::move(file)), kept_(std::make_shared<Kept>()) {}

    ~Writer() {
        if (!unsaved_) return;
        std::string lost = std::to_string(unsaved_->changes.size()) + " key(s)";
        if (unsaved_->clearAll) lost += " and a DeleteAll()";
        Log::Error("Preferences: changes to " + lost + " could not be written to '" + file_.string() + "' and are lost");
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    uint64_t Submit(Snapshot snapshot) {
        const uint64_t number = ++submitted_;
        // A commit that failed is retried together with this one, as on the desktop.
        Snapshot merged = unsaved_ ? std::move(*unsaved_) : Snapshot{};
        unsaved_.reset();
        Merge(merged, std::move(snapshot));
        if (!Commit(db_.get(), file_, merged)) {
            unsaved_ = std::move(merged);
            return number;
        }
        // The callback may outlive this writer (a copy still running when the store closes).
        BrowserStorage::Persist(file_, [kept = kept_, number](bool ok) {
            if (ok) kept->through = std::max(kept->through, number);
        });
        return number;
    }

    uint64_t LastSubmitted() const { return submitted_; }
    uint64_t CommittedThrough() const { return kept_->through; }
    // Nothing to wait for in the file: every Submit has committed or failed. The copy into
    // IndexedDB goes on after this returns (a page cannot block for it).
    bool WaitForAll() const { return !unsaved_; }

private:
    struct Kept {
        uint64_t through = 0;  // every commit up to this number is in IndexedDB
    };

    Database db_;
    const fs::path file_;
    std::shared_ptr<Kept> kept_;
    std::optional<Snapshot> unsaved_;
    uint64_t submitted_ = 0;
};
#endif

struct State {
    std::unordered_map<std::string, Value> values;
    // Keys set or deleted since the last Save(); tracked only while a file is open.
    std::unordered_set<std::string> dirty;
    bool clearAll = false;
    fs::path filePath;
    std::unique_ptr<Writer> writer;
    // Callbacks waiting for the commit of the given number, in order.
    std::deque<std::pair<uint64_t, std::function<void()>>> commitCallbacks;
};

// Never destroyed: a game that exits without Close() must not join the writer during static
// teardown, when the log may already be gone. The file then stays as after a crash: valid, with
// the last finished commit.
State& TheState() {
    static State* state = new State;
    return *state;
}

void Store(const std::string& key, Value value) {
    State& state = TheState();
    state.values.insert_or_assign(key, std::move(value));
    if (state.writer) state.dirty.insert(key);
}

template <typename T>
const T* Find(const std::string& key) {
    const State& state = TheState();
    const auto it = state.values.find(key);
    return it == state.values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Hands every change since the last submit to the writer; returns the number of the commit that
// carries them (the last one submitted when nothing changed).
uint64_t SubmitChanges() {
    State& state = TheState();
    if (!state.writer) return 0;
    if (state.dirty.empty() && !state.clearAll) return state.writer->LastSubmitted();
    Snapshot snapshot;
    snapshot.clearAll = state.clearAll;
    for (const std::string& key : state.dirty) {
        const auto it = state.values.find(key);
        snapshot.changes.emplace(key, it == state.values.end() ? std::nullopt : std::optional<Value>(it->second));
    }
    state.dirty.clear();
    state.clearAll = false;
    return state.writer->Submit(std::move(snapshot));
}

}  // namespace

void Preferences::Open(const std::filesystem::path& dataDir) {
    Close();
    State& state = TheState();
    state.values.clear();
    state.dirty.clear();
    state.clearAll = false;

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("Preferences: cannot create the save folder '" + dataDir.string() + "': " + ec.message() +
                   "; progress will not be saved this session");
        return;
    }
    const fs::path file = dataDir / kFileName;
    OpenResult result = OpenSaveFile(file);
    if (result.status == OpenStatus::Unusable) {
        result.db.reset();
        std::string moveError;
        const std::optional<fs::path> movedTo = MoveAside(file, moveError);
        if (!movedTo) {
            Log::Error("Preferences: save file '" + file.string() + "' is not usable (" + result.reason +
                       ") and could not be moved aside (" + moveError + "); progress will not be saved this session");
            return;
        }
        Log::Warning("Preferences: save file '" + file.string() + "' is not usable (" + result.reason +
                     "); moved it to '" + movedTo->string() + "' and starting from defaults");
        result = OpenSaveFile(file);
    }
    if (result.status != OpenStatus::Ok) {
        Log::Error("Preferences: cannot use save file '" + file.string() + "' (" + result.reason +
                   "); progress will not be saved this session");
        return;
    }
    state.values = std::move(result.values);
    state.filePath = file;
    state.writer = std::make_unique<Writer>(std::move(result.db), file);
    Log::Info("Preferences: opened '" + file.string() + "' with " + std::to_string(state.values.size()) + " value(s)");
}

void Preferences::Close() {
    State& state = TheState();
    if (!state.writer) return;
    Save();
    state.writer->WaitForAll();
    RunCommitCallbacks();
    state.commitCallbacks.clear();
    state.writer.reset();
    state.filePath.clear();
}

bool Preferences::IsOpen() { return TheState().writer != nullptr; }

std::filesystem::path Preferences::FilePath() { return TheState().filePath; }

std::filesystem::path Preferences::DefaultDataDir() {
    const fs::path data = UserFolders::Data();
    return data.empty() ? fs::path("reel-deep") : data;
}

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) {
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : defaultValue;
}

void Preferences::SetInt(const std::string& key, int32_t value) { Store(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Store(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Store(key, value); }

bool Preferences::HasKey(const std::string& key) { return TheState().values.contains(key); }

void Preferences::DeleteKey(const std::string& key) {
    State& state = TheState();
    state.values.erase(key);
    if (state.writer) state.dirty.insert(key);
}

void Preferences::DeleteAll() {
    State& state = TheState();
    state.values.clear();
    if (!state.writer) return;
    state.dirty.clear();
    state.clearAll = true;
}

void Preferences::Save() { SubmitChanges(); }

void Preferences::Save(std::function<void()> onCommitted) {
    State& state = TheState();
    if (!state.writer) return;
    const uint64_t number = SubmitChanges();
    if (onCommitted) state.commitCallbacks.emplace_back(number, std::move(onCommitted));
}

void Preferences::RunCommitCallbacks() {
    State& state = TheState();
    if (state.commitCallbacks.empty() || !state.writer) return;
    const uint64_t committed = state.writer->CommittedThrough();
    while (!state.commitCallbacks.empty() && state.commitCallbacks.front().first <= committed) {
        std::function<void()> callback = std::move(state.commitCallbacks.front().second);
        state.commitCallbacks.pop_front();
        callback();
    }
}


bool Preferences::WaitForCommit() {
    State& state = TheState();
    return state.writer && state.writer->WaitForAll();
}

}  // namespace Engine
