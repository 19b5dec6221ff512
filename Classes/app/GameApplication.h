#pragma once

#include <memory>

#include "engine/runtime/Application.h"

// The game's application object: turns the start-up configuration into a view,
// a frame rate and a design resolution, and hands over to the preload scene.
// The global design size (kx::GlobleConfig) is the view's design size after
// the policy, so layout, drawing and touches share one space.
class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

// The process-wide owner of the application object. Setting it deletes what
// it held before; whatever it holds at exit is deleted then.
std::unique_ptr<GameApplication>& applicationHolder();
