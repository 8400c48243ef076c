/*
 * Hands the registry the name and value pairs of the three tween enumerations.
 */
#include "platform/tween/TweenTypes.h"

#include "engine/registry/Registry.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <string>
#include <utility>
#include <vector>

namespace platform::tween {

void registerTweenTypes(engine::Registry& r) {
    std::vector<std::pair<std::string, Ease>> eases;
    // Ease names come from the shared table, so a curve added there is registered too; the two
    // lists below are written out by hand and need a new entry for each new mode.
    for (const EaseName& e : kEaseNames)
        eases.emplace_back(e.name, e.ease);
    r.enumeration<Ease>("Ease", std::move(eases));
    r.enumeration<RotateMode>("RotateMode", {{"Shortest", RotateMode::Shortest},
                                             {"Beyond360", RotateMode::Beyond360},
                                             {"AddLocal", RotateMode::AddLocal},
                                             {"AddWorld", RotateMode::AddWorld}});
    r.enumeration<LoopType>("LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});
}

} // namespace platform::tween
