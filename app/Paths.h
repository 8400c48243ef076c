// Where the app finds its project when none is named.
#pragma once

#include <filesystem>
#include <optional>

namespace app {

/// content/project.json in the first folder above the executable that has one (the repo root of
/// a build folder), else in the working directory; nothing if neither exists.
std::optional<std::filesystem::path> findDefaultProject();

} // namespace app
