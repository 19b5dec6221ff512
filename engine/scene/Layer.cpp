/*
 * Provides a window-sized node that can listen for touches, and a variant that fills its area with
 * one colour. The layer owns at most one touch listener, whose lambdas forward to the virtual
 * handlers. Switching touches on registers it, and a changed setting while they are on replaces
 * it. Entering the stage registers it again if a cleanup dropped it. LayerColor builds on this by
 * storing its colour and opacity in the node's own cascade and drawing a single quad from the
 * displayed values.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"

namespace engine {

Layer::Layer() = default;

// The listener's lambdas hold a plain `this`, so it is taken off the dispatcher before the object
// goes.
Layer::~Layer() { unregisterTouchListener(); }

Layer* Layer::create() {
    Layer* l = new Layer();
    if (!l->init()) {
        // Deleted directly, because autorelease has not been called yet and no pool holds the
        // object.
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// --- touches --------------------------------------------------------------

void Layer::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (enabled)
        registerTouchListener();
    else
        unregisterTouchListener();
}

void Layer::setTouchMode(TouchMode mode) {
    if (_touchMode == mode) return;
    _touchMode = mode;
    // The mode decides which listener class is created, so an existing listener cannot be switched
    // over and is replaced.
    if (_touchEnabled) {
        unregisterTouchListener();
        registerTouchListener();
    }
}

// The flag is handed to the one-by-one listener alone; in the other mode it is just stored until
// the mode changes.
void Layer::setSwallowsTouches(bool swallows) {
    if (_swallowsTouches == swallows) return;
    _swallowsTouches = swallows;
    if (_touchEnabled) {
        unregisterTouchListener();
        registerTouchListener();
    }
}

void Layer::registerTouchListener() {
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!dispatcher) return;
    // Drops a listener left from before, so the layer does not get a touch twice.
    unregisterTouchListener();
    // The dispatcher keeps the layer alive while a callback of its runs, and
    // drops the listener when the layer goes, so `this` is safe here.
    if (_touchMode == TouchMode::ONE_BY_ONE) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(_swallowsTouches);
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        _touchListener.reset(l);
    } else {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        l->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        l->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        l->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        _touchListener.reset(l);
    }
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Layer::unregisterTouchListener() {
    if (!_touchListener) return;
    // After a cleanup the listener may already be off the dispatcher; then there is just the
    // layer's own reference to let go.
    if (_touchListener->isRegistered())
        if (EventDispatcher* dispatcher = getEventDispatcher())
            dispatcher->removeEventListener(_touchListener.get());
    _touchListener.reset();
}

void Layer::onEnter() {
    // A cleanup (removal, a replaced scene) removed the listener; a layer
    // put back on stage with touches on takes them again.
    if (_touchEnabled && (!_touchListener || !_touchListener->isRegistered())) registerTouchListener();
    Node::onEnter();
}

// Together with the default swallow flag, a one-by-one layer that overrides nothing keeps touches
// from the listeners below it.
bool Layer::onTouchBegan(Touch*, Event*) { return true; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}

// --- colour layer -------------------------------------------------------------

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    LayerColor* l = new LayerColor();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* l = new LayerColor();
    if (!l->initWithColor(color)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

// Transparent black until told otherwise.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would go to LayerColor::init, which calls this
    // method again without end. It also sets the window size, so the size given here has to be set
    // afterwards.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

// Goes through setContentSize, so the anchor offset and children with normalized positions follow
// the new size.
void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    const Size& s = getContentSize();
    if (!renderer || s.width <= 0 || s.height <= 0) return;
    Color4B c(_displayedColor, _displayedOpacity);
    // Premultiplied for the premultiplied blends, so the framebuffer's alpha
    // comes out right too (render textures saved with alpha read it).
    if (_blendFunc.src == gl::ONE) {
        // Integer scaling that rounds down: a red of 200 at alpha 128 becomes 25600 / 255 = 100.
        c.r = static_cast<unsigned char>(c.r * c.a / 255);
        c.g = static_cast<unsigned char>(c.g * c.a / 255);
        c.b = static_cast<unsigned char>(c.b * c.a / 255);
    }
    V3F_C4B_T2F_Quad q;
    // Corners stay in node space, from the origin to the content size; the transform handed over
    // with the quad places it.
    q.tl = {Vec3(0, s.height, 0), c, Tex2F(0, 0)};
    q.bl = {Vec3(0, 0, 0), c, Tex2F(0, 1)};
    q.tr = {Vec3(s.width, s.height, 0), c, Tex2F(1, 0)};
    q.br = {Vec3(s.width, 0, 0), c, Tex2F(1, 1)};
    Material m;
    m.blend = _blendFunc;
    renderer->addQuadCommand(_globalZOrder, m, &q, 1, transform);
}

}  // namespace engine
