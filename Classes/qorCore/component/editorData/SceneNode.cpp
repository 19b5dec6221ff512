/*
 * Keeps a node at coordinates measured downward from the top of the design area. The stored scene
 * position and force z order are the source of truth: each visit runs the callback, converts them
 * to node values, and then draws through the base class.
 */
#include "qorCore/component/editorData/SceneNode.h"

#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"

namespace kx {

SceneNode* SceneNode::create() {
    SceneNode* node = new SceneNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SceneNode::init() {
    if (!engine::Node::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void SceneNode::setForceZOrder(int z) {
    _forceZOrder = z;
    if (getLocalZOrder() != z) setLocalZOrder(z);
}

// Flips the y axis: with a design height of 640, scene y 100 becomes node y 540. A position or
// local z order set directly on the node is overwritten at the next visit.
void SceneNode::doUpdataPostionLogic() {
    const float designHeight = SingletonT<GlobleConfig>::getInstance()->designSize.height;
    setPosition(_sceneX, designHeight - _sceneY);
    if (getLocalZOrder() != _forceZOrder) setLocalZOrder(_forceZOrder);
}

void SceneNode::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) {
    // Runs before the conversion, so a scene position or z order set in the callback takes effect
    // in this same visit.
    if (_visitCallback) _visitCallback(this);
    doUpdataPostionLogic();
    engine::Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace kx
