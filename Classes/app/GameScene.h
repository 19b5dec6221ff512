#pragma once

#include "qorCore/base/BaseScene.h"
#include "qorCore/base/CreateT.h"

namespace engine {
class Event;
}

namespace qor {

// Game state 4: the classic board under its HUD form "battle", with the
// screen tap effect. Back closes or leaves the top pop-up by its name; with
// none open it starts the platform's quit flow once the guided first game is
// completed. Every other key goes to the developer panel's hook.
class GameScene : public kx::CreateT<GameScene, kx::BaseScene> {
public:
    GameScene() = default;
    ~GameScene() override;

    // The scene base's reset, the UI system on this scene, the main form
    // "battle" and the key listener, then the screen tap effect; always succeeds.
    bool init() override;
    // The key listener's release callback.
    void onKeyReleased(int keyCode, engine::Event* event);
};

}  // namespace qor
