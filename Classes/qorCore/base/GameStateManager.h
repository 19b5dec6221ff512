#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace engine {
class Scene;
}

namespace kx {

// The registry of scene factories by game-state id, from which every scene
// change of the game takes its scene. Reached through SingletonT; main thread.
class GameStateManager {
public:
    // Builds a new, auto-released scene, or returns null.
    using SceneFactory = std::function<engine::Scene*()>;
    // Takes the new scene, returns what the director shows instead (a
    // transition around it).
    using TransitionFunc = std::function<engine::Scene*(engine::Scene*)>;

    // Stores the factory under the id, replacing any earlier one.
    void regiterGameState(int32_t gameState, SceneFactory factory);
    // A new scene of the id from its factory, each call another one; null
    // when no factory is stored under the id (or it builds none).
    engine::Scene* getScene(int32_t gameState) const;
    // Builds the id's scene and gives it to the director: the first scene
    // with `run`, else a replacement of the running one (through
    // `transition` when given; a transition that gives null shows the scene
    // itself). No scene: nothing happens. The current state is left as it is.
    void setGameState(int32_t gameState, bool run, const TransitionFunc& transition = TransitionFunc());

    int32_t getCurrentGameState() const { return _currentGameState; }

private:
    int32_t _currentGameState = -1;  // nothing in this game changes it
    std::map<int32_t, SceneFactory> _factories;
};

}  // namespace kx
