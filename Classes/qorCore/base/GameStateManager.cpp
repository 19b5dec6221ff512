/*
 * Keeps scene factories by state id and turns a state change into a new scene handed to the
 * director.
 */
#include "qorCore/base/GameStateManager.h"

#include <utility>

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

namespace kx {

void GameStateManager::regiterGameState(int32_t gameState, SceneFactory factory) {
    _factories[gameState] = std::move(factory);
}

engine::Scene* GameStateManager::getScene(int32_t gameState) const {
    auto it = _factories.find(gameState);
    // An empty std::function counts as no factory, since calling it would throw.
    if (it == _factories.end() || !it->second) return nullptr;
    return it->second();
}

void GameStateManager::setGameState(int32_t gameState, bool run, const TransitionFunc& transition) {
    engine::Scene* scene = getScene(gameState);
    if (!scene) return;
    engine::Director* director = engine::Director::getInstance();
    // The first scene is shown directly; a transition passed along with run isn't used.
    if (run) {
        director->runWithScene(scene);
        return;
    }
    engine::Scene* shown = transition ? transition(scene) : scene;
    director->replaceScene(shown ? shown : scene);
}

}  // namespace kx
