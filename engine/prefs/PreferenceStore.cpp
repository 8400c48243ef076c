// The preference store on SQLite: one table of key -> integer or text, written through with
// write-ahead logging; the open() that tells a damaged file from a store in trouble (read-only,
// a full disk, another copy starting at the same time); and writes held back while blocked.
#include "engine/prefs/PreferenceStore.h"

#include "engine/log/Log.h"
#include "engine/prefs/detail/StoreFiles.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <pwd.h>
#include <sqlite3.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// How long a write waits for another copy of the game that is writing: a few milliseconds, well
// inside the 17 ms of a frame at 60 Hz. Then the write is held back and tried again later.
constexpr int kWriteWaitMs = 4;
// Opening and closing happen outside the frames; a copy that is starting (making the store, or
// switching it to its log) or closing is given time to finish.
constexpr int kOpenWaitMs = 2000;

} // namespace

// A write that is not in the database yet.
struct PreferenceStore::Write {
    enum class Kind { Put, Remove, RemoveAll };
    Kind kind;
    std::string key;
    std::variant<int, std::string> value;
};

// The prepared statements of the connection, what open() learnt about durability and the writes
// held back. Kept here rather than in the header so that users of the store see nothing of it.
struct PreferenceStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    bool wal = false;
    // Folders whose entries (the store file, folders open() made) have not been synced yet.
    std::vector<fs::path> foldersToSync;
    // Writes that could not land yet, in the order they were made; reads look here first.
    std::vector<Write> heldBack;
    std::string heldBackBecause;
    bool saidHeldBack = false;
    bool saidNotDurable = false;

    ~Statements() {
        for (sqlite3_stmt* s : {get, put, remove, removeAll, begin, commit, rollback})
            sqlite3_finalize(s);
    }
};

namespace {

// `value` has no declared type, so SQLite keeps each value exactly as bound: an integer or a text.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT "
                                     "NULL, value NOT NULL) WITHOUT ROWID";

// A prepared statement in use: reset and unbound when leaving scope, so it holds no read
// snapshot and no pointer into the caller's strings once the call is over.
class Bound {
public:
    explicit Bound(sqlite3_stmt* statement) : statement_(statement) {}
    ~Bound() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;

