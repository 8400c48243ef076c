/*
 * Builds the error lines for list entries that could not be used. entryAt calls logBadIndex just
 * before it returns null; both functions only log, so skipping the step is left to the caller.
 */
#include "game/ListEntry.h"

#include "engine/log/Log.h"

#include <string>

void logBadIndex(const engine::Component& owner, std::string_view list, long index,
                 std::size_t size, std::string_view skipped) {
    // The size is unsigned, so size - 1 on an empty list would wrap to a huge number; 4 entries
    // read as 0..3.
    std::string range = size == 0 ? std::string("the list is empty")
                                  : "the list has entries 0.." + std::to_string(size - 1);
    engine::Log::error(owner.describe() + ": " + std::string(list) + "[" + std::to_string(index) +
                       "] is outside the list (" + range + "); " + std::string(skipped));
}

void logEmptyEntry(const engine::Component& owner, std::string_view list, long index,
                   std::string_view skipped, std::string_view field) {
    std::string member = field.empty() ? std::string() : "." + std::string(field);
    engine::Log::error(owner.describe() + ": " + std::string(list) + "[" + std::to_string(index) +
                       "]" + member + " is empty; " + std::string(skipped));
}
