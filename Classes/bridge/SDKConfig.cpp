/*
 * Copies the SDK's identity strings into statics, so later readers need no SDK call.
 */
#include "bridge/SDKConfig.h"

#include "bridge/CorvanSDK.h"
#include "engine/base/Log.h"

std::string SDKConfig::appid;
std::string SDKConfig::uuid;
std::string SDKConfig::api;
std::string SDKConfig::land;
std::string SDKConfig::language;
std::string SDKConfig::version;
std::string SDKConfig::serverUrl;

// A repeated call overwrites all six fields, so a reference held to one of them sees the new text.
void SDKConfig::initSDKConfig() {
    appid = CorvanSDK::getConfig(1);
    uuid = CorvanSDK::getConfig(11);
    api = CorvanSDK::getConfig(3);
    land = CorvanSDK::getConfig(7);
    language = CorvanSDK::getConfig(6);
    version = CorvanSDK::getConfig(9);
    ENGINE_LOGI("SDKConfig", "app %s, version %s, api %s, land %s, language %s", appid.c_str(),
                version.c_str(), api.c_str(), land.c_str(), language.c_str());
}
