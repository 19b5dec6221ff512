#pragma once

#include <memory>
#include <vector>

namespace engine {

// Intrusive reference count. Objects start with a count of 1 owned by their
// creator; `autorelease` hands that reference to the frame's pool, which drops
// it when the frame ends. Parents and containers retain what they keep.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    int getReferenceCount() const { return _referenceCount; }

    // A token that expires when this object is destroyed. Deferred work keeps
    // a weak copy and does nothing once the owner is gone.
    std::weak_ptr<void> lifeToken();

protected:
    Ref() = default;

private:
    int _referenceCount = 1;
    std::shared_ptr<void> _alive;  // created on the first lifeToken() call
};

// One process-wide pool, drained by the director at the end of every frame.
// An object autoreleased twice is released twice, as with any pool.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void addObject(Ref* object);
    // Releases everything added so far; objects added while draining wait for
    // the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// Owning smart pointer for Ref objects held outside the scene graph.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(_p, o._p);
        return *this;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset(T* p = nullptr) { *this = RefPtr(p); }

private:
    T* _p = nullptr;
};

}  // namespace engine
