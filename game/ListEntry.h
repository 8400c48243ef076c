// Entries of scene-filled lists picked by an index that comes from data (a stored level number,
// a hint index, a random pick). A bad index or an empty entry skips that one step with one
// error line naming the component's object, the list and the index; the rest goes on.
#pragma once

#include "engine/object/Component.h"

#include <cstddef>
#include <string_view>
#include <vector>

void logBadIndex(const engine::Component& owner, std::string_view list, long index,
                 std::size_t size, std::string_view skipped);
/// "<object> (<Type>): <list>[<index>]<.field> is empty; <skipped>"
void logEmptyEntry(const engine::Component& owner, std::string_view list, long index,
                   std::string_view skipped, std::string_view field = {});

/// The entry at `index`, or null (logged) when the index is outside `list`.
template <class T>
const T* entryAt(const engine::Component& owner, const std::vector<T>& list,
                 std::string_view listName, long index, std::string_view skipped) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        logBadIndex(owner, listName, index, list.size(), skipped);
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}
