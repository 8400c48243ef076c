// What the runtime's lookups (find an object of a type, all of them) may ask of an object and
// its components: the one place outside the object classes that reads their private state.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine::detail {

struct ObjectLookup {
    /// A live object not being destroyed, and active in the hierarchy unless `includeInactive`.
    static bool findable(const GameObject& o, bool includeInactive) {
        return o.live_ && !o.destroyPending_ && (includeInactive || o.activeInHierarchy_);
    }
    /// A component not being destroyed.
    static bool findable(const Component& c) { return !c.destroyPending_; }
};

} // namespace engine::detail
