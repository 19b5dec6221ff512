#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
class ClippingNode;
class Event;
class Node;
class Touch;
}  // namespace engine

namespace kx {

// The full-screen overlay of a running tutorial, on the UI manager's
// tutorial layer: a one-by-one touch listener (scene-graph priority,
// swallowing) that hands every touch to the tutorial manager, a per-frame
// update that does the same for frames, and an inverted clipping node into
// which the step behaviours put the dark mask; the highlight shapes they put
// into its stencil cut holes in it where they are opaque.
//
// Whether a touch reaches the UI beneath is the behaviours' choice, made at
// the touch's begin through the swallow switch: a touch let through at its
// begin stays let through for its moves, its end and its cancel (the
// controls beneath that claimed it must see it end), and one swallowed at
// its begin stays swallowed. The lock tells the behaviours whether the touch
// in progress may complete the step.
class UITeachLayerBase : public CreateSimpleT<UITeachLayerBase, UIBase> {
public:
    // Tags of the step decorations. A removed decoration gets tag -1 while
    // its exit action plays, so it is not found again.
    static constexpr int kMaskTag = 10;         // the dark colour layer, in the clipping node
    static constexpr int kFirstShapeTag = 11;   // first highlight shape, in the stencil
    static constexpr int kSecondShapeTag = 12;  // second highlight shape (drag target), in the stencil
    static constexpr int kFingerTag = 13;       // finger animation holder, on the overlay
    static constexpr int kTipTag = 14;          // tip holder, on the overlay
    static constexpr float kInitialAlphaThreshold = 0.5f;
    static constexpr const char* kElementName = "_teach";

    UITeachLayerBase() = default;
    ~UITeachLayerBase() override;
    bool init() override;

    void update(float dt) override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Node* getStencil() const { return _stencil; }
    engine::ClippingNode* getClippingNode() const { return _clippingNode; }

    void setTouchCallBackLocked(bool locked) { _touchCallBackLocked = locked; }
    bool isTouchCallBackLocked() const { return _touchCallBackLocked; }

    // A scratch store for behaviours: 0 for an absent name; change adds
    // only to a name that exists.
    float getDataValueByName(const std::string& name) const;
    void setDataValueByName(const std::string& name, float value) { _values[name] = value; }
    void changeDataValueByName(const std::string& name, float delta);

    // Frames since the overlay was created: raised after every update.
    int32_t frameCount = 0;
    // Frames since the current step began: 0 during a step's first update
    // when the step was entered between frames; the manager sets it to 0 at
    // every step after the first.
    int32_t stepFrameCount = 0;

private:
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Puts the swallow switch back to what the touch got at its begin.
    void keepSwallowOf(engine::Touch* touch);

    engine::Node* _stencil = nullptr;               // retained by the clipping node
    engine::ClippingNode* _clippingNode = nullptr;  // a child
    bool _touchCallBackLocked = false;
    std::map<std::string, float> _values;
    // Touches claimed by the overlay: true when let through at the begin.
    // Keys are never dereferenced; a begin overwrites a stale entry.
    std::map<const engine::Touch*, bool> _letThrough;
};

}  // namespace kx
