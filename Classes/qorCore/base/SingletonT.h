#pragma once

namespace kx {

// The framework's singleton accessor. The instance is a function-local static:
// built on the first call (thread-safe one-time initialisation), destroyed at
// process exit, the same object on every later call. The instances themselves
// are used from the main thread only.
template <class T>
class SingletonT {
public:
    static T* getInstance() {
        static T instance;
        return &instance;
    }

    SingletonT() = delete;
};

}  // namespace kx
