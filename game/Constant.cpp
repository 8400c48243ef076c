#include "game/Constant.h"

#include "engine/log/Log.h"
#include "game/Store.h"

#include <string>

namespace {

// A value cast from data that is no member has no key: refuse it rather than store under "".
std::string_view keyOrLog(PlayerPrefsNames name, const char* what) {
    std::string_view key = playerPrefsKey(name);
    if (key.empty())
        engine::Log::error(std::string("Constant.") + what + ": " +
                           std::to_string(static_cast<int>(name)) +
                           " is no member of PlayerPrefsNames; nothing is read or stored");
    return key;
}

void writeIfAbsent(const std::string& key, int value) {
    if (!gameStore().hasKey(key)) gameStore().setInt(key, value);
}

} // namespace

int Constant::GetPlayerPrefs(PlayerPrefsNames name) {
    std::string_view key = keyOrLog(name, "GetPlayerPrefs");
    return key.empty() ? 0 : gameStore().getInt(key);
}

void Constant::SavePlayerPrefs(PlayerPrefsNames name, int value) {
    std::string_view key = keyOrLog(name, "SavePlayerPrefs");
    if (!key.empty()) gameStore().setInt(key, value);
}

void Constant::setPlayerprefs() {
    // The order is the first-run order; each test is one of existence, so a stored 0 stays.
    writeIfAbsent(std::string(playerPrefsKey(PlayerPrefsNames::unlock_levels)), 1);
    writeIfAbsent(std::string(playerPrefsKey(PlayerPrefsNames::unlock_levels2)), 1);
    writeIfAbsent(playerPrefsKey(PlayerPrefsNames::Dress, 1), 1);
    writeIfAbsent(playerPrefsKey(PlayerPrefsNames::Skin, 1), 1);
    writeIfAbsent(playerPrefsKey(PlayerPrefsNames::Hair, 1), 1);
    writeIfAbsent(playerPrefsKey(PlayerPrefsNames::Diaper, 1), 1);
    writeIfAbsent(std::string(playerPrefsKey(PlayerPrefsNames::Fider)), 0);
}
