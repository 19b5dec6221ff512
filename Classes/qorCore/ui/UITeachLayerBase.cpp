#include "qorCore/ui/UITeachLayerBase.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/scene/ClippingNode.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/TeachManager.h"

namespace kx {

namespace {
TeachManager* teach() { return SingletonT<TeachManager>::getInstance(); }
}  // namespace

UITeachLayerBase::~UITeachLayerBase() = default;

bool UITeachLayerBase::init() {
    if (!UIBase::init()) return false;
    setUIElementName(kElementName, kElementName);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // Only to keep a let-through touch let through when the system takes it:
    // the behaviours never hear of a cancel.
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    setTouchListener(listener);
    setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    scheduleUpdate();

    _clippingNode = engine::ClippingNode::create();
    if (!_clippingNode) return false;
    addChild(_clippingNode);
    _clippingNode->setInverted(true);
    _clippingNode->setAlphaThreshold(kInitialAlphaThreshold);
    _stencil = engine::Node::create();
    _clippingNode->setStencil(_stencil);
    return true;
}

void UITeachLayerBase::update(float dt) {
    const engine::RefPtr<UITeachLayerBase> keep(this);
    TeachManager* manager = teach();
    const int step = manager->getStepIndex();
    manager->doUpdate(this, dt);
    ++frameCount;
    // A step entered inside this update (a pause that ends) was given a
    // count of 0: it sees 0 on its own first update, like every step.
    if (manager->getTeachLayer() == this && manager->getStepIndex() != step) return;
    ++stepFrameCount;
}

void UITeachLayerBase::onExit() {
    UIBase::onExit();
    if (!TeachManager::isDestroyed()) teach()->onTeachLayerExit(this);
}

bool UITeachLayerBase::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    const engine::RefPtr<UITeachLayerBase> keep(this);
    const bool claimed = teach()->doTouchBegan(this, touch, event);
    if (claimed)
        _letThrough[touch] = !isSwallowTouches();
    else
        _letThrough.erase(touch);
    return claimed;
}

void UITeachLayerBase::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    const engine::RefPtr<UITeachLayerBase> keep(this);
    teach()->doTouchMoved(this, touch, event);
    keepSwallowOf(touch);
}

void UITeachLayerBase::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    const engine::RefPtr<UITeachLayerBase> keep(this);
    teach()->doTouchEnded(this, touch, event);
    keepSwallowOf(touch);
    _letThrough.erase(touch);
}

void UITeachLayerBase::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    keepSwallowOf(touch);
    _letThrough.erase(touch);
}

// The dispatcher reads the switch right after each callback. A behaviour may
// switch it on at an end outside its hole, or another finger's begin may
// have switched it since: a control beneath that claimed this touch would
// then never see it end and stay pressed.
void UITeachLayerBase::keepSwallowOf(engine::Touch* touch) {
    auto it = _letThrough.find(touch);
    if (it != _letThrough.end()) setSwallowTouches(!it->second);
}

float UITeachLayerBase::getDataValueByName(const std::string& name) const {
    auto it = _values.find(name);
    return it == _values.end() ? 0.0f : it->second;
}

void UITeachLayerBase::changeDataValueByName(const std::string& name, float delta) {
    auto it = _values.find(name);
    if (it != _values.end()) it->second += delta;
}

}  // namespace kx
