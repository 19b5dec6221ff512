#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Component;
class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Renderer;
class Touch;

// Flags handed down a visit: set when the parent's transform changed this
// frame, so children recompute their world transform.
enum : uint32_t { kVisitTransformDirty = 1u << 0 };

// A node of the scene graph.
//
// Children are kept sorted by local z order, ties by arrival order (the order
// in which they were added; reordering a child gives it a new arrival number,
// so it goes last among its equals). Children with z < 0 are visited before the
// node draws itself, the rest after.
//
// Lifetime: a parent retains its children. Removing a child with cleanup stops
// its actions and schedules (recursively) and unregisters its listeners;
// removing without cleanup keeps them, so a widget moved to another parent
// carries on where it was. While a node is off stage its actions, schedules and
// listeners are paused; entering the stage resumes them.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy ------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    Node* getParent() const { return _parent; }
    // Direct children only; the first match in child order.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // Depth-first search of the whole subtree (children before grandchildren
    // of later siblings); null when none matches.
    Node* findChildByName(const std::string& name) const;
    Node* findChildByTag(int tag) const;
    // Children in visit order (sorted on demand).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    // Children and protected children together, in the order they are
    // visited (local z order, then arrival).
    std::vector<Node*> getChildrenInDrawOrder() const;

    virtual void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return _globalZOrder; }
    // Sorts children by (local z order, arrival order); cheap when already sorted.
    void sortAllChildren() const;
    // Changes whenever the draw order of any tree may have changed (a child
    // added or removed, a local or global z set, a child reordered), so
    // whoever orders things by it (the event dispatcher) can keep the result
    // until then. Visibility does not count.
    static uint64_t drawOrderVersion();

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // The scene this node is attached to (walking up), or null.
    Scene* getScene() const;

    // --- components -----------------------------------------------------
    // Holds (retains) `component` under its name. False, with a log line,
    // for null, a component another node holds, or a name this node
    // already holds.
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    // Lets go of the component of that name (onRemove first); false if none.
    bool removeComponent(const std::string& name);
    bool removeComponent(Component* component);
    void removeAllComponents();
    size_t getComponentCount() const { return _components.size(); }

    // --- geometry -------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const {
        *x = _position.x;
        *y = _position.y;
    }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setPositionZ(float z);
    float getPositionZ() const { return _positionZ; }
    void setPosition3D(const Vec3& p) {
        setPosition(Vec2(p.x, p.y));
        setPositionZ(p.z);
    }
    Vec3 getPosition3D() const { return {_position.x, _position.y, _positionZ}; }
    // Position as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& p);

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    // When set, the node's origin (not its anchor) sits at its position; the
    // anchor still is the centre of rotation and scale. Scenes and layers set it.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    virtual void setScaleZ(float sz);
    // The x scale; meaningful when x and y are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    float getScaleZ() const { return _scaleZ; }

    // Degrees, clockwise on screen (positive y up), as 2D rotation usually goes.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotationZ; }
    // Degrees about x, y and z; z is the same angle as setRotation. x and y
    // turn by the right-hand rule (counter-clockwise looking from the axis'
    // positive end); x is applied first, then y, then z.
    virtual void setRotation3D(const Vec3& degrees);
    Vec3 getRotation3D() const { return {_rotationX, _rotationY, _rotationZ}; }
    // Shears, applied after scaling and before rotation: skew x moves points
    // along x by tan(angle) * y, skew y along y by tan(angle) * x.
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // --- colour and opacity --------------------------------------------
    // The displayed value is the node's own value times its parent's displayed
    // value when the parent cascades (and 255 otherwise).
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    // Whether colour changes also scale opacity into the rgb (sprites with
    // premultiplied textures); plain nodes say no.
    virtual bool isOpacityModifyRGB() const { return false; }

    // --- transforms -----------------------------------------------------
    // Node space -> parent space.
    virtual const Mat4& getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the node's origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // Content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- life cycle -----------------------------------------------------
    // Called when the node (or an ancestor) is put into the running scene.
    virtual void onEnter();
    // After the transition that brought the scene in has finished (at once
    // without a transition).
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and schedules and unregisters listeners, recursively.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // Called at the end of onEnter / onExit; replaces any earlier callback.
    void setOnEnterCallback(std::function<void()> cb) { _onEnterCallback = std::move(cb); }
    void setOnExitCallback(std::function<void()> cb) { _onExitCallback = std::move(cb); }
    const std::function<void()>& getOnExitCallback() const { return _onExitCallback; }

    // --- actions --------------------------------------------------------
    // Runs the action on this node; returns it. The action manager retains it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- schedules ------------------------------------------------------
    // update(dt) every frame, in the priority order of the scheduler (lower first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Keyed callbacks: interval 0 means every frame. `repeat` is the number of
    // calls after the first (so repeat 0 calls once); kRepeatForever never ends.
    // Timing as Scheduler::schedule: one call per whole interval elapsed, so a
    // callback shorter than a frame runs several times in one frame.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();  // keyed callbacks and the update
    bool isScheduled(const std::string& key) const;
    // Pauses / resumes this node's actions, schedules and listeners.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // --- drawing --------------------------------------------------------
    // Sorts children, computes the world transform and adds render commands:
    // children with z < 0, then draw(), then the rest. Invisible nodes and
    // their subtrees are skipped. `renderer` may be null (nothing draws).
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // The world transform computed by the last visit.
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }
    // Bits of the cameras that draw this node (default camera: bit 0).
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return _cameraMask; }

    // Lets subclasses (sprites, labels) know colour or opacity changed.
    virtual void updateColor() {}