    // An empty view may have a null data pointer, which SQLite would store as NULL.
    bool text(int index, std::string_view value) {
        return sqlite3_bind_text64(statement_, index, value.data() ? value.data() : "",
                                   value.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
    }
    bool integer(int index, int value) {
        return sqlite3_bind_int(statement_, index, value) == SQLITE_OK;
    }
    int step() { return sqlite3_step(statement_); }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a one-row statement and returns its first column as text ("" when it has none).
int singleText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Why a file could not be used. Only damage (the file is not a database, or a corrupt one, or
// not a store) ever sets a file aside; everything else (a full disk, no permission, a busy
// store) says nothing about the player's data, which is left where it is.
struct Trouble {
    std::string error;
    bool damage = false;
};

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Trouble troubleOf(sqlite3* db, int rc) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc) {
    case SQLITE_IOERR_SHMOPEN:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_SHMMAP:
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
        message += ", the disk may be full";
        break;
    default:
        break;
    }
    return {message, isDamage(rc)};
}

Trouble damaged(std::string error) {
    return {std::move(error), true};
}

enum class Schema { Empty, Store, Foreign };

int readSchema(sqlite3* db, Schema& schema) {
    std::string tables;
    int rc = singleText(db,
                        "SELECT count(*) || ' ' || count(*) FILTER (WHERE type = 'table' AND "
                        "name = 'prefs') FROM sqlite_schema",
                        tables);
    schema = tables == "0 0"          ? Schema::Empty
             : tables.ends_with(" 0") ? Schema::Foreign
                                      : Schema::Store;
    return rc;
}

// Checks that the database is sound and a store, making the table in an empty one. Another copy
// of the game may be making it at this very moment: the schema is read again under the write
// lock, so the table is made once and by one of them, and neither takes the other's for damage.
// `made` tells whether this call made it.
std::optional<Trouble> checkStore(sqlite3* db, bool& made) {
    made = false;
    std::string check;
    int rc = singleText(db, "PRAGMA quick_check(1)", check);
    if (rc != SQLITE_OK) return troubleOf(db, sqlite3_extended_errcode(db));
    if (check != "ok") {
        // The report starts with a "*** in database main ***" line; the log wants one line.
        if (check.starts_with("***") && check.find('\n') != std::string::npos)
            check.erase(0, check.find('\n') + 1);
        return damaged("damaged: " + check.substr(0, check.find('\n')));
    }

    Schema schema;
    if ((rc = readSchema(db, schema)) != SQLITE_OK)
        return troubleOf(db, sqlite3_extended_errcode(db));
    if (schema == Schema::Foreign) return damaged("it is a database without a preference table");
    if (schema == Schema::Store) return std::nullopt;

    if (!exec(db, "BEGIN IMMEDIATE")) return troubleOf(db, sqlite3_extended_errcode(db));
    std::optional<Trouble> trouble;
    if (readSchema(db, schema) != SQLITE_OK)
        trouble = troubleOf(db, sqlite3_extended_errcode(db));
    else if (schema == Schema::Foreign)
        trouble = damaged("it is a database without a preference table");
    else if (schema == Schema::Empty && !exec(db, kCreateTable))
        trouble = troubleOf(db, sqlite3_extended_errcode(db));
    else if (!exec(db, "COMMIT"))
        trouble = troubleOf(db, sqlite3_extended_errcode(db));
    else
        made = schema == Schema::Empty;
    if (trouble && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return trouble;
}

struct Connection {
    sqlite3* db = nullptr;
    Trouble trouble;
    bool made = false; // this connection made the table
};

// Opens the file and checks that it is a usable store (or an empty database, which becomes
// one). Nothing is written to a file that turns out not to be a store.
Connection connect(const fs::path& file) {
    Connection c;
    auto fail = [&c](Trouble trouble) {
        c.trouble = std::move(trouble);
        sqlite3_close(c.db);
        c.db = nullptr;
        return c;
    };
    // An absolute path never starts with "file:", so SQLite cannot take it for a URI.
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    int rc = sqlite3_open_v2((ec ? file : absolute).c_str(), &c.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(troubleOf(c.db, sqlite3_extended_errcode(c.db)));
    // Closing would otherwise fold a -wal into a file we are about to set aside untouched.
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(c.db, kOpenWaitMs);
    if (sqlite3_db_readonly(c.db, "main") == 1) return fail({"it cannot be written", false});
    if (!exec(c.db, "PRAGMA synchronous=NORMAL"))
        return fail(troubleOf(c.db, sqlite3_extended_errcode(c.db)));
    if (auto trouble = checkStore(c.db, c.made)) return fail(std::move(*trouble));
    return c;
}

// "file:" and the path with the characters a URI gives a meaning escaped.
std::string fileUri(const fs::path& file) {
    std::string uri = "file:";
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    for (unsigned char ch : (ec ? file : absolute).string()) {
        if (ch == '%' || ch == '?' || ch == '#' || ch < 0x20 || ch >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", ch);
            uri += escaped;
        } else {
            uri += static_cast<char>(ch);
        }
    }
    return uri;
}

// Copies the store into memory without writing anything on disk, for a run that cannot write
// it. With no -wal to replay, the file alone is the whole store and is read as it lies, which
// touches nothing (no locks, no -shm file left behind with the store's read-only mode). With
// one, a plain read-only connection replays it, which needs the -shm file.
sqlite3* readIntoMemory(const fs::path& file, Trouble& trouble) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    const std::string plain = (ec ? file : absolute).string();
    const std::string asItLies = fileUri(file) + "?immutable=1";
    trouble = {};
    for (const std::string* name : {&asItLies, &plain}) {
        if (name == &asItLies && detail::hasWriteAheadLog(file)) continue;
        sqlite3* source = nullptr;
        sqlite3* copy = nullptr;
        int rc = sqlite3_open_v2(name->c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(source, kOpenWaitMs);
            rc = sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr);
        }
        if (rc == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
            if (backup) sqlite3_backup_step(backup, -1);
            rc = backup ? sqlite3_backup_finish(backup) : sqlite3_extended_errcode(copy);
            // The source's own code says more ("disk I/O error" rather than a bare failure).
            if (rc != SQLITE_OK && sqlite3_extended_errcode(source) != SQLITE_OK)
                rc = sqlite3_extended_errcode(source);
        }
        bool made = false;
        std::optional<Trouble> problem;
        if (rc != SQLITE_OK)
            problem = troubleOf(source, rc);
        else
            problem = checkStore(copy, made);
        sqlite3_close(source);
        if (!problem) return copy;
        sqlite3_close(copy);
        // The first answer says the most; damage found by either is what counts.
        if (trouble.error.empty() || problem->damage) trouble = std::move(*problem);
    }
    return nullptr;
}

// The connection stays in whatever mode it can get; without a write-ahead log every commit is
// synced on its own instead, so save() has nothing left to do.
bool useWriteAheadLog(sqlite3* db, const fs::path& file) {
    // Switching needs the store to itself for a moment, and the busy wait does not cover it:
    // another copy that is starting too may be reading it, so try again for a while.
    std::string mode;
    for (int waited = 0;; waited += 2) {
        int rc = singleText(db, "PRAGMA journal_mode=WAL", mode);
        if (rc == SQLITE_OK && mode == "wal") return true;
        if (((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) || waited >= kOpenWaitMs)
            break;
        sqlite3_sleep(2);
    }
    Log::warning("Preference store " + file.string() +
                 " cannot use a write-ahead log; every write is synced to disk instead, which "
                 "is slower");
    exec(db, "PRAGMA synchronous=FULL");
    return false;
}

// Folders open() is about to make, deepest first.
std::vector<fs::path> missingFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = folder; !p.empty() && !fs::exists(fs::symlink_status(p, ec));
         p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    return missing;
}

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return {};
}

const char* const kNothingKept = "; using an in-memory store for this run, nothing will be kept";
const char* const kNothingLasts = "nothing saved in this run will last";

} // namespace

