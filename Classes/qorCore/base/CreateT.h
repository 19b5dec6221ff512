#pragma once

#include <type_traits>
#include <utility>

#include "engine/base/Ref.h"

namespace kx {

namespace detail {
template <class T, class = void>
struct HasInit : std::false_type {};
template <class T>
struct HasInit<T, std::void_t<decltype(std::declval<T&>().init())>> : std::true_type {};

// Construction, initialisation when the class has one (a failed init gives
// null), and hand-over to the engine's autorelease pool.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if constexpr (HasInit<T>::value) {
        if (!object->init()) {
            object->release();
            return nullptr;
        }
    }
    object->autorelease();
    return object;
}
}  // namespace detail

// Placed between a class T and its real base: `class X : public CreateT<X, Base>`.
// It adds no data; it gives T a static `create` with T's constructor arguments.
template <class T, class Base>
class CreateT : public Base {
public:
    template <class... Args>
    static T* create(Args&&... args) {
        return detail::createAutoreleased<T>(std::forward<Args>(args)...);
    }

protected:
    using Base::Base;
};

// The same mixin under the name the framework uses for its scene base, its
// forms and its widgets (CreateT is used for the classes built on those).
// Nothing tells the two apart, so one is the other.
template <class T, class Base>
using CreateSimpleT = CreateT<T, Base>;

}  // namespace kx
