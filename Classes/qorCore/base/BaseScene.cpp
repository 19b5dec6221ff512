#include "qorCore/base/BaseScene.h"

#include "qorCore/base/SingletonT.h"
#include "qorCore/component/camera/CameraManager.h"
#include "qorCore/ui/UIManager.h"

namespace kx {

BaseScene::~BaseScene() = default;

void BaseScene::onEnter() { engine::Scene::onEnter(); }

void BaseScene::onExit() { engine::Scene::onExit(); }

bool BaseScene::init() {
    // The UI manager outlives every scene: the forms, layers and stack the
    // previous scene left behind go with that scene.
    SingletonT<UIManager>::getInstance()->resetSceneState();
    SingletonT<CameraManager>::getInstance()->resetFocus();
    return true;
}

}  // namespace kx
