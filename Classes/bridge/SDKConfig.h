#pragma once

#include <string>

// The application's identity as the SDK reports it, and the game server's base
// address. Every field is empty until `initSDKConfig` (boot step 0) fills it.
class SDKConfig {
public:
    static std::string appid;     // getConfig(1)
    static std::string uuid;      // getConfig(11); the player's id: never logged
    static std::string api;       // getConfig(3)
    static std::string land;      // getConfig(7)
    static std::string language;  // getConfig(6)
    static std::string version;   // getConfig(9)
    // Scheme and host, no trailing slash. Not the SDK's: the application sets
    // it with its other addresses; `initSDKConfig` leaves it as it is.
    static std::string serverUrl;

    // Reads the SDK's fields in the order 1, 11, 3, 7, 6, 9.
    static void initSDKConfig();
};
