/*
 * Sets up the screen around its main form and registers a key callback with an empty body, so key
 * releases change nothing.
 */
#include "app/MainScene.h"

#include "app/SceneSetUp.h"

namespace qor {

MainScene::~MainScene() = default;

bool MainScene::init() {
    kx::BaseScene::init();
    setUpGameScene(this, "map", [this](int keyCode, engine::Event* event) { onKeyReleased(keyCode, event); });
    return true;
}

void MainScene::onKeyReleased(int /*keyCode*/, engine::Event* /*event*/) {}

}  // namespace qor
