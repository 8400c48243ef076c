#include "game/DestroyMe.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"

// The destruction is scheduled with the runtime, so it happens even if the object is switched
// off before it falls due.
void DestroyMe::onEnable() {
    gameObject().runtime().destroy(gameObject(), duration);
}

void DestroyMe::reflect(engine::ComponentBuilder<DestroyMe>& t) {
    CRINDLE_FIELD(t, duration);
}
