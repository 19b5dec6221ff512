#pragma once

#include "qorCore/base/BaseScene.h"
#include "qorCore/base/CreateT.h"

namespace engine {
class Event;
}

namespace qor {

// Game state 3: the map form "map". No path of the game enters it; it
// ignores the back key.
class MainScene : public kx::CreateT<MainScene, kx::BaseScene> {
public:
    MainScene() = default;
    ~MainScene() override;

    // The scene base's reset, the UI system on this scene, the main form
    // "map" and the key listener; always succeeds.
    bool init() override;
    // The key listener's release callback.
    void onKeyReleased(int keyCode, engine::Event* event);
};

}  // namespace qor
