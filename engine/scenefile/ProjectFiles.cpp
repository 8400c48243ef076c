#include "engine/scenefile/ProjectFiles.h"

#include "engine/assets/Assets.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/Project.h"

namespace engine {

std::shared_ptr<const Project> readProject(const std::filesystem::path& file, std::string& error) {
    std::optional<Project> project = Project::read(file, error);
    if (!project) return nullptr;
    return std::make_shared<const Project>(std::move(*project));
}

void installProject(const Project& project, Runtime& runtime) {
    // One project at a time: assets of an earlier file must not leak into this one.
    AssetDatabase::global().clear();
    project.install(runtime, AssetDatabase::global());
}

} // namespace engine
