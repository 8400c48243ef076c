/*
 * Forwards each static preference call to the store owned by the current runtime, keeping no
 * values or state of its own.
 */
#include "engine/prefs/Preferences.h"

#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
// Looked up anew on every call rather than cached, so a change of current runtime takes effect at
// the next call.
PreferenceStore& store() {
    return Runtime::current().prefs();
}
} // namespace

int Preferences::getInt(std::string_view key, int fallback) {
    return store().getInt(key, fallback);
}
std::string Preferences::getString(std::string_view key, std::string_view fallback) {
    return store().getString(key, fallback);
}
void Preferences::setInt(std::string_view key, int value) {
    store().setInt(key, value);
}
void Preferences::setString(std::string_view key, std::string_view value) {
    store().setString(key, value);
}
bool Preferences::hasKey(std::string_view key) {
    return store().hasKey(key);
}
void Preferences::deleteKey(std::string_view key) {
    store().deleteKey(key);
}
// The setters return nothing, so this result is the caller's one sign here that writes may not
// last.
bool Preferences::save() {
    return store().save();
}

} // namespace engine
