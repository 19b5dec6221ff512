#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows: the size of the window, origin at the
// bottom left, anchor ignored for position.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    Scene* getScene() { return this; }

protected:
    Scene();
};

}  // namespace engine
