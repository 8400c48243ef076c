#include "presentation/PresentationTypes.h"

#include "engine/registry/Registry.h"
#include "presentation/SoundFxManager.h"
#include "presentation/SoundHandling.h"
#include "presentation/SoundName.h"

#include <string>
#include <utility>
#include <vector>

void registerPresentationTypes(engine::Registry& r) {
    std::vector<std::pair<std::string, SoundName>> sounds;
    for (auto& [name, value] : kSoundNames)
        sounds.emplace_back(std::string(name), value);
    r.enumeration<SoundName>("SoundName", std::move(sounds));
    CRINDLE_COMPONENT(r, SoundFxManager);
    CRINDLE_COMPONENT(r, SoundHandling);
}
