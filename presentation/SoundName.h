// The game's sound effects. Stored as integers in scene data, so the values are fixed; each
// member has a SoundFxManager operation named "play" followed by the member's name.
#pragma once

#include <array>
#include <string_view>
#include <utility>

enum class SoundName : int {
    Click = 0,
    Jump = 1,
    CoinCollect = 2,
    GameOver = 3,
    Whop = 4,
    Magnet = 5,
    SavePower = 6,
    JetPack = 7,
    Hit = 8,
    CatCar = 9,
    CountDown = 10,
};

/// Every member with its name, spelled once (for the registry).
inline constexpr std::array<std::pair<std::string_view, SoundName>, 11> kSoundNames{{
    {"Click", SoundName::Click},
    {"Jump", SoundName::Jump},
    {"CoinCollect", SoundName::CoinCollect},
    {"GameOver", SoundName::GameOver},
    {"Whop", SoundName::Whop},
    {"Magnet", SoundName::Magnet},
    {"SavePower", SoundName::SavePower},
    {"JetPack", SoundName::JetPack},
    {"Hit", SoundName::Hit},
    {"CatCar", SoundName::CatCar},
    {"CountDown", SoundName::CountDown},
}};
