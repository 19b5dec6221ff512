#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace kx {

// A node placed from scene coordinates: x to the right, y downward from the
// top of the design area, as the level editor measures them.
class SceneNode : public engine::Node {
public:
    static SceneNode* create();

    // Stores z and applies it as the local z order when it differs.
    void setForceZOrder(int z);
    int getForceZOrder() const { return _forceZOrder; }
    void setScenePosition(float x, float y) {
        _sceneX = x;
        _sceneY = y;
    }
    float getSceneX() const { return _sceneX; }
    float getSceneY() const { return _sceneY; }
    // Called with the node at the start of every visit; empty by default.
    void setVisitCallback(std::function<void(SceneNode*)> callback) { _visitCallback = std::move(callback); }

    // Position = (scene x, design height - scene y); re-applies the force z
    // order when the local z order differs from it.
    void doUpdataPostionLogic();

    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;

protected:
    SceneNode() = default;
    bool init() override;

private:
    std::function<void(SceneNode*)> _visitCallback;
    int _forceZOrder = 0;
    float _sceneX = 0.0f;
    float _sceneY = 0.0f;
};

}  // namespace kx
