/*
 * Backs one shared set of replaceable player-data functions with a single record in memory. The
 * first get() builds the set and installs lambdas that read and write that record; later calls
 * return the same object, including any function a caller has since replaced.
 */
#include "app/PlayerDataHooks.h"

namespace {
// The in-memory stand-in behind the defaults.
struct Values {
    int highestScore = 0;
    std::string nickName;
    bool firstPopNickName = false;
    std::string countryCode;
    int rotatingCoins = 0;
    int bombs = 0;
    int hammers = 0;
};
Values g_values;
}  // namespace

PlayerDataHooks& PlayerDataHooks::get() {
    static PlayerDataHooks hooks = [] {
        PlayerDataHooks h;
        h.useDefaults();
        return h;
    }();
    return hooks;
}

void PlayerDataHooks::useDefaults() {
    // The lambdas capture nothing and name the global record, so copies of a hooks object share it
    // and a reset through one shows in the others.
    g_values = Values();
    getHighestScore = [] { return g_values.highestScore; };
    getNickName = [] { return g_values.nickName; };
    getFirstPopNickName = [] { return g_values.firstPopNickName; };
    setFirstPopNickName = [](bool v) { g_values.firstPopNickName = v; };
    setCountryCode = [](const std::string& code) { g_values.countryCode = code; };
    addRotatingCoin = [](int n, bool) { g_values.rotatingCoins += n; };
    addBombCount = [](int n, bool) { g_values.bombs += n; };
    addHammerCount = [](int n, bool) { g_values.hammers += n; };
}
