/*
 * Counts references by hand and deletes an object when its count reaches zero. autorelease adds
 * the object to a shared pool without retaining it, and the pool's clear gives up one reference
 * per entry.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0);
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().addObject(this);
    return this;
}

std::weak_ptr<void> Ref::lifeToken() {
    if (!_alive) _alive = std::make_shared<char>(0);
    return _alive;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    // The list is swapped out first, so a destructor that autoreleases something pushes into the
    // fresh _objects and does not disturb the vector being walked.
    std::vector<Ref*> drained;
    drained.swap(_objects);
    for (Ref* r : drained) r->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
