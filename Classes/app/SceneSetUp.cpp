/*
 * Gives a scene its interface and key handling in one call. The UI manager is set up on the scene
 * before the main form is opened in it, and the caller's key handler is moved into a new listener.
 */
#include "app/SceneSetUp.h"

#include <utility>

#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerKeyboard.h"
#include "engine/scene/Scene.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"

namespace qor {

void setUpGameScene(engine::Scene* scene, const char* mainForm,
                    std::function<void(int keyCode, engine::Event* event)> onKeyReleased) {
    kx::UIManager* ui = kx::SingletonT<kx::UIManager>::getInstance();
    ui->initUISystem(scene);
    ui->runWithFormByName(mainForm, 0);
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = std::move(onKeyReleased);
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
}

}  // namespace qor
