#pragma once

#include "engine/scene/Scene.h"
#include "qorCore/base/CreateT.h"

namespace kx {

// The base of every scene of the game. Building a scene gives it a clean
// per-scene UI state (the UI manager is a process-wide singleton, so the
// previous scene's forms and registries must be forgotten here).
class BaseScene : public CreateSimpleT<BaseScene, engine::Scene> {
public:
    BaseScene() = default;
    ~BaseScene() override;

    void onEnter() override;
    void onExit() override;
    // Resets the per-scene state of the framework's managers; always succeeds.
    // The engine scene's own size initialisation is deliberately not run.
    bool init() override;
};

}  // namespace kx