PreferenceStore::PreferenceStore(sqlite3* db, fs::path file, bool lasting)
    : db_(db), file_(std::move(file)), lasting_(lasting) {
    if (!db_) return;
    auto statements = std::make_unique<Statements>();
    const std::pair<sqlite3_stmt**, const char*> sql[] = {
        {&statements->get, "SELECT value FROM prefs WHERE key = ?1"},
        {&statements->put, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&statements->remove, "DELETE FROM prefs WHERE key = ?1"},
        {&statements->removeAll, "DELETE FROM prefs"},
        {&statements->begin, "BEGIN IMMEDIATE"},
        {&statements->commit, "COMMIT"},
        {&statements->rollback, "ROLLBACK"},
    };
    for (auto [slot, text] : sql) {
        // A table of the wrong shape fails here; open() reads the message from the connection.
        if (sqlite3_prepare_v3(db_, text, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) !=
            SQLITE_OK)
            return;
    }
    statements_ = std::move(statements);
}

PreferenceStore::~PreferenceStore() {
    if (statements_ && !statements_->heldBack.empty()) {
        // The game is closing, so waiting a little longer holds up no frame.
        sqlite3_busy_timeout(db_, kOpenWaitMs);
        const size_t count = statements_->heldBack.size();
        if (!writeHeldBack())
            Log::error("Preference store " + file_.string() + ": " + std::to_string(count) +
                       " held-back writes could not be written before closing (" +
                       statements_->heldBackBecause + "); they are lost");
    }
    // Statements first: a connection with live statements does not close.
    statements_.reset();
    sqlite3_close(db_);
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !exec(db, kCreateTable)) {
        Log::error(std::string("The in-memory preference store could not be made (") +
                   (db ? sqlite3_errmsg(db) : "out of memory") +
                   "); preferences read as their fallbacks and are not kept");
        sqlite3_close(db);
        db = nullptr;
    }
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, {}, true));
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& file) {
    const std::string name = file.string();
    const std::string head = "Preference store " + name;
    // An empty in-memory store standing in for the file: save() then says that nothing lasts.
    auto standIn = [] {
        std::unique_ptr<PreferenceStore> store = inMemory();
        store->lasting_ = false;
        return store;
    };
    if (file.empty() || !file.has_filename()) {
        Log::error("Preference store \"" + name + "\" is not a file name" + kNothingKept);
        return standIn();
    }

    // A new folder's entry reaches the disk only when the folder holding it is synced, so
    // every folder made here is remembered for the first save().
    std::error_code ec;
    const fs::path folder = fs::absolute(file, ec).parent_path();
    std::vector<fs::path> foldersToSync = {folder};
    for (const fs::path& made : missingFolders(folder))
        foldersToSync.push_back(made.parent_path());
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        Log::error(head + " cannot be made: its folder could not be created (" + ec.message() +
                   ")" + kNothingKept);
        return standIn();
    }

    // A store that cannot take writes plays with a copy of its values, and stays as it is.
    auto playFromMemory = [&](const std::string& why) {
        Trouble reading;
        if (sqlite3* copy = readIntoMemory(file, reading)) {
            std::unique_ptr<PreferenceStore> store(new PreferenceStore(copy, {}, false));
            if (store->statements_) {
                Log::error(head + " cannot be written (" + why +
                           "); it is left as it is, and this run plays with its values, but " +
                           kNothingLasts);
                return store;
            }
            reading = damaged(std::string("its table cannot be used: ") + sqlite3_errmsg(copy));
        }
        if (!detail::anyOfStoreExists(file))
            Log::error(head + " cannot be made (" + why + "); this run starts empty, and " +
                       kNothingLasts);
        else if (reading.damage)
            Log::error(head + " looks damaged (" + reading.error + ") and cannot be written (" +
                       why + "); it is left as it is, and this run starts empty: " + kNothingLasts);
        else
            Log::error(head + " cannot be written (" + why + ") nor read (" + reading.error +
                       "); it is left as it is, and this run starts empty: " + kNothingLasts);
        return standIn();
    };
    if (std::string why = detail::whyNotWritable(file); !why.empty()) return playFromMemory(why);

    // Returns the store, or null with `trouble` set (a table of the wrong shape counts as
    // damage, like any other file that is not a store).
    auto attempt = [&](Connection& c) -> std::unique_ptr<PreferenceStore> {
        c = connect(file);
        if (!c.db) return nullptr;
        std::unique_ptr<PreferenceStore> store(new PreferenceStore(c.db, file, true));
        if (!store->statements_) {
            const int rc = sqlite3_extended_errcode(c.db);
            c.trouble = {std::string("its table cannot be used: ") + sqlite3_errmsg(c.db),
                         rc == SQLITE_ERROR || isDamage(rc)};
            return nullptr;
        }
        sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        store->statements_->wal = useWriteAheadLog(c.db, file);
        store->statements_->foldersToSync = foldersToSync;
        sqlite3_busy_timeout(c.db, kWriteWaitMs);
        return store;
    };

    const bool leftEmpty = detail::isLeftEmpty(file);
    Connection first;
    if (auto store = attempt(first)) {
        if (leftEmpty && first.made)
            Log::warning(head + " was an empty file; it is now a new, empty store");
        return store;
    }
    if (!first.trouble.damage) return playFromMemory(first.trouble.error);
    if (!detail::anyOfStoreExists(file)) {
        Log::error(head + " could not be opened (" + first.trouble.error + ")" + kNothingKept);
        return standIn();
    }
    // What looks like damage to this copy may be a store another copy of the game is using.
    if (detail::openedElsewhere(file)) {
        Log::error(head + " looks damaged (" + first.trouble.error +
                   ") but another program has it open; it is left as it is" + kNothingKept);
        return standIn();
    }

    std::string moveError;
    std::optional<fs::path> aside = detail::moveAside(file, moveError);
    if (!aside) {
        Log::error(head + " is unreadable (" + first.trouble.error +
                   ") and could not be moved aside (" + moveError + ")" + kNothingKept);
        return standIn();
    }
    Connection second;
    if (auto store = attempt(second)) {
        Log::error(head + " is unreadable (" + first.trouble.error + "); moved it aside to " +
                   aside->string() + " and started with an empty store");
        return store;
    }
    Log::error(head + " is unreadable (" + first.trouble.error + "); moved it aside to " +
               aside->string() + " but could not start an empty store (" + second.trouble.error +
               ")" + kNothingKept);
    return standIn();
}

