/*
 * Keeps a tree of reference-counted nodes and carries life cycle, colour, transforms and drawing
 * down it. A parent holds one reference to a child in one of two lists, ordinary or protected, and
 * enters, exits, cleans up, tints and draws both. Sorting and the local matrix wait behind dirty
 * flags until a getter needs them. A child added to a running node enters at once, and one removed
 * from it exits before it is detached. Actions, schedules and listeners live in the director's
 * managers, with the node as their target.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
const char* const kTag = "Node";

// Arrival numbers are global so that a child re-added elsewhere or reordered
// always goes last among its equals.
unsigned int gNextArrival = 0;
// Grows when the tree changes in a way that may alter the draw order: a child added, removed or
// reordered, or a new global z. Comparing it with a remembered value tells whether an ordering
// worked out earlier still holds.
uint64_t gDrawOrderVersion = 0;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Treats 255 as 1 and rounds down: 128 under 128 gives 16384 / 255 = 64, while 255 on either side
// leaves the other value unchanged.
uint8_t scaleChannel(uint8_t own, uint8_t parent) {
    return static_cast<uint8_t>((static_cast<unsigned>(own) * parent) / 255u);
}

// Keeps the nodes of a copied child list alive while callbacks run on them,
// so a callback may remove siblings (or itself) from the parent.
class RetainedList {
public:
    explicit RetainedList(std::vector<Node*> nodes) : _nodes(std::move(nodes)) {
        for (Node* n : _nodes) n->retain();
    }
    ~RetainedList() {
        for (Node* n : _nodes) n->release();
    }
    const std::vector<Node*>& get() const { return _nodes; }

private:
    std::vector<Node*> _nodes;
};
}  // namespace

Node::Node() = default;

Node* Node::create() {
    Node* n = new Node();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool Node::init() { return true; }

Node::~Node() {
    // Defensive: a node released without cleanup must not leave callbacks or
    // listeners pointing at freed memory.
    if (Scheduler* s = getScheduler()) s->unscheduleAllForTarget(this);
    if (ActionManager* am = getActionManager()) am->removeAllActionsFromTarget(this);
    if (EventDispatcher* ed = getEventDispatcher()) ed->removeEventListenersForTarget(this);
    removeAllComponents();
    // Both lists are emptied into a local one and the parent pointers cleared before the first
    // release, so a child destroyed here, and code it runs, no longer sees this node as its
    // parent.
    std::vector<Node*> children;
    children.swap(_children);
    children.insert(children.end(), _protectedChildren.begin(), _protectedChildren.end());
    _protectedChildren.clear();
    if (!children.empty()) ++gDrawOrderVersion;  // its children become roots
    for (Node* c : children) c->_parent = nullptr;
    for (Node* c : children) c->release();
    if (_userObject) _userObject->release();
}

// Every child, protected ones included, for the walks that reach them all.
static std::vector<Node*> allChildren(const std::vector<Node*>& children, const std::vector<Node*>& prot) {
    if (prot.empty()) return children;
    std::vector<Node*> all = children;
    all.insert(all.end(), prot.begin(), prot.end());
    return all;
}

// --- hierarchy ----------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->_tag : INVALID_TAG);
}

// The order counts: adopt sets _parent, which setNormalizedPosition needs for the parent's size,
// and entering comes last so that the child's onEnter finds its position, tag and z order in
// place.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(child, "addChild")) return;
    adopt(child, localZOrder, tag, _children);
    _reorderChildDirty = true;
    if (child->_usingNormalizedPosition) child->setNormalizedPosition(child->_normalizedPosition);
    enterWithParent(child);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->_name = name;
    addChild(child, localZOrder, child ? child->_tag : INVALID_TAG);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) {
        // removeFromParent of a protected child.
        if (child->_parent == this) removeProtectedChild(child, cleanup);
        return;
    }
    // The child stays alive until the end even if a callback below drops the
    // last other reference.
    child->retain();
    // Exit comes before cleanup, so the exit handlers run while the child still has its parent,
    // actions and schedules. With cleanup false these stay with the child, paused by onExit, and
    // go on when it enters again.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Callbacks may have changed the list; look again.
    it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        _children.erase(it);
        child->_parent = nullptr;
        ++gDrawOrderVersion;
        // Hands the child back its own opacity and colour, which the cascade had scaled by this
        // node's; 255 and white are the neutral factors.
        if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(255);
        if (_cascadeColorEnabled) child->updateDisplayedColor(Color3B::WHITE);
        // Gives up the list's reference, taken in adopt; the release below balances the retain
        // above. If a callback has already removed the child, that inner call gave up the list's
        // reference and this block is skipped.
        child->release();
    }
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children = _children;
    for (Node* c : children) removeChild(c, cleanup);
}

// Protected children stay out of getChildren and of the searches by tag or name built on it, but
// they enter, exit, cascade and draw with the ordinary ones.
void Node::addProtectedChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(child, "addProtectedChild")) return;
    adopt(child, localZOrder, tag, _protectedChildren);
    _reorderProtectedDirty = true;
    enterWithParent(child);
}

// Logs and returns false before adopt touches either node. Once the parent test has passed, the
// child is the root of its tree, so the walk below can meet it only at the top of this one.
// Adopting it there would close a loop that upward walks such as getScene could not leave.
bool Node::canAdopt(const Node* child, const char* operation) const {
    if (!child) {
        ENGINE_LOGE(kTag, "%s with a null child; ignored", operation);
        return false;
    }
    if (child == this) {
        ENGINE_LOGE(kTag, "%s: node '%s' cannot be its own child; ignored", operation, _name.c_str());
        return false;
    }
    if (child->_parent) {
        ENGINE_LOGE(kTag, "%s: node '%s' already has a parent; ignored", operation, child->_name.c_str());
        return false;
    }
    for (const Node* p = _parent; p; p = p->_parent) {
        if (p == child) {
            ENGINE_LOGE(kTag, "%s: node '%s' is an ancestor; ignored", operation, child->_name.c_str());
            return false;
        }
    }
    return true;
}

// The shared part of adding to either list: it takes the list's reference and stamps a new arrival
// number, which puts the child behind others of the same z. Marking the list as unsorted is left
// to the caller.
void Node::adopt(Node* child, int localZOrder, int tag, std::vector<Node*>& list) {
    child->retain();
    list.push_back(child);
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_tag = tag;
    child->_orderOfArrival = ++gNextArrival;
    ++gDrawOrderVersion;
}

// Opacity and colour are settled first, so onEnter sees the displayed values. Under a parent that
// is not running the child waits and enters with it. Under one whose transition is still going,
// the second call comes later, from the parent's own onEnterTransitionDidFinish.
void Node::enterWithParent(Node* child) {
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    if (_running) {
        child->onEnter();
        if (_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

// Follows the steps of removeChild on the protected list. The search compares pointers alone, so a
// node that is not in the list is turned away before it is touched.
void Node::removeProtectedChild(Node* child, bool cleanup) {
    if (!child) return;
    if (std::find(_protectedChildren.begin(), _protectedChildren.end(), child) == _protectedChildren.end())
        return;
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    auto it = std::find(_protectedChildren.begin(), _protectedChildren.end(), child);
    if (it != _protectedChildren.end()) {
        _protectedChildren.erase(it);
        child->_parent = nullptr;
        ++gDrawOrderVersion;
        if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(255);
        if (_cascadeColorEnabled) child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
    child->release();
}

void Node::removeAllProtectedChildrenWithCleanup(bool cleanup) {
    // A copy, because the removals erase from the live list.
    std::vector<Node*> children = _protectedChildren;
    for (Node* c : children) removeProtectedChild(c, cleanup);
}

Node* Node::getProtectedChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : _protectedChildren)
        if (c->_tag == tag) return c;
    return nullptr;
}

// std::merge needs both inputs sorted by the same key, which sortAllChildren and
// getProtectedChildren see to. At equal z the earlier arrival goes first: a protected child that
// arrived third is drawn before an ordinary one that arrived fifth.
std::vector<Node*> Node::getChildrenInDrawOrder() const {
    sortAllChildren();
    if (_protectedChildren.empty()) return _children;
    const std::vector<Node*>& prot = getProtectedChildren();
    std::vector<Node*> merged;
    merged.reserve(_children.size() + prot.size());
    std::merge(_children.begin(), _children.end(), prot.begin(), prot.end(), std::back_inserter(merged),
               [](const Node* a, const Node* b) {
                   if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
                   return a->_orderOfArrival < b->_orderOfArrival;
               });
    return merged;
}

// Sorts in place although const, on the first call after a protected child was added. The
// reference returned is the live list, so a caller that may add or remove nodes while looping
// needs a copy.
const std::vector<Node*>& Node::getProtectedChildren() const {
    if (_reorderProtectedDirty) {
        std::stable_sort(_protectedChildren.begin(), _protectedChildren.end(),
                         [](const Node* a, const Node* b) {
                             if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
                             return a->_orderOfArrival < b->_orderOfArrival;
                         });
        _reorderProtectedDirty = false;
    }
    return _protectedChildren;
}

// --- components -----------------------------------------------------------

bool Node::addComponent(Component* component) {
    if (!component) {
        ENGINE_LOGE(kTag, "addComponent with a null component; ignored");
        return false;
    }
    if (component->_owner) {
        ENGINE_LOGE(kTag, "addComponent: component '%s' already belongs to a node; ignored",
                    component->getName().c_str());
        return false;
    }
    // Names act as keys: getComponent stops at the first match, so a second component of the same
    // name could not be found by it.
    if (getComponent(component->getName())) {
        ENGINE_LOGE(kTag, "addComponent: node '%s' already holds a component named '%s'; ignored",
                    _name.c_str(), component->getName().c_str());
        return false;
    }
    component->retain();
    // The owner is set and the component stored before onAdd, so the callback can already use the
    // node and look itself up.
    component->_owner = this;
    _components.push_back(component);
    component->onAdd();
    return true;
}

Component* Node::getComponent(const std::string& name) const {
    for (Component* c : _components)
        if (c->getName() == name) return c;
    return nullptr;
}

// Returns false for a component this node does not hold, null included, which is how removal by an
// unknown name ends. The entry is erased before onRemove, so a nested removal finds nothing, while
// _owner stays set for the callback. The release comes last because it may destroy the component.
bool Node::removeComponent(Component* component) {
    auto it = std::find(_components.begin(), _components.end(), component);
    if (it == _components.end()) return false;
    _components.erase(it);
    component->onRemove();
    component->_owner = nullptr;
    component->release();
    return true;
}

bool Node::removeComponent(const std::string& name) { return removeComponent(getComponent(name)); }

// Goes from the back and tests the list afresh on each round, so components may remove others from
// their onRemove.
void Node::removeAllComponents() {
    while (!_components.empty()) removeComponent(_components.back());
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (tag == INVALID_TAG) {
        ENGINE_LOGW(kTag, "removeChildByTag with the invalid tag; ignored");
        return;
    }
    if (Node* c = getChildByTag(tag))
        removeChild(c, cleanup);
    else
        ENGINE_LOGD(kTag, "removeChildByTag: no child with tag %d", tag);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name))
        removeChild(c, cleanup);
    else
        ENGINE_LOGD(kTag, "removeChildByName: no child named '%s'", name.c_str());
}

// Does nothing without a parent. The parent may hold the last reference, so the node can be gone
// when this returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// Searches the sorted list, so among children sharing a tag the one with the lowest z, then the
// earliest arrival, is returned.
Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : getChildren())
        if (c->_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : getChildren())
        if (c->_name == name) return c;
    return nullptr;
}

// Searches depth first: the whole subtree of one child is looked through before the next child.
// With children A and B, a match deep inside A is returned even if B itself has the name.
Node* Node::findChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : getChildren()) {
        if (c->_name == name) return c;
        if (Node* found = c->findChildByName(name)) return found;
    }
    return nullptr;
}

Node* Node::findChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : getChildren()) {
        if (c->_tag == tag) return c;
        if (Node* found = c->findChildByTag(tag)) return found;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return _children;
}

// Sorts by local z, then by arrival: children given as (z 1, arrival 4), (z 0, arrival 7), (z 1,
// arrival 2) end up as arrivals 7, 2, 4. Several changes in a row cost one sort, at the next read.
void Node::sortAllChildren() const {
    if (!_reorderChildDirty) return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// Stamps a new arrival number even if z stays the same, so the call moves the child behind its
// equals. setLocalZOrder with an unchanged z returns earlier and does not.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) {
        ENGINE_LOGW(kTag, "reorderChild: not a child of this node; ignored");
        return;
    }
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++gNextArrival;
    _reorderChildDirty = true;
    ++gDrawOrderVersion;
}

void Node::childrenOrderChanged() {
    _reorderChildDirty = true;
    ++gDrawOrderVersion;
}

void Node::setGlobalZOrder(float z) {
    if (z == _globalZOrder) return;
    _globalZOrder = z;
    ++gDrawOrderVersion;
}

uint64_t Node::drawOrderVersion() { return gDrawOrderVersion; }

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;  // keeps its place among its equals
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        // Without a parent there are no siblings to be sorted among; the value is kept for
        // addChild(child), which reads it.
        _localZOrder = z;
    }
}

// The new object is retained before the old one is released, because the old one may hold the last
// other reference to it. The member is switched first too, so code run by that release sees the
// new object.
void Node::setUserObject(Ref* object) {
    if (object == _userObject) return;
    if (object) object->retain();
    Ref* old = _userObject;
    _userObject = object;
    if (old) old->release();
}

// Climbs to the root and returns null when that is not a Scene, as in a tree not yet on stage. A
// scene asked for its own scene returns itself.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- geometry -----------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    // Cleared even if the position stays the same: a plain position ends the tie to the parent's
    // size.
    _usingNormalizedPosition = false;
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::setPositionZ(float z) {
    if (_positionZ == z) return;
    _positionZ = z;
    markTransformDirty();
}

// In a parent of 400 by 300, (0.5, 0.25) gives (200, 75). Without a parent the old position stays
// and the fraction is kept, to be worked out in addChild.
void Node::setNormalizedPosition(const Vec2& p) {
    Vec2 position = _position;
    if (_parent) {
        const Size& ps = _parent->getContentSize();
        position = Vec2(p.x * ps.width, p.y * ps.height);
    }
    setPosition(position);
    // These two lines must follow setPosition, which clears the flag.
    _normalizedPosition = p;
    _usingNormalizedPosition = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    // The anchor in points is kept ready for the transform: (0.5, 0.5) in a size of 100 by 50 is
    // (50, 25). setContentSize has to work it out again as well, since it depends on both.
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (_contentSize == size) return;
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
    // A normalized position is a fraction of this size, so the children using one are placed
    // again.
    for (Node* c : _children)
        if (c->_usingNormalizedPosition) c->setNormalizedPosition(c->_normalizedPosition);
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
    setScaleZ(scale);
}

void Node::setScaleX(float sx) {
    if (_scaleX == sx) return;
    _scaleX = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    if (_scaleY == sy) return;
    _scaleY = sy;
    markTransformDirty();
}

void Node::setScaleZ(float sz) {
    if (_scaleZ == sz) return;
    _scaleZ = sz;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (_rotationZ == degrees) return;
    _rotationZ = degrees;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
    _rotationX = degrees.x;
    _rotationY = degrees.y;
    _rotationZ = degrees.z;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    if (_skewX == degrees) return;
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    if (_skewY == degrees) return;
    _skewY = degrees;
    markTransformDirty();
}

// Needs no dirty mark: visit reads the flag on each pass and skips the node with its whole
// subtree.
void Node::setVisible(bool visible) { _visible = visible; }

// --- colour and opacity -------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    // The node's own value is kept apart from the displayed one, so a parent can fade out and back
    // in without the child losing its setting.
    _realOpacity = opacity;
    uint8_t parentOpacity = (_parent && _parent->_cascadeOpacityEnabled) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

// Pushes the new product down the tree: an own opacity of 128 under a parent's 128 shows as 64,
// and children are then scaled by 64. The walk stops below a node that does not cascade, whose
// children do not depend on it.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = scaleChannel(_realOpacity, parentOpacity);
    updateColor();
    if (_cascadeOpacityEnabled)
        for (Node* c : allChildren(_children, _protectedChildren))
            c->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    // Children are brought up to date at once. Switching off passes the neutral 255, so they show
    // their own opacity again.
    for (Node* c : allChildren(_children, _protectedChildren))
        c->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    Color3B parentColor =
        (_parent && _parent->_cascadeColorEnabled) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

// Works like updateDisplayedOpacity, channel by channel: white leaves the node's own colour as it
// is, and a black parent turns it black.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor =
        Color3B(scaleChannel(_realColor.r, parentColor.r), scaleChannel(_realColor.g, parentColor.g),
                scaleChannel(_realColor.b, parentColor.b));
    updateColor();
    if (_cascadeColorEnabled)
        for (Node* c : allChildren(_children, _protectedChildren)) c->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    for (Node* c : allChildren(_children, _protectedChildren))
        c->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

// --- transforms ---------------------------------------------------------

// Node space to parent space, applied right to left: move the anchor to the
// origin, scale, skew, rotate (x, then y, then z), then move to the position
// (plus the anchor's offset when the anchor is ignored for position, so that
// the node's origin lands on the position).
const Mat4& Node::getNodeToParentTransform() const {
    // The matrix is rebuilt only after a setter has marked it dirty, so the geometry setters have
    // to call markTransformDirty or the old place would stay in use.
    if (!_transformDirty) return _transform;

    Vec2 anchor = _anchorPointInPoints;
    Vec2 offset = _position;
    // For a node of 40 by 20 at (100, 50) with a centred anchor of (20, 10), the last step below
    // subtracts the anchor and the origin lands on (80, 40). Adding it here as well cancels that,
    // and the origin lands on (100, 50).
    if (_ignoreAnchorPointForPosition) offset += anchor;

    Mat4 m = Mat4::translation(offset.x, offset.y, _positionZ);
    // Positive 2D rotation is clockwise on screen: a negative turn about z in
    // this y-up space. x and y turn the usual way (right hand).
    if (_rotationZ != 0) m *= Mat4::rotationZ(-_rotationZ * kDegToRad);
    if (_rotationY != 0) m *= Mat4::rotationY(_rotationY * kDegToRad);
    if (_rotationX != 0) m *= Mat4::rotationX(_rotationX * kDegToRad);
    if (_skewX != 0 || _skewY != 0) {
        Mat4 skew;
        // At a skewX of 45 degrees the tangent is 1, so the point (0, 10) moves to (10, 10).
        skew.m[4] = std::tan(_skewX * kDegToRad);  // x' = x + tan(skewX) y
        skew.m[1] = std::tan(_skewY * kDegToRad);  // y' = y + tan(skewY) x
        m *= skew;
    }
    if (_scaleX != 1 || _scaleY != 1 || _scaleZ != 1) m *= Mat4::scale(_scaleX, _scaleY, _scaleZ);
    if (anchor.x != 0 || anchor.y != 0) m *= Mat4::translation(-anchor.x, -anchor.y, 0);

    _transform = m;
    _transformDirty = false;
    return _transform;
}

// Multiplies the parents' matrices on from the left, up to the root. It does not use the matrix
// stored by visit, so it is right before the first drawing and after a move within the same frame,
// at a cost that grows with the depth.
Mat4 Node::getNodeToWorldTransform() const {
    Mat4 m = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) m = p->getNodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

// Measures from the anchor instead of the lower left corner: a world point lying on the anchor
// gives (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

// A null touch gives (0, 0), which looks the same as a touch on the node's origin.
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) return Vec2();
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    if (!touch) return Vec2();
    return convertToNodeSpaceAR(touch->getLocation());
}

// The upright rectangle, in the parent's space, around the content. All four corners are needed
// because after a turn or a skew any of them may be the outermost: 40 by 20 turned by 90 degrees
// gives 20 by 40. Children are not counted in.
Rect Node::getBoundingBox() const {
    const Mat4& m = getNodeToParentTransform();
    const float w = _contentSize.width, h = _contentSize.height;
    Vec2 corners[4] = {m.transformPoint(Vec2(0, 0)), m.transformPoint(Vec2(w, 0)),
                       m.transformPoint(Vec2(0, h)), m.transformPoint(Vec2(w, h))};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// --- life cycle ---------------------------------------------------------

void Node::onEnter() {
    _transitionFinished = false;
    // Running before the children enter: a child added to this node by one of
    // their enter handlers enters through addChild, not being in the copy.
    _running = true;
    {
        RetainedList children(allChildren(_children, _protectedChildren));
        // The copy may hold nodes that an earlier sibling's handler has taken away; the parent
        // test leaves those out.
        for (Node* c : children.get())
            if (c->_parent == this) c->onEnter();
    }
    // Comes after the children, so this node's actions, schedules and listeners start once the
    // subtree has entered. Those added while the node was not running were handed over paused and
    // get going here.
    resume();
    if (_onEnterCallback) {
        auto cb = _onEnterCallback;  // the callback may replace itself
        cb();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk: a child added by one of the handlers below is not in the copy and gets
    // its call through enterWithParent, which reads this flag.
    _transitionFinished = true;
    RetainedList children(allChildren(_children, _protectedChildren));
    for (Node* c : children.get())
        if (c->_parent == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    RetainedList children(allChildren(_children, _protectedChildren));
    for (Node* c : children.get())
        if (c->_parent == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // The reverse of onEnter: the node is paused first, and _running is false before the children
    // exit, so a child added by one of their handlers does not enter a node that is leaving.
    pause();
    _running = false;
    {
        RetainedList children(allChildren(_children, _protectedChildren));
        for (Node* c : children.get())
            if (c->_parent == this) c->onExit();
    }
    if (_onExitCallback) {
        // A copy: the callback commonly clears or replaces itself.
        auto cb = _onExitCallback;
        cb();
    }
}

// Takes the actions, schedules and listeners from the whole subtree, not just from this node. A
// node that is to go back on stage with them must be removed with cleanup off. Components are left
// in place.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (EventDispatcher* ed = getEventDispatcher()) ed->removeEventListenersForTarget(this);
    RetainedList children(allChildren(_children, _protectedChildren));
    for (Node* c : children.get()) c->cleanup();
}

// --- actions ------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        ENGINE_LOGE(kTag, "runAction with a null action; ignored");
        return nullptr;
    }
    // Added paused while the node is off stage, so an action given before addChild starts from its
    // beginning when onEnter resumes the node.
    if (ActionManager* am = getActionManager()) am->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    if (ActionManager* am = getActionManager()) am->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (ActionManager* am = getActionManager()) am->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (tag == Action::INVALID_TAG) {
        ENGINE_LOGW(kTag, "stopActionByTag with the invalid tag; ignored");
        return;
    }
    if (ActionManager* am = getActionManager()) am->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (tag == Action::INVALID_TAG) {
        ENGINE_LOGW(kTag, "stopAllActionsByTag with the invalid tag; ignored");
        return;
    }
    if (ActionManager* am = getActionManager()) am->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    ActionManager* am = getActionManager();
    return am ? am->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    ActionManager* am = getActionManager();
    return am ? am->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- schedules ----------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a plain `this`, which is why the destructor unschedules the node. Calling
    // update through it reaches the override of a derived class.
    if (Scheduler* s = getScheduler())
        s->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (Scheduler* s = getScheduler()) s->unscheduleUpdate(this);
}

void Node::update(float) {}

// The short forms fill in defaults and end in the full overload below, the one place that talks to
// the scheduler.
void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    if (Scheduler* s = getScheduler()) s->schedule(callback, this, interval, repeat, delay, !_running, key);
}

// Passes a repeat count of 0 and puts the wait into the delay, leaving the interval at 0.
void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* s = getScheduler()) s->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* s = getScheduler()) s->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* s = getScheduler();
    return s && s->isScheduled(key, this);
}

// Acts on this node alone; children are paused by their own onExit when a subtree leaves the
// stage. Pausing by hand a node that has not entered yet does not last, since onEnter resumes it.
void Node::pause() {
    if (Scheduler* s = getScheduler()) s->pauseTarget(this);
    if (ActionManager* am = getActionManager()) am->pauseTarget(this);
    if (EventDispatcher* ed = getEventDispatcher()) ed->pauseEventListenersForTarget(this);
}

void Node::resume() {
    if (Scheduler* s = getScheduler()) s->resumeTarget(this);
    if (ActionManager* am = getActionManager()) am->resumeTarget(this);
    if (EventDispatcher* ed = getEventDispatcher()) ed->resumeEventListenersForTarget(this);
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// --- drawing ------------------------------------------------------------

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // An invisible node keeps the matrix of its last visit, so if it moved while hidden, the
    // comparison below notices when it is shown again.
    if (!_visible) return;

    Mat4 world = transform(parentTransform);
    uint32_t flags = parentFlags;
    // The flag is added to those from the parent and handed on to the children, so a moved node
    // marks its whole visited subtree.
    if (!(world == _modelViewTransform)) flags |= kVisitTransformDirty;
    _modelViewTransform = world;

    // Children still visit under a camera that skips this node: their masks
    // are their own.
    const bool drawSelf = Camera::isVisibleToVisitingCamera(_cameraMask);
    // A node without children skips the copying, sorting and retaining below.
    if (_children.empty() && _protectedChildren.empty()) {
        if (drawSelf) draw(renderer, _modelViewTransform, flags);
        return;
    }
    // A copy, retained: a child's draw may remove nodes from this list.
    RetainedList children(getChildrenInDrawOrder());
    const auto& list = children.get();
    // i runs on through both loops: children with a negative z go before the node itself, the rest
    // after it. With z values -1, 0 and 2 the order is -1, the node, 0, 2. This relies on the list
    // being sorted by z.
    size_t i = 0;
    for (; i < list.size() && list[i]->_localZOrder < 0; ++i)
        if (list[i]->_parent == this) list[i]->visit(renderer, _modelViewTransform, flags);
    if (drawSelf) draw(renderer, _modelViewTransform, flags);
    for (; i < list.size(); ++i)
        if (list[i]->_parent == this) list[i]->visit(renderer, _modelViewTransform, flags);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    // With applyChildren the mask goes down to the lowest level, protected children included; a
    // child added later keeps its own.
    _cameraMask = mask;
    if (applyChildren)
        for (Node* c : allChildren(_children, _protectedChildren)) c->setCameraMask(mask, true);
}

}  // namespace engine
