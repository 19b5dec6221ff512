/*
 * Creates auto-released components and lets a component be renamed only while it has no owner, so
 * the key its node holds stays true.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"

namespace engine {

Component* Component::create() {
    auto* c = new Component();
    c->init();
    c->autorelease();
    return c;
}

void Component::setName(const std::string& name) {
    if (_owner) {
        ENGINE_LOGE("Component", "component '%s' is held by a node; rename to '%s' refused", _name.c_str(),
                    name.c_str());
        return;
    }
    _name = name;
}

}  // namespace engine
