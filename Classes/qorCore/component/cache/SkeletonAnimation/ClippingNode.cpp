/*
 * Creates a clipping container and picks between plain and stencilled drawing on each visit, going
 * by the stencil and the clipping switch.
 */
#include "qorCore/component/cache/SkeletonAnimation/ClippingNode.h"

namespace kx {

ClippingNode* ClippingNode::create() {
    auto* node = new ClippingNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setAlphaThreshold(float threshold) { engine::ClippingNode::setAlphaThreshold(threshold); }

void ClippingNode::setProgram(engine::Node*, engine::GLProgram*) {}

void ClippingNode::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                         uint32_t parentFlags) {
    if (!_stencil || !_clippingEnabled) {
        // Naming engine::Node skips the engine's clipping visit and draws the children as a plain
        // node would.
        engine::Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    engine::ClippingNode::visit(renderer, parentTransform, parentFlags);
}

}  // namespace kx
