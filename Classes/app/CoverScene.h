#pragma once

#include "qorCore/base/BaseScene.h"
#include "qorCore/base/CreateT.h"

namespace engine {
class Event;
}

namespace qor {

// Game state 2: the cover form "cover", the first screen after the boot. Back
// closes the top pop-up (all of them over "rank", none over "video") or,
// with none open, asks whether to quit ("gameexit").
class CoverScene : public kx::CreateT<CoverScene, kx::BaseScene> {
public:
    CoverScene() = default;
    ~CoverScene() override;

    // The scene base's reset, the UI system on this scene, the main form
    // "cover" and the key listener; always succeeds.
    bool init() override;
    // The key listener's release callback.
    void onKeyReleased(int keyCode, engine::Event* event);
};

}  // namespace qor
