#include "qorCore/base/BaseScene.h"

#include "qorCore/component/camera/CameraManager.h"

namespace kx {

BaseScene::~BaseScene() = default;

void BaseScene::onEnter() { engine::Scene::onEnter(); }

void BaseScene::onExit() { engine::Scene::onExit(); }

bool BaseScene::init() {
    // The UI manager's and the camera manager's per-scene resets join here
    // when those managers exist.
    SingletonT<CameraManager>::getInstance()->resetFocus();
    return true;
}

}  // namespace kx