namespace {

std::string storeName(const fs::path& file) {
    return file.empty() ? std::string("(in memory)") : file.string();
}

void reportReadFailure(sqlite3* db, const fs::path& file, std::string_view key) {
    Log::error("Preference store " + storeName(file) + ": could not read \"" + std::string(key) +
               "\" (" + sqlite3_errmsg(db) + ")");
}

} // namespace

const PreferenceStore::Write* PreferenceStore::heldBackFor(std::string_view key) const {
    const auto& held = statements_->heldBack;
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        if (it->kind == Write::Kind::RemoveAll || it->key == key) return &*it;
    return nullptr;
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    if (!statements_) return fallback;
    if (const Write* held = heldBackFor(key)) {
        const int* number = std::get_if<int>(&held->value);
        return held->kind == Write::Kind::Put && number ? *number : fallback;
    }
    Bound statement(statements_->get);
    if (!statement.text(1, key)) return fallback;
    int rc = statement.step();
    if (rc == SQLITE_ROW && sqlite3_column_type(statement.get(), 0) == SQLITE_INTEGER) {
        // The store writes only ints; a wider number from elsewhere is not one of ours.
        sqlite3_int64 value = sqlite3_column_int64(statement.get(), 0);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        reportReadFailure(db_, file_, key);
    }
    return fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    if (!statements_) return std::string(fallback);
    if (const Write* held = heldBackFor(key)) {
        const std::string* text = std::get_if<std::string>(&held->value);
        return held->kind == Write::Kind::Put && text ? *text : std::string(fallback);
    }
    Bound statement(statements_->get);
    if (!statement.text(1, key)) return std::string(fallback);
    int rc = statement.step();
    if (rc == SQLITE_ROW && sqlite3_column_type(statement.get(), 0) == SQLITE_TEXT) {
        // Bytes, not a C string: a text may hold a zero byte.
        const void* text = sqlite3_column_text(statement.get(), 0);
        int size = sqlite3_column_bytes(statement.get(), 0);
        return std::string(static_cast<const char*>(text), static_cast<size_t>(size));
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportReadFailure(db_, file_, key);
    return std::string(fallback);
}

bool PreferenceStore::hasKey(std::string_view key) const {
    if (!statements_) return false;
    if (const Write* held = heldBackFor(key)) return held->kind == Write::Kind::Put;
    Bound statement(statements_->get);
    if (!statement.text(1, key)) return false;
    int rc = statement.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportReadFailure(db_, file_, key);
    return rc == SQLITE_ROW;
}

std::vector<PreferenceStore::Entry> PreferenceStore::entries() const {
    std::map<std::string, std::variant<int, std::string>> found;
    if (!statements_) return {};
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs ORDER BY key", -1, &all, nullptr) ==
        SQLITE_OK) {
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
            const void* k = sqlite3_column_text(all, 0);
            std::string key(static_cast<const char*>(k),
                            static_cast<size_t>(sqlite3_column_bytes(all, 0)));
            if (sqlite3_column_type(all, 1) == SQLITE_TEXT) {
                const void* text = sqlite3_column_text(all, 1);
                found[key] = std::string(static_cast<const char*>(text),
                                         static_cast<size_t>(sqlite3_column_bytes(all, 1)));
            } else if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
                // Only ints are the game's own, as getInt reads them.
                sqlite3_int64 v = sqlite3_column_int64(all, 1);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    found[key] = static_cast<int>(v);
            }
        }
        if (rc != SQLITE_DONE) reportReadFailure(db_, file_, "(every key)");
    }
    sqlite3_finalize(all);
    for (const Write& w : statements_->heldBack) {
        if (w.kind == Write::Kind::RemoveAll)
            found.clear();
        else if (w.kind == Write::Kind::Remove)
            found.erase(w.key);
        else
            found[w.key] = w.value;
    }
    std::vector<Entry> out;
    for (auto& [key, value] : found)
        out.push_back({key, value});
    return out;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    write({Write::Kind::Put, std::string(key), value});
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    write({Write::Kind::Put, std::string(key), std::string(value)});
}

