#include "player/footprints_blinking.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"

#include <string>

namespace {

constexpr double kLitSeconds = 0.35;

void wear(const engine::Ref<engine::MeshRenderer>& foot,
          const std::shared_ptr<engine::Material>& material) {
    if (engine::MeshRenderer* r = foot.get()) r->setSharedMaterial(material);
}

} // namespace

void footprints_blinking::onEnable() {
    if (footprints.size() < 2) return;
    if (matLeft.size() < 2 || matRight.size() < 2) {
        engine::Log::error(describe() + ": matLeft has " + std::to_string(matLeft.size()) +
                           " and matRight " + std::to_string(matRight.size()) +
                           " materials; the footprints do not blink (give each a plain [0] and "
                           "a lit [1] material)");
        return;
    }
    startRoutine(blink());
}

// The routine stops with the object, mid-blink: the lit pair goes plain, so that the next
// activation, which starts over from the first pair, shows one lit pair only.
void footprints_blinking::onDisable() {
    std::size_t i = litPair_;
    litPair_ = kNoPair;
    if (i == kNoPair || i + 1 >= footprints.size() || matLeft.empty() || matRight.empty()) return;
    wear(footprints[i], matLeft[0]);
    wear(footprints[i + 1], matRight[0]);
}

// Game time: the guidance stands still while the game is paused.
engine::Routine footprints_blinking::blink() {
    // Each round blinks a copy of the lists, so a scene change to them mid-round cannot read
    // past their end; a round with no whole pair would wait on nothing, so it ends the blinking.
    for (;;) {
        auto feet = footprints;
        auto left = matLeft;
        auto right = matRight;
        if (feet.size() < 2 || left.size() < 2 || right.size() < 2) co_return;
        // Whole pairs only: an odd last footprint has no partner to blink with.
        for (std::size_t i = 0; i + 1 < feet.size(); i += 2) {
            wear(feet[i], left[1]);
            wear(feet[i + 1], right[1]);
            litPair_ = i;
            co_await engine::WaitSeconds{kLitSeconds};
            wear(feet[i], left[0]);
            wear(feet[i + 1], right[0]);
            litPair_ = kNoPair;
        }
    }
}

void footprints_blinking::reflect(engine::ComponentBuilder<footprints_blinking>& t) {
    CRINDLE_FIELD(t, footprints);
    CRINDLE_FIELD(t, matLeft);
    CRINDLE_FIELD(t, matRight);
}
