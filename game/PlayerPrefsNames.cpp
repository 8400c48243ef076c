/*
 * Finds keys by scanning kPlayerPrefsNames; the numbered form builds on the plain one, so Dress
 * with item 12 gives "Dress12".
 */
#include "game/PlayerPrefsNames.h"

#include "engine/log/Log.h"

std::string_view playerPrefsKey(PlayerPrefsNames name) {
    for (auto& [key, member] : kPlayerPrefsNames)
        if (member == name) return key;
    // Reached by a number cast to the enum that the table lacks, such as 7.
    return {};
}

std::string playerPrefsKey(PlayerPrefsNames name, int item) {
    std::string_view key = playerPrefsKey(name);
    if (key.empty()) {
        engine::Log::error("playerPrefsKey: " + std::to_string(static_cast<int>(name)) +
                           " is no member of PlayerPrefsNames; no numbered key is made");
        return {};
    }
    return std::string(key) + std::to_string(item);
}