protected:
    Node();
    Mat4 transform(const Mat4& parentTransform) const { return parentTransform * getNodeToParentTransform(); }

    // The steps both kinds of child share: whether `child` may be added
    // (logged when not), taking it into `list`, and the colour, opacity and
    // enter it gets from this node.
    bool canAdopt(const Node* child, const char* operation) const;
    void adopt(Node* child, int localZOrder, int tag, std::vector<Node*>& list);
    void enterWithParent(Node* child);

    // Protected children: children a node keeps for itself (the pictures a
    // widget lays out). They have this node as parent, are visited among the
    // ordinary children by (local z order, arrival), enter, leave, clean up
    // and take cascaded colour and opacity like them, but are not in
    // getChildren(), are not found by the child searches and are untouched
    // by removeAllChildren(). Subclasses that want them public re-export
    // these (the widgets do).
    void addProtectedChild(Node* child, int localZOrder = 0, int tag = INVALID_TAG);
    void removeProtectedChild(Node* child, bool cleanup = true);
    void removeAllProtectedChildrenWithCleanup(bool cleanup);
    void removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }
    Node* getProtectedChildByTag(int tag) const;
    const std::vector<Node*>& getProtectedChildren() const;
    void markTransformDirty() { _transformDirty = true; }
    void childrenOrderChanged();

    Node* _parent = nullptr;               // not retained
    mutable std::vector<Node*> _children;  // retained
    int _localZOrder = 0;
    float _globalZOrder = 0;
    unsigned int _orderOfArrival = 0;
    mutable bool _reorderChildDirty = false;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;                     // retained
    std::vector<Component*> _components;            // retained, one per name
    mutable std::vector<Node*> _protectedChildren;  // retained; see addProtectedChild
    mutable bool _reorderProtectedDirty = false;

    Vec2 _position;
    float _positionZ = 0;
    // Kept while the position follows the parent's content size
    // (setNormalizedPosition); any setPosition drops it.
    Vec2 _normalizedPosition;
    bool _usingNormalizedPosition = false;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1, _scaleZ = 1;
    float _rotationX = 0, _rotationY = 0, _rotationZ = 0;
    float _skewX = 0, _skewY = 0;
    bool _visible = true;

    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    mutable Mat4 _transform;
    mutable bool _transformDirty = true;
    Mat4 _modelViewTransform;
    unsigned short _cameraMask = 1;

    bool _running = false;
    // Set by onEnterTransitionDidFinish, cleared by onEnter: children added to
    // a node past its transition get the finish call at once.
    bool _transitionFinished = false;
    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
};

}  // namespace engine
