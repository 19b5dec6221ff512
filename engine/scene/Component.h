#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Behaviour attached to a node by name. A node holds at most one component
// of a name and retains the ones it holds; a component belongs to one node at
// a time. Created auto-released, a component that no node takes is freed at
// the end of the frame.
//
// onAdd runs once the component is held (getOwner() is set), onRemove before
// it is let go (getOwner() still set), also when the owner is destroyed.
class Component : public Ref {
public:
    static Component* create();
    virtual bool init() { return true; }

    // Set before adding: a held component's name is the key it is held by,
    // so renaming it then is refused with a log line.
    void setName(const std::string& name);
    const std::string& getName() const { return _name; }
    // The node holding it; null when none (not retained).
    Node* getOwner() const { return _owner; }

    virtual void onAdd() {}
    virtual void onRemove() {}

protected:
    Component() = default;

private:
    friend class Node;
    std::string _name;
    Node* _owner = nullptr;
};

}  // namespace engine
