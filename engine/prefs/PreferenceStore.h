// The preference store: integers and texts by key, kept in an SQLite database in the
// player's data folder. Every write reaches the database at once (or, when another copy of the
// game is writing or the disk is full, is held back and tried again); save() makes it durable.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class PreferenceStore {
public:
    /// Opens (or creates) the store at `file`. Only a file that is damaged or not a store is
    /// renamed aside (never deleted, never while another program has it open) and replaced by
    /// an empty store, with one error line naming it. A store that cannot take writes (read-only,
    /// a full disk) is left as it is: this run plays with its values in memory and one line says
    /// that nothing saved will last. Whatever happens, a store is returned and the game starts.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file);
    /// A store that lives in memory only (tests, and the last resort of open()).
    static std::unique_ptr<PreferenceStore> inMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Absent keys, and keys holding a text, read as `fallback`.
    int getInt(std::string_view key, int fallback = 0) const;
    /// Absent keys, and keys holding an integer, read as `fallback`.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    /// One stored key and what it holds.
    struct Entry {
        std::string key;
        std::variant<int, std::string> value;
    };
    /// Every stored key, in key order, with its value (writes held back included): what a
    /// recorded session writes down to start its replay from the same store.
    std::vector<Entry> entries() const;
    void deleteKey(std::string_view key);
    void deleteAll();
    /// Makes every write so far durable on disk. Returns false when it could not: a write is
    /// still held back, syncing failed, or this run's store stands in for a file that could not
    /// be used, so nothing in it will last.
    ///
    /// A write that cannot land at once (another copy of the game is writing, the disk is full)
    /// waits a few milliseconds at most, well inside a frame, and is then held back in order:
    /// reads see it at once, and it is tried again with every later write, with every save(),
    /// and when the store closes. One error line says when writes start being held back.
    bool save();

    /// The database file, or empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }

private:
    PreferenceStore(sqlite3* db, std::filesystem::path file, bool lasting);
    struct Statements;
    struct Write;
    void write(Write change);
    bool writeHeldBack();
    const Write* heldBackFor(std::string_view key) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    // False for the in-memory stand-in of a file that could not be used: saves cannot last.
    bool lasting_ = true;
    std::unique_ptr<Statements> statements_;
};

/// The folder that holds the player's data: `override` when given, else the environment
/// variable CRINDLE_DATA_DIR, else $XDG_DATA_HOME/crindle, else ~/.local/share/crindle.
std::filesystem::path dataDirectory(const std::optional<std::filesystem::path>& override = {});

/// The file name of the store inside the data folder.
inline constexpr const char* kPreferenceFileName = "prefs.sqlite3";

} // namespace engine
