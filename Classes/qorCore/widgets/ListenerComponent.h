#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

namespace kx {

// Makes a node act as a link: a touch that begins and ends on the node's
// rectangle (from (0, 0) with its content size) calls the handler with the
// link's URL. The single-touch listener sits at fixed priority -1, ahead of
// the scene-graph listeners, never swallows, and is live from construction
// to destruction whether or not the node is visible or on stage.
//
// The URL is handed on as it came (from markup): the handler decides what
// opening it means.
//
// Created auto-released: it is freed, and its listener unregistered, at the
// end of the frame unless a node takes it (addComponent).
class ListenerComponent : public engine::Component {
public:
    using Handler = std::function<void(const std::string& url)>;
    // Every listener component has this name, so a node holds at most one.
    static const std::string COMPONENT_NAME;

    static ListenerComponent* create(engine::Node* target, const std::string& url, Handler handler);
    ~ListenerComponent() override;

    engine::Node* getTarget() const;
    const std::string& getURL() const { return _url; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return _listener; }

    // Claims a touch that begins on the target.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    // Calls the handler for a touch that ends on the target. The handler
    // may destroy this component: nothing is touched after it.
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

private:
    ListenerComponent(engine::Node* target, const std::string& url, Handler handler);
    bool onTarget(const engine::Touch* touch) const;

    engine::Node* _target;             // not owned; see _targetAlive
    std::weak_ptr<void> _targetAlive;  // expired once the target is gone
    std::string _url;
    Handler _handler;                                         // may be empty
    engine::EventListenerTouchOneByOne* _listener = nullptr;  // retained, registered
};

}  // namespace kx
