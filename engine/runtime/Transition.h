#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

namespace engine {

class LayerColor;

// A scene that stands between the running scene and the next one for a while,
// then hands over to the next one.
//
// Given to the director like any scene (replaceScene / pushScene). When it
// takes over it enters the incoming scene, tells the outgoing one that its exit
// has started and disables the event dispatcher, so input is dropped while it
// runs. Both scenes keep running (their schedules and actions advance) and are
// drawn by the transition. Once `duration` seconds of frame time have passed
// it asks the director to replace it with the incoming scene; that switch
// happens in the same frame, so a transition of d seconds that took over in
// frame N shows the incoming scene alone from frame N + ceil(d * 60) on (at
// 60 frames a second). When the director takes it away, the outgoing scene
// gets onExit (and cleanup, unless the transition was pushed), the incoming one
// onEnterTransitionDidFinish, and input is enabled again.
class TransitionScene : public Scene {
public:
    // The outgoing scene is the director's running scene at creation (none is
    // fine). Null when `scene` is null or already the running scene.
    static TransitionScene* create(float duration, Scene* scene);
    virtual bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    // The outgoing scene, then the incoming one; the transition's own children
    // (a fade's colour layer) come after, on top.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    TransitionScene();
    ~TransitionScene() override;
    // Called every frame with the progress in [0, 1]; the last call has 1.
    virtual void onProgress(float) {}
    void finish();

    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained; null when nothing ran before
    float _duration = 0;
    double _elapsed = 0;
    bool _finished = false;         // set once the hand-over to the incoming scene is asked for
    bool _cleanupOutScene = false;  // whether the director replaced (not pushed) the outgoing scene
};

// Fades the outgoing scene to a colour over the first half, then the colour
// away to show the incoming scene over the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    virtual bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene) override {
        return initWithDuration(duration, scene, Color3B::BLACK);
    }
    // The colour layer above both scenes (owned as a child).
    LayerColor* getColorLayer() const { return _layer; }

protected:
    TransitionFade() = default;
    void onProgress(float t) override;

    LayerColor* _layer = nullptr;  // a child of this transition, not retained separately
};

}  // namespace engine
