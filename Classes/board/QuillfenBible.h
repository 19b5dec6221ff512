#pragma once

namespace engine {
class Node;
}

// The developer panel for setting test values. Its only live entry is the
// keyboard hook the game scene passes every key but back to.
class QuillfenBible {
public:
    // Does nothing.
    static void use(int keyCode, engine::Node* node);

    QuillfenBible() = delete;
};
