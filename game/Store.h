// The current run's preference store, where the game keeps its stored keys.
#pragma once

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"

inline engine::PreferenceStore& gameStore() {
    return engine::Runtime::current().prefs();
}
