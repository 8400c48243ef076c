// A door key lying in the level: the player takes it by walking into its trigger, and then
// carries `keyId` for the locked doors that ask for it.
//
// What it leaves out: keys are never dropped or used up.
#pragma once

#include "engine/object/Component.h"

#include <string>

namespace engine {
template <class T> class ComponentBuilder;
}

namespace platform {

class FirstPersonPlayer;

class DoorKey : public engine::Component {
public:
    std::string keyId;

    /// Gives the key to `player` and takes the key object out of the level.
    void take(FirstPersonPlayer& player);

    void onTriggerEnter(engine::GameObject& other) override;

    static void reflect(engine::ComponentBuilder<DoorKey>& t);
};

} // namespace platform
