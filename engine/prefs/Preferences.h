// The game-facing preference store: reads and writes go to the current runtime's store.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static int getInt(std::string_view key, int fallback = 0);
    static std::string getString(std::string_view key, std::string_view fallback = {});
    static void setInt(std::string_view key, int value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    /// False when the writes are not on disk yet (see PreferenceStore::save).
    static bool save();
};

} // namespace engine
