#pragma once

#include "engine/scene/ClippingNode.h"

namespace kx {

// The container of the nodes a skeleton carries on one slot.
//
// The skeleton node draws it from its per-slot hook, in the skeleton's draw
// order, and gives it a stencil when the slot lies under a clipping
// attachment. Unlike the engine's clipping node, which shows nothing without
// a stencil, it draws its children plainly while it has no stencil or while
// clipping is switched off.
class ClippingNode : public engine::ClippingNode {
public:
    static ClippingNode* create();
    ~ClippingNode() override;

    // True after creation; false draws the children unclipped even with a stencil.
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }

    void setAlphaThreshold(float threshold) override;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;

protected:
    ClippingNode() = default;
    // The stencil is a filled polygon: its shape clips, not the alpha of
    // pictures, so no sprite is given the alpha-test program.
    void setProgram(engine::Node* node, engine::GLProgram* program) override;

private:
    bool _clippingEnabled = true;
};

}  // namespace kx
