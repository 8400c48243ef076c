// The game's stored integer keys. A member's key is its name; a numbered key is the name
// followed by the item number (Dress1, Hair12). The values are stored in scene data: fixed.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

// Values 7 and 8 are reserved: no member uses them.
enum class PlayerPrefsNames : int {
    unlock_levels = 0,
    unlock_levels2 = 1,
    Skin = 2,
    Diaper = 3,
    Hair = 4,
    Dress = 5,
    Fider = 6,
    isuseddiaper = 9,
};

/// Every member with its name, spelled once: the keys and the registry both come from here.
inline constexpr std::array<std::pair<std::string_view, PlayerPrefsNames>, 8> kPlayerPrefsNames{{
    {"unlock_levels", PlayerPrefsNames::unlock_levels},
    {"unlock_levels2", PlayerPrefsNames::unlock_levels2},
    {"Skin", PlayerPrefsNames::Skin},
    {"Diaper", PlayerPrefsNames::Diaper},
    {"Hair", PlayerPrefsNames::Hair},
    {"Dress", PlayerPrefsNames::Dress},
    {"Fider", PlayerPrefsNames::Fider},
    {"isuseddiaper", PlayerPrefsNames::isuseddiaper},
}};

/// The member's stored key ("unlock_levels2"); "" for a value that is no member.
std::string_view playerPrefsKey(PlayerPrefsNames name);
/// A numbered key: the member's name and the item number in decimal ("Skin10"); for a value that
/// is no member, "" and an error line (as the accessors refuse it), never the bare number.
std::string playerPrefsKey(PlayerPrefsNames name, int item);
