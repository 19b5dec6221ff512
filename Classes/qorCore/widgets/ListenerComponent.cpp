/*
 * Turns touches from the engine's dispatcher into calls of a stored handler. The constructor
 * builds a touch listener whose lambdas forward to onTouchBegan and onTouchEnded, and both put the
 * same question to onTarget, which finds the node through getTarget. Those lambdas capture this,
 * so the destructor has to unregister the listener before the component's memory goes.
 */
#include "qorCore/widgets/ListenerComponent.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Node.h"

namespace kx {

const std::string ListenerComponent::COMPONENT_NAME = "kx.ListenerComponent";

ListenerComponent* ListenerComponent::create(engine::Node* target, const std::string& url, Handler handler) {
    auto* component = new ListenerComponent(target, url, std::move(handler));
    component->autorelease();
    return component;
}

ListenerComponent::ListenerComponent(engine::Node* target, const std::string& url, Handler handler)
    : _target(target), _url(url), _handler(std::move(handler)) {
    setName(COMPONENT_NAME);
    // The weak token lets getTarget notice a destroyed node without retaining it. With a null
    // target it stays empty, which expired() also reports as gone.
    if (_target) _targetAlive = _target->lifeToken();
    _listener = engine::EventListenerTouchOneByOne::create();
    // This reference keeps _listener valid for getTouchListener and for the destructor, which
    // gives it back.
    _listener->retain();
    _listener->setSwallowTouches(false);
    _listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    _listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_listener, -1);
}

ListenerComponent::~ListenerComponent() {
    if (engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher())
        dispatcher->removeEventListener(_listener);
    _listener->release();
}

engine::Node* ListenerComponent::getTarget() const { return _targetAlive.expired() ? nullptr : _target; }

bool ListenerComponent::onTarget(const engine::Touch* touch) const {
    const engine::Node* target = getTarget();
    if (!target || !touch) return false;
    // The point is moved into the node's own space, so a content size of 100 by 40 is hit at (90,
    // 10) and missed at (120, 10) wherever the node stands.
    const engine::Vec2 local = target->convertToNodeSpace(touch->getLocation());
    const engine::Size& size = target->getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool ListenerComponent::onTouchBegan(engine::Touch* touch, engine::Event*) { return onTarget(touch); }

void ListenerComponent::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The end point is tested afresh, so a finger that slid off the target, or a target destroyed
    // meanwhile, calls nothing.
    if (!onTarget(touch) || !_handler) return;
    // Copies: the handler may destroy this component.
    const Handler handler = _handler;
    const std::string url = _url;
    handler(url);
}

}  // namespace kx
