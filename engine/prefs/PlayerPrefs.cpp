/*
 * Forwards static preference calls to the current runtime's store, keeping no state or cache here;
 * keys, values and fallbacks pass through unchanged.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
// Looked up on each call and not kept, so a call reaches whichever runtime is current.
PreferenceStore& store() { return Runtime::current().prefs(); }
} // namespace

int PlayerPrefs::getInt(std::string_view key, int fallback) { return store().getInt(key, fallback); }
std::string PlayerPrefs::getString(std::string_view key, std::string_view fallback) {
    return store().getString(key, fallback);
}
void PlayerPrefs::setInt(std::string_view key, int value) { store().setInt(key, value); }
void PlayerPrefs::setString(std::string_view key, std::string_view value) {
    store().setString(key, value);
}
bool PlayerPrefs::hasKey(std::string_view key) { return store().hasKey(key); }
void PlayerPrefs::deleteKey(std::string_view key) { store().deleteKey(key); }
void PlayerPrefs::save() { store().save(); }

} // namespace engine
