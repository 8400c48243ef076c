// Reads a whole file into memory, for the scene and project readers.
#pragma once

#include <filesystem>
#include <string>

namespace engine::detail {

/// False, with `error` as "<label>: cannot be read (<reason>)", when the file cannot be read.
bool readTextFile(const std::filesystem::path& file, const std::string& label, std::string& text,
                  std::string& error);

} // namespace engine::detail
