#pragma once

#include <string>

// Every outside address the game reaches, in one place: the game server's
// base (copied into SDKConfig::serverUrl), the geo-IP lookup, the remote
// picture the SDK caches at boot, and the legal pages the options form opens.
// They come from "addresses.json" of the pack, whose shipped values are https
// placeholders under the reserved ".invalid" domain, so a host run sends
// nothing off the machine. Empty until loaded; tests set them directly.
class ServiceAddresses {
public:
    static constexpr const char* kFile = "addresses.json";

    static std::string server;         // "server": scheme and host, no trailing slash
    static std::string geoIp;          // "geoIp": GET, replies {"countryCode": "..."}
    static std::string cachedPicture;  // "cachedPicture"
    static std::string privacyPolicy;  // "privacyPolicy"
    static std::string termsOfUse;     // "termsOfUse"

    // Reads kFile from the assets. A missing or malformed file, or a member
    // that is not a string, leaves that address as it was (one line each);
    // SDKConfig::serverUrl takes the server address afterwards.
    static void load();
    // What load does with the file's text.
    static void applyText(const std::string& text);
};
