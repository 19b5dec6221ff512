#pragma once

#include <cstdint>

#include "bridge/JsonUtils.h"

// The classic game's difficulty from the SDK's remote configuration. Each
// record starts from its defaults and takes every member of the remote JSON
// object that is present with the right JSON kind; a missing, empty or broken
// text keeps the defaults.
class RemoteConfig {
public:
    // The piece producer's easy phase ("mode_policy").
    struct ModePolicyConfig : rapidjson::Utils::Serialize {
        int32_t start = 500;
        int32_t step = 200;
        int32_t end = 5000;

        bool read(const rapidjson::Value& value) override;
        bool write(rapidjson::Value& value, rapidjson::Utils::Allocator& allocator) const override;
    };

    // The producer's death deals ("deathMode").
    struct DeathModeConfig : rapidjson::Utils::Serialize {
        bool open = true;
        int32_t low = 1;
        int32_t high = 3;
        int32_t stageScore = 5000;

        bool read(const rapidjson::Value& value) override;
        bool write(rapidjson::Value& value, rapidjson::Utils::Allocator& allocator) const override;
    };

    static ModePolicyConfig getModePolicyConfig();
    static DeathModeConfig getDeathModeConfig();
    static bool isBombVideoOpen();      // "bombVideo"
    static int getShopVideoInterval();  // "storeFreeVideo", 1800 when the SDK answers 0
};
