#pragma once

#include <functional>
#include <string>

// The player-data operations the rank board and the rewarded videos reach,
// called through these functions so that each can point at the matching
// operation of the player-data singleton (`uiData`) once it is wired in.
// Until then the defaults keep the values in memory and save nothing.
// Main thread only.
struct PlayerDataHooks {
    std::function<int()> getHighestScore;                    // "HighestScore"
    std::function<std::string()> getNickName;                // "UserDefault_NickName"
    std::function<bool()> getFirstPopNickName;               // "IsFirstPopNickName"
    std::function<void(bool)> setFirstPopNickName;           // no save
    std::function<void(const std::string&)> setCountryCode;  // "UserDefault_CountryCode", no save
    // (count, save): add props, fire their refresh events, save when asked.
    std::function<void(int, bool)> addRotatingCoin;
    std::function<void(int, bool)> addBombCount;
    std::function<void(int, bool)> addHammerCount;

    static PlayerDataHooks& get();
    // Back to the in-memory defaults, every value zero or empty.
    void useDefaults();
};
