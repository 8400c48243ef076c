/*
 * Makes the presentation components and the enumerations their fields use known to the registry
 * passed in. Sound names come from kSoundNames, and SoundFxManager later reads the registered
 * names back to find its play operations. The tweening library's own types are registered ahead of
 * the presets that have fields of those types.
 */
#include "presentation/PresentationTypes.h"

#include "engine/registry/Registry.h"
#include "platform/tween/TweenTypes.h"
#include "presentation/AutoTyping.h"
#include "presentation/InstallButtonAnimation.h"
#include "presentation/RectTweener.h"
#include "presentation/SoundFxManager.h"
#include "presentation/SoundHandling.h"
#include "presentation/SoundName.h"
#include "presentation/TweenManager.h"
#include "presentation/TweenManager3D.h"
#include "presentation/continous_rotation.h"
#include "presentation/string_type.h"

#include <string>
#include <utility>
#include <vector>

void registerPresentationTypes(engine::Registry& r) {
    std::vector<std::pair<std::string, SoundName>> sounds;
    // The table holds string views and the list takes owned strings, so each name is copied; Jump
    // becomes the pair "Jump", 1.
    for (auto& [name, value] : kSoundNames)
        sounds.emplace_back(std::string(name), value);
    r.enumeration<SoundName>("SoundName", std::move(sounds));
    CRINDLE_COMPONENT(r, SoundFxManager);
    CRINDLE_COMPONENT(r, SoundHandling);

    // The presets' curves and rotation modes are the tweening library's.
    platform::tween::registerTweenTypes(r);
    using TweenLibraries::RectTweener;
    // These names are written out by hand, so a new TweenType member needs its own entry here.
    r.enumeration<RectTweener::TweenType>("TweenType",
                                          {{"Scale", RectTweener::TweenType::Scale},
                                           {"Position", RectTweener::TweenType::Position},
                                           {"Rotation", RectTweener::TweenType::Rotation}});
    // Scene files write the bare class names.
    r.add<RectTweener>("RectTweener");
    r.add<Vantor::TweenManager>("TweenManager");
    r.add<Vantor::TweenManager3D>("TweenManager3D");
    CRINDLE_COMPONENT(r, InstallButtonAnimation);
    CRINDLE_COMPONENT(r, continous_rotation);
    CRINDLE_COMPONENT(r, AutoTyping);
    CRINDLE_COMPONENT(r, string_type);
}
