// Reading a project file once and installing it into each runtime of a run (the app's game and
// every runtime of a scenario file share one read).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Project;
class Runtime;

/// The project, or null with `error` naming the file and what is wrong.
std::shared_ptr<const Project> readProject(const std::filesystem::path& file, std::string& error);
/// Its scene list and assets (the asset database is cleared first).
void installProject(const Project& project, Runtime& runtime);

} // namespace engine
