// Small steps the game's screens share: the click a button handler plays, and coin sums that
// stop at the store's integer range instead of wrapping round to a negative balance.
#pragma once

#include "presentation/SoundFxManager.h"

#include <limits>

/// Plays the click sound when a sound manager is present.
inline void playClickSound() {
    if (SoundFxManager* m = SoundFxManager::instance.get().get()) m->PlaySound(SoundName::Click);
}

/// `value` clamped to a stored 32-bit integer.
inline int clampToStoredInt(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
