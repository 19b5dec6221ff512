/*
 * Clips a node's children by the shape another node draws. visit brackets two passes with renderer
 * commands: the stencil is drawn first, then the node's normal visit is limited by it. The stencil
 * is retained but is not a child, so enter, exit, cleanup and camera mask calls are forwarded to
 * it by hand. Below an alpha threshold of 1, one shared program state is put on the stencil's
 * sprites before drawing, and it is taken off again when the threshold returns to 1.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!node->init(stencil)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    _alphaThreshold = 1.0f;
    _inverted = false;
    return true;
}

ClippingNode::~ClippingNode() {
    if (_stencil) {
        if (_running) _stencil->onExit();
        _stencil->release();
    }
    if (_alphaState) _alphaState->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    // The new stencil is retained before the old one is released, because the old one may hold the
    // last other reference to it, for example as its parent.
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_running) {
            _stencil->onExitTransitionDidStart();
            _stencil->onExit();
        }
        _stencil->release();
    }
    _stencil = stencil;
    // A stencil set while this node is on stage has missed the enter calls, so it catches up here,
    // including the transition's end if that has passed.
    if (_stencil && _running) {
        _stencil->onEnter();
        if (_transitionFinished) _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    if (threshold == _alphaThreshold) return;
    // Leaving the alpha test: the stencil's sprites go back to their own program.
    if (threshold >= 1.0f && _alphaThreshold < 1.0f && _stencil) setProgram(_stencil, nullptr);
    _alphaThreshold = threshold;
}

void ClippingNode::setInverted(bool inverted) { _inverted = inverted; }

// On every drawn visit, not only when the stencil or the threshold is set:
// sprites added to the stencil's subtree since (or given another program)
// must clip by their alpha too. The stencil is a handful of nodes; sprites
// that hold the state already keep it.
void ClippingNode::applyAlphaThreshold() {
    if (!_stencil || _alphaThreshold >= 1.0f) return;
    setProgram(_stencil, GLProgramCache::getInstance()->getGLProgram(
                             GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_ALPHA_TEST_NO_MVP));
}

void ClippingNode::setProgram(Node* node, GLProgram* program) {
    if (!node) return;
    GLProgramState* state = nullptr;
    if (program) {
        // One state serves the whole subtree and is remade only for a different program. The
        // threshold is written on each pass, so a change from 0.5 to 0.3 reaches the sprites at
        // the next drawn visit.
        if (!_alphaState || _alphaState->getGLProgram() != program) {
            if (_alphaState) _alphaState->release();
            _alphaState = GLProgramState::create(program);
            if (_alphaState) _alphaState->retain();
        }
        state = _alphaState;
        if (state) state->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE, _alphaThreshold);
    }
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        // With no program given, only sprites still holding the shared state are reset; one that
        // was given its own state since keeps it.
        if (state)
            sprite->setGLProgramState(state);
        else if (sprite->getCustomGLProgramState() == _alphaState)
            sprite->setGLProgramState(nullptr);
    } else if (auto* nine = dynamic_cast<Scale9Sprite*>(node)) {
        if (state)
            nine->setGLProgramState(state);
        else if (nine->getCustomGLProgramState() == _alphaState)
            nine->setGLProgramState(nullptr);
    }
    for (Node* child : node->getChildren()) setProgram(child, program);
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (!_stencil || !_stencil->isVisible()) {
        // Nothing to clip by: an inverted clip shows everything.
        if (_inverted) Node::visit(renderer, parentTransform, parentFlags);
        // Without inversion, a missing or hidden stencil lets nothing through, so the children are
        // not visited.
        return;
    }
    if (!hasContent()) return;
    if (!renderer) {
        // Headless visits still update transforms and visit-time work.
        Mat4 world = transform(parentTransform);
        _stencil->visit(nullptr, world, parentFlags | kVisitTransformDirty);
        Node::visit(nullptr, parentTransform, parentFlags);
        return;
    }
    applyAlphaThreshold();
    Mat4 world = transform(parentTransform);
    uint32_t stencilFlags = parentFlags;
    // The parent's flags do not tell the stencil that this node itself moved, so a world matrix
    // that differs from the stored one adds the dirty flag.
    if (!(world == _modelViewTransform)) stencilFlags |= kVisitTransformDirty;
    // The order matters: what is drawn before addStencilClipContent() forms the mask, and what
    // comes between it and addStencilClipEnd() is clipped. The calls must stay paired, so no
    // return may be added between them.
    renderer->addStencilClipBegin(_globalZOrder, _inverted);
    _stencil->visit(renderer, world, stencilFlags);
    renderer->addStencilClipContent();
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->addStencilClipEnd();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    // Leaving runs in the reverse order of entering: the stencil goes first, then this node and
    // its children.
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    // The stencil must be visible to the same cameras as the content. Content with mask 2 and a
    // stencil left at mask 1 would give a USER1 camera an empty mask.
    if (_stencil) _stencil->setCameraMask(mask, applyChildren);
}

}  // namespace engine
