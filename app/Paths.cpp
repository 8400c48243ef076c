/*
 * Finds content/project.json by climbing from the executable's folder, then by looking in the
 * working directory. File system errors count as "not found", so a search that fails gives an
 * empty result instead of an exception.
 */
#include "app/Paths.h"

#include <system_error>

namespace fs = std::filesystem;

namespace app {

namespace {

const fs::path kProject = fs::path("content") / "project.json";

// Tries the folder itself, then each parent: /repo/build/app, /repo/build, /repo.
std::optional<fs::path> searchUp(fs::path folder) {
    std::error_code ec;
    for (; !folder.empty(); folder = folder.parent_path()) {
        if (fs::is_regular_file(folder / kProject, ec)) return folder / kProject;
        // The root's parent is the root itself, so without this stop the loop would never end.
        if (folder == folder.root_path()) break;
    }
    return std::nullopt;
}

} // namespace

std::optional<fs::path> findDefaultProject() {
    std::error_code ec;
    // Where /proc doesn't exist this sets ec, and only the working directory is tried.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        if (auto found = searchUp(exe.parent_path())) return found;
    fs::path here = fs::current_path(ec);
    if (!ec && fs::is_regular_file(here / kProject, ec)) return here / kProject;
    return std::nullopt;
}

} // namespace app