void PreferenceStore::deleteKey(std::string_view key) {
    write({Write::Kind::Remove, std::string(key), 0});
}

void PreferenceStore::deleteAll() {
    write({Write::Kind::RemoveAll, {}, 0});
}

// Every write goes through the held-back list: it is the one way to the database, so that
// writes land in the order they were made, whether or not some had to wait.
void PreferenceStore::write(Write change) {
    if (!statements_) return;
    auto& held = statements_->heldBack;
    // Nothing held back before deleting every key can matter any more.
    if (change.kind == Write::Kind::RemoveAll) held.clear();
    held.push_back(std::move(change));
    writeHeldBack();
}

// Writes everything held back in one transaction; on failure the list stays as it was.
bool PreferenceStore::writeHeldBack() {
    Statements& s = *statements_;
    if (s.heldBack.empty()) return true;
    auto run = [](sqlite3_stmt* statement, const Write* change) {
        Bound bound(statement);
        if (change) {
            if (change->kind != Write::Kind::RemoveAll && !bound.text(1, change->key)) return false;
            if (const int* number = std::get_if<int>(&change->value);
                change->kind == Write::Kind::Put && number && !bound.integer(2, *number))
                return false;
            if (const std::string* text = std::get_if<std::string>(&change->value);
                change->kind == Write::Kind::Put && text && !bound.text(2, *text))
                return false;
        }
        return bound.step() == SQLITE_DONE;
    };
    bool ok = run(s.begin, nullptr);
    for (size_t i = 0; ok && i < s.heldBack.size(); ++i) {
        const Write& change = s.heldBack[i];
        sqlite3_stmt* statement = change.kind == Write::Kind::Put      ? s.put
                                  : change.kind == Write::Kind::Remove ? s.remove
                                                                       : s.removeAll;
        ok = run(statement, &change);
    }
    ok = ok && run(s.commit, nullptr);
    if (ok) {
        s.heldBack.clear();
        if (s.saidHeldBack)
            Log::info("Preference store " + storeName(file_) +
                      ": the writes held back are written now");
        s.saidHeldBack = false;
        return true;
    }

    const int rc = sqlite3_extended_errcode(db_);
    s.heldBackBecause = (rc & 0xff) == SQLITE_BUSY ? std::string("another program is writing it")
                                                   : std::string(sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) run(s.rollback, nullptr);
    if (!s.saidHeldBack) {
        const Write& firstHeld = s.heldBack.front();
        const std::string what =
            firstHeld.kind == Write::Kind::RemoveAll
                ? std::string("delete every key")
                : (firstHeld.kind == Write::Kind::Remove ? "delete \"" : "write \"") +
                      firstHeld.key + "\"";
        Log::error("Preference store " + storeName(file_) + ": could not " + what + " (" +
                   s.heldBackBecause +
                   "); the game goes on with it, and it is tried again with the next write or "
                   "save");
        s.saidHeldBack = true;
    }
    return false;
}

