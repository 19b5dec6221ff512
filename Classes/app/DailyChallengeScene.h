#pragma once

#include "qorCore/base/BaseScene.h"
#include "qorCore/base/CreateT.h"

namespace engine {
class Event;
}

namespace qor {

// Game state 6: the daily challenge under its form "mrtz", with the screen
// tap effect. Back closes the challenge's list, guide and quit pop-ups or,
// with none open, asks whether to leave ("mrtz_quit").
class DailyChallengeScene : public kx::CreateT<DailyChallengeScene, kx::BaseScene> {
public:
    DailyChallengeScene() = default;
    ~DailyChallengeScene() override;

    // The scene base's reset, the UI system on this scene, the main form
    // "mrtz" and the key listener, then the screen tap effect; always succeeds.
    bool init() override;
    // The key listener's release callback.
    void onKeyReleased(int keyCode, engine::Event* event);
};

}  // namespace qor
