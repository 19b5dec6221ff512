#pragma once

#include "engine/scene/Node.h"

namespace engine {

class GLProgram;
class GLProgramState;

// Shows its children only through the shape of a stencil node (or only
// outside it, when inverted).
//
// The stencil is not a child: it is drawn in the clipping node's space,
// into the stencil buffer only, right before the children; it enters and
// leaves the stage with the clipping node, so its actions run.
//
// Alpha threshold: at 1 (the default) everything the stencil draws clips,
// transparent pixels of its pictures included. Below 1 only the stencil's
// pixels whose alpha is above the threshold clip: the stencil's sprites are
// given the alpha-test program for that (see setProgram) each time the node
// is drawn, so sprites added to the stencil later clip by their alpha too.
//
// Without a stencil (or with an invisible one) nothing is drawn through the
// node, unless it is inverted: then everything is outside the missing shape
// and the children draw as they are. Without children nothing is drawn.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return _stencil; }
    // Retained; null removes it.
    virtual void setStencil(Node* stencil);
    bool hasContent() const { return !_children.empty(); }

    float getAlphaThreshold() const { return _alphaThreshold; }
    virtual void setAlphaThreshold(float threshold);
    bool isInverted() const { return _inverted; }
    virtual void setInverted(bool inverted);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

protected:
    ClippingNode() = default;
    // Gives every sprite and nine-slice sprite of the subtree a state of
    // `program` with the alpha threshold as its "u_alphaValue"; a null program
    // takes back the states given before. Subclasses that clip by geometry
    // only may make this do nothing.
    virtual void setProgram(Node* node, GLProgram* program);

    Node* _stencil = nullptr;  // retained
    float _alphaThreshold = 1.0f;
    bool _inverted = false;

private:
    void applyAlphaThreshold();

    GLProgramState* _alphaState = nullptr;  // retained; the stencil's alpha-test state
};

}  // namespace engine
