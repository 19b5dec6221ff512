/*
 * Fetches remote settings by key, either as JSON text laid over a record's defaults or as a single
 * plain value. Each record getter builds a fresh record, passes it through readRemote and returns
 * it by value. Nothing is cached here, so every call asks the SDK again.
 */
#include "bridge/RemoteConfig.h"

#include <string>

#include "bridge/CorvanSDK.h"
#include "engine/base/Log.h"

using rapidjson::Utils;

namespace {

// An empty answer is the SDK's "nothing configured"; a text that is not a
// JSON object or array is worth a line.
void readRemote(const char* key, Utils::Serialize& record) {
    // The empty fallback makes a missing key skip parsing, so it stays silent instead of being
    // logged as broken.
    const std::string text = CorvanSDK::getRemoteConfigString(key, "");
    if (!text.empty() && !record.from(text)) {
        ENGINE_LOGW("RemoteConfig", "%s: the remote text is not a JSON object or array; defaults kept", key);
    }
}

}  // namespace

// Results of the single reads are dropped on purpose: {"start": 300, "step": "x"} gives 300, 200,
// 5000. An array root matches no member, yet still returns true and logs nothing.
bool RemoteConfig::ModePolicyConfig::read(const rapidjson::Value& value) {
    Utils::read(value, "start", start);
    Utils::read(value, "step", step);
    Utils::read(value, "end", end);
    return true;
}

// The first member written turns a value that is not an object into one; the others are added to
// it.
bool RemoteConfig::ModePolicyConfig::write(rapidjson::Value& value, Utils::Allocator& allocator) const {
    Utils::write(value, "start", start, allocator);
    Utils::write(value, "step", step, allocator);
    Utils::write(value, "end", end, allocator);
    return true;
}

bool RemoteConfig::DeathModeConfig::read(const rapidjson::Value& value) {
    Utils::read(value, "open", open);
    Utils::read(value, "low", low);
    Utils::read(value, "high", high);
    Utils::read(value, "stageScore", stageScore);
    return true;
}

bool RemoteConfig::DeathModeConfig::write(rapidjson::Value& value, Utils::Allocator& allocator) const {
    Utils::write(value, "open", open, allocator);
    Utils::write(value, "low", low, allocator);
    Utils::write(value, "high", high, allocator);
    Utils::write(value, "stageScore", stageScore, allocator);
    return true;
}

RemoteConfig::ModePolicyConfig RemoteConfig::getModePolicyConfig() {
    ModePolicyConfig config;
    readRemote("mode_policy", config);
    return config;
}

RemoteConfig::DeathModeConfig RemoteConfig::getDeathModeConfig() {
    DeathModeConfig config;
    readRemote("deathMode", config);
    return config;
}

bool RemoteConfig::isBombVideoOpen() { return CorvanSDK::getRemoteConfigBoolean("bombVideo", false); }

int RemoteConfig::getShopVideoInterval() { return CorvanSDK::getRemoteConfigInt("storeFreeVideo", 1800); }