bool PreferenceStore::save() {
    if (!statements_ || !writeHeldBack() || !lasting_) return false;
    if (file_.empty()) return true;
    // Each write is already committed to the write-ahead log, which is enough to survive the
    // process being killed: the bytes are in the system's file cache. With synchronous=NORMAL
    // the log is not synced per commit, so a power cut could still lose them. A FULL checkpoint
    // syncs the log, copies every committed page into the database file and then syncs that
    // file, so after it nothing depends on unsynced data. (Switching to synchronous=FULL would
    // only cover writes made after the switch.)
    if (statements_->wal) {
        // The C call rather than a kept PRAGMA statement: a PRAGMA prepared before the store
        // switched to write-ahead logging answered "table is locked" on a fresh store.
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // Said once until a save succeeds again: another copy of the game may keep the
            // store busy for a long while.
            if (!statements_->saidNotDurable)
                Log::error("Preference store " + storeName(file_) +
                           ": could not make the latest writes durable (" +
                           (rc == SQLITE_BUSY ? std::string("another program is using the store")
                                              : std::string(sqlite3_errmsg(db_))) +
                           "); they are kept but a power cut could lose them");
            statements_->saidNotDurable = true;
            return false;
        }
        statements_->saidNotDurable = false;
    }
    // The file's own entry in its folder (and any folder open() made) is synced only once.
    auto& folders = statements_->foldersToSync;
    while (!folders.empty()) {
        if (!detail::syncFolder(folders.back())) {
            Log::error("Preference store " + storeName(file_) + ": could not sync the folder " +
                       folders.back().string() + " to disk");
            return false;
        }
        folders.pop_back();
    }
    return true;
}

fs::path dataDirectory(const std::optional<fs::path>& override) {
    if (override && !override->empty()) return *override;
    if (const char* dir = std::getenv("CRINDLE_DATA_DIR"); dir && *dir) return dir;
    // A relative XDG_DATA_HOME is invalid by its own convention and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "crindle";
    fs::path home = homeFolder();
    if (home.empty()) {
        std::error_code ec;
        fs::path temporary = fs::temp_directory_path(ec) / "crindle";
        Log::warning("No home folder is known (HOME is not set); keeping the player's data in " +
                     temporary.string() + " for now. Set CRINDLE_DATA_DIR to choose a folder");
        return temporary;
    }
    return home / ".local" / "share" / "crindle";
}

} // namespace engine
