// What the runtime's lookups (find an object of a type, all of them) may ask of an object and
// its components: the one place outside the object classes that reads their private state.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace engine::detail {

struct ObjectLookup {
    /// A live object not being destroyed, and active in the hierarchy unless `includeInactive`.
    static bool findable(const GameObject& o, bool includeInactive) {
        return o.live_ && !o.destroyPending_ && (includeInactive || o.activeInHierarchy_);
    }
    /// A component not being destroyed.
    static bool findable(const Component& c) { return !c.destroyPending_; }
    /// `dynamic_cast<T*>`, remembering the component classes that are not a T. A scene of
    /// thousands of objects is scanned for a type several times a frame, and a cast that
    /// fails walks the class's bases comparing their names; a class seen once is not cast
    /// again. (Per thread, as runtimes may run on several.)
    template <class T> static T* as(Component& c) {
        thread_local std::vector<const std::type_info*> notT;
        const std::type_info* type = &typeid(c);
        if (std::find(notT.begin(), notT.end(), type) != notT.end()) return nullptr;
        T* t = dynamic_cast<T*>(&c);
        if (!t) notT.push_back(type);
        return t;
    }
};

} // namespace engine::detail
