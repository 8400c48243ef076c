#include "game/PlayerPrefsNames.h"

std::string_view playerPrefsKey(PlayerPrefsNames name) {
    for (auto& [key, member] : kPlayerPrefsNames)
        if (member == name) return key;
    return {};
}

std::string playerPrefsKey(PlayerPrefsNames name, int item) {
    return std::string(playerPrefsKey(name)) + std::to_string(item);
}
