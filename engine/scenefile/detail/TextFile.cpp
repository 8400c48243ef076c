/*
 * Loads a file's bytes unchanged into a string, turning failures into a labelled message.
 */
#include "engine/scenefile/detail/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine::detail {

bool readTextFile(const std::filesystem::path& file, const std::string& label, std::string& text,
                  std::string& error) {
    std::error_code ec;
    // Checked first because on Linux fopen can open a folder for reading, and only the later read
    // would fail.
    if (std::filesystem::is_directory(file, ec)) {
        error = label + ": cannot be read (it is a folder)";
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) {
        error = label + ": cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    text.clear();
    char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0)
        text.append(chunk, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart. On failure
    // `text` keeps the chunks read so far.
    if (std::ferror(f.get())) {
        error = label + ": cannot be read (a read failed)";
        return false;
    }
    return true;
}

} // namespace engine::detail
