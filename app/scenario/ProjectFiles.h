// Reading a project file once and installing it into each runtime of a run.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Project;
class Runtime;
} // namespace engine

namespace scenario {

/// The project, or null with `error` naming the file and what is wrong.
std::shared_ptr<const engine::Project> readProject(const std::filesystem::path& file,
                                                   std::string& error);
/// Its scene list and assets (the asset database is cleared first).
void installProject(const engine::Project& project, engine::Runtime& runtime);

} // namespace scenario
