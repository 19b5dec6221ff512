#pragma once

#include <functional>

namespace engine {
class Event;
class Scene;
}  // namespace engine

namespace qor {

// What every game scene does after the scene base's reset: the UI manager's
// layers in the scene, the main form `mainForm` in main-form layer 0, and a
// keyboard listener on the scene (scene-graph priority, so it lives and
// pauses with the scene) whose key releases go to `onKeyReleased`.
void setUpGameScene(engine::Scene* scene, const char* mainForm,
                    std::function<void(int keyCode, engine::Event* event)> onKeyReleased);

}  // namespace qor
