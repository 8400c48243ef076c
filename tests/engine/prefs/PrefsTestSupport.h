// What the preference store's tests share: a temporary folder, file bytes, a sample of odd keys
// and values with its check, and the exit code of another process.
#pragma once

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace prefs_test {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using namespace std::string_literals;

// A fresh folder per test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        // The counter is shared by every TempFolder in the process and the process id keeps
        // processes apart, so tests running at the same time get different names: process 812 ends
        // its names in 812-0, then 812-1.
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() / ("crindle-prefs-test-" + std::to_string(getpid()) +
                                             "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by a run that crashed can have this very name;
        // clearing it makes the test start empty.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have made the folder read-only, and without write permission its entries
        // could not be removed. Both calls report through ec, because an exception leaving a
        // destructor would end the process.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string readBytes(const fs::path& file) {
    // Binary mode and the stream buffer iterator keep every byte, including whitespace and zeros.
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes can be read back right after the call.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline int errorCount(const LogCapture& log) {
    int n = 0;
    for (auto& record : log.records())
        n += record.level == LogLevel::Error;
    return n;
}

struct Entry {
    std::string key;
    // A quoted literal becomes the string alternative, since a pointer does not convert to int.
    std::variant<int, std::string> value;
};

// Keys and values that would break a store splicing them into SQL, plus the int limits.
inline const std::vector<Entry>& sampleEntries() {
    // The entries with an s suffix keep the bytes after their embedded zero. Without the suffix
    // the key would end at that zero and become plain "zero", which sampleMismatches expects to be
    // absent.
    static const std::vector<Entry> entries = {
        {"Fider", 250},
        {"unlock_levels", INT_MAX},
        {"Dress12", INT_MIN},
        {"it's", "a 'quoted' text"},
        {"\"; DROP TABLE prefs; --", -7},
        {"x'); DELETE FROM prefs; --", "'; DROP TABLE prefs; --"},
        {"Größe 🐣 ключ", "ünïcødé ✓ 日本"},
        {"", "empty key"},
        {"zero\0inside"s, "a\0b"s},
        {"empty text", ""},
    };
    return entries;
}

inline void writeSample(PreferenceStore& store) {
    for (auto& [key, value] : sampleEntries()) {
        if (auto* number = std::get_if<int>(&value))
            store.setInt(key, *number);
        else
            store.setString(key, std::get<std::string>(value));
    }
    // Each of these keys is written twice with a different type, and the later write must win.
    // sampleMismatches checks the end state, so change the two functions together.
    store.setString("was text", "old");
    store.setInt("was text", 42);
    store.setInt("was int", 5);
    store.setString("was int", "now text");
    store.setInt("gone", 1);
    store.deleteKey("gone");
}

// What writeSample left, as a list of differences (the other process reports them too).
inline std::vector<std::string> sampleMismatches(const PreferenceStore& store) {
    std::vector<std::string> problems;
    // Differences are collected instead of stopping at the first, so one run lists them all.
    auto expect = [&problems](bool ok, const std::string& what) {
        if (!ok) problems.push_back(what);
    };
    for (auto& [key, value] : sampleEntries()) {
        expect(store.hasKey(key), "hasKey(" + key + ")");
        if (auto* number = std::get_if<int>(&value)) {
            expect(store.getInt(key) == *number, "getInt(" + key + ")");
            // "fb" is no sample value, so getting it back shows that the int was not handed out as
            // text; -1 does the same for the text keys below.
            expect(store.getString(key, "fb") == "fb", "getString of int key " + key);
        } else {
            expect(store.getString(key) == std::get<std::string>(value), "getString(" + key + ")");
            expect(store.getInt(key, -1) == -1, "getInt of text key " + key);
        }
    }
    expect(store.getInt("was text") == 42 && store.getString("was text", "fb") == "fb",
           "setInt replaces a text");
    expect(store.getString("was int") == "now text" && store.getInt("was int", -1) == -1,
           "setString replaces an int");
    expect(!store.hasKey("gone") && store.getInt("gone") == 0, "deleteKey");
    expect(!store.hasKey("never") && store.getInt("never") == 0 && store.getString("never").empty(),
           "absent reads 0 and empty text");
    expect(store.getInt("never", 9) == 9 && store.getString("never", "x") == "x",
           "absent reads the fallback");
    // "zero" is what the key with the embedded zero would become if cut short there. The other
    // key, pasted between quotes in a query, would make a condition true for every row.
    expect(!store.hasKey("zero") && !store.hasKey("Fider' OR '1'='1"),
           "keys match whole, as plain data");
    return problems;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (auto& line : lines)
        text += line + "\n";
    return text;
}

inline int waitExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A process ended by a signal has no exit code and gives -1, which cannot be mistaken for a
    // real code because those run from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace prefs_test
