#include "app/scenario/ProjectFiles.h"

#include "engine/assets/Assets.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/Project.h"

namespace scenario {

std::shared_ptr<const engine::Project> readProject(const std::filesystem::path& file,
                                                   std::string& error) {
    std::optional<engine::Project> project = engine::Project::read(file, error);
    if (!project) return nullptr;
    return std::make_shared<const engine::Project>(std::move(*project));
}

void installProject(const engine::Project& project, engine::Runtime& runtime) {
    // One project at a time: assets of an earlier file must not leak into this one.
    engine::AssetDatabase::global().clear();
    project.install(runtime, engine::AssetDatabase::global());
}

} // namespace scenario
