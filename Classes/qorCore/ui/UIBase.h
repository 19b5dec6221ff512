#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/data/UIDataManager.h"
#include "qorCore/ui/Delegate.h"
#include "qorCore/ui/UITypes.h"

namespace engine {
class ActionInterval;
class EventListenerTouchOneByOne;
class GLProgramState;
class LayerColor;
}  // namespace engine

namespace kx {

// The base of every widget and every form: a scene node that knows its form
// and element names (and so its layout and control data), keeps the list of
// its child widgets (its elements, not retained: the scene graph owns them),
// lays itself out from the editor rectangle, aligns itself to a screen edge
// or its father's rectangle, stores the six touch callbacks the widgets call,
// runs the enter and out actions of the editor, can block every touch below
// it, and leaves the UI manager's refresh registries when it leaves the
// scene or is destroyed.
class UIBase : public CreateT<UIBase, engine::Node> {
public:
    // Where the touch rectangle lies relative to the node's origin.
    enum UIAnchorType : int32_t {
        kAnchorCenter = 0,        // (-w/2, -h/2)
        kAnchorTopLeft = 1,       // (0, -h)
        kAnchorBottomLeft = 2,    // (0, 0)
        kAnchorTopRight = 3,      // (-w, -h)
        kAnchorBottomRight = 4,   // (-w, 0)
        kAnchorTopCenter = 5,     // (-w/2, -h)
        kAnchorBottomCenter = 6,  // (-w/2, 0)
        kAnchorLeftCenter = 7,    // (0, -h/2)
        kAnchorRightCenter = 8,   // (-w, -h/2)
    };
    // The engine's ease curves, in the engine's order (engine::EaseType).
    enum UIEaseType : int32_t {
        kEaseBackIn = 0,
        kEaseBackOut,
        kEaseBackInOut,
        kEaseBounceIn,
        kEaseBounceOut,
        kEaseBounceInOut,
        kEaseCircleIn,
        kEaseCircleOut,
        kEaseCircleInOut,
        kEaseCubicIn,
        kEaseCubicOut,
        kEaseCubicInOut,
        kEaseElasticIn,
        kEaseElasticOut,
        kEaseElasticInOut,
        kEaseExponentialIn,
        kEaseExponentialOut,
        kEaseExponentialInOut,
        kEaseQuadraticIn,
        kEaseQuadraticOut,
        kEaseQuadraticInOut,
        kEaseQuarticIn,
        kEaseQuarticOut,
        kEaseQuarticInOut,
        kEaseQuinticIn,
        kEaseQuinticOut,
        kEaseQuinticInOut,
        kEaseSineIn,
        kEaseSineOut,
        kEaseSineInOut,
    };
    // How a widget listens to touches: 1 all fingers at once, anything else
    // one finger at a time.
    enum TouchMode : int32_t { kTouchOneByOne = 0, kTouchAllAtOnce = 1 };

    // Action tags of the enter and out actions.
    static constexpr int kEnterActionTag = 100;
    static constexpr int kOutActionTag = 101;
    // Local z of the touch-hide layer.
    static constexpr int kTouchHideLayerZ = 100000;
    // Block flags of the alignment (block value 5).
    enum AlignFlag : int32_t {
        kAlignLeft = 1,
        kAlignHCenter = 2,
        kAlignRight = 4,
        kAlignTop = 8,
        kAlignVCenter = 16,
        kAlignBottom = 32,
        kAlignTop2 = 64,
    };

    UIBase();
    // A plain widget of a control record (the stand-in for a control type
    // without a class of its own): names, z order, placement from the block
    // and the hidden flag; the record's slots are not read.
    UIBase(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    ~UIBase() override;

    // Cascading colour and opacity on, the UI manager's touch mask copied.
    // Safe to run more than once (widgets run it from their initWith and
    // their creator runs it again).
    bool init() override;
    void setCascadeColorAndOpacityEnabled(bool enabled);

    // --- names and data ------------------------------------------------
    // Stores both names and their data index; a non-empty element name also
    // takes the block's alignment flags.
    void setUIElementName(const std::string& formName, const std::string& elementName);
    const std::string& getFormName() const { return _formName; }
    const std::string& getElementName() const { return _elementName; }
    int32_t getFormIndex() const { return _formIndex; }
    int32_t getElementIndex() const { return _elementIndex; }
    // A form's root: no element name, or the element name is the form's.
    bool isFormRoot() const { return _elementName.empty() || _elementName == _formName; }
    // One block value of this element (0 when unknown).
    int16_t getBlockData(int type) const;

    // --- virtual operations, in slot order ------------------------------
    virtual void onFormReadyLogic();
    virtual void setSwallowTouches(bool swallow);
    virtual bool isSwallowTouches() const;
    virtual void addElement(UIBase* child);
    virtual void setTouchEnterCallback(UITouchCallback callback) {
        _touchEnterCallback = std::move(callback);
    }
    virtual void setTouchingCallback(UITouchCallback callback) { _touchingCallback = std::move(callback); }
    virtual void setTouchEndCallback(UITouchCallback callback) { _touchEndCallback = std::move(callback); }
    virtual void setTouchDoubleCallback(UITouchCallback callback) {
        _touchDoubleCallback = std::move(callback);
    }
    virtual void setTouchCancelCallback(UITouchCallback callback) {
        _touchCancelCallback = std::move(callback);
    }
    virtual void setTouchAndHoldCallback(UITouchCallback callback, float delay) {
        _touchHoldCallback = std::move(callback);
        _holdDelay = delay;
    }
    virtual engine::GLProgramState* getBaseGLProgramState() const { return nullptr; }
    virtual void setAnchorType(UIAnchorType type) { _anchorType = type; }
    virtual void runEnterActionBy(UIActionWrapFunc wrap);
    virtual void runEnterAction() { runEnterActionBy(UIActionWrapFunc()); }
    virtual void runOutActionBy(UIActionWrapFunc wrap);
    virtual void runOutAction() { runOutActionBy(UIActionWrapFunc()); }
    virtual void onChildCreateComplete();
    virtual bool isTouchEnable() const { return _touchHideLayer == nullptr; }
    virtual void setTouchEnable(bool enable);
    virtual bool isInScreen() const;
    virtual void setEnableUserTouch(bool enable) { _enableUserTouch = enable; }
    virtual bool getEnableUserTouch() const { return _enableUserTouch; }
    // Shown on screen: the widget and every ancestor visible. A widget in a
    // hidden form or container must not take touches on a screen that shows
    // nothing of it (the engine pauses only listeners off stage).
    bool isShownWithAncestors() const;
    virtual void beforeRunEnterAction();
    virtual void alignWith(bool vertical, UIBase* first, UIBase* second);

    // --- node operations -----------------------------------------------
    void setContentSize(const engine::Size& size) override;
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int localZOrder) override;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    // Scales the node to this widget's content size first when `fit` is set
    // (an axis on which the node has no size keeps its scale).
    void addChild(engine::Node* child, int localZOrder, bool fit);
    // Both also drop the child from the elements, however it is removed
    // (its own removeFromParent, by tag or name, or all children at once).
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;

    // --- layout ----------------------------------------------------------
    // onFormReadyLogic, then onFormReady of every element (parents first).
    void onFormReady();
    // The touch rectangle in world space: the world position of the origin
    // plus the anchor offset; the zero rectangle for an anchor outside 0-8.
    engine::Rect getTouchRectInWorldTransform() const;
    // The touch rectangle relative to the origin (set by setContentSize).
    const engine::Rect& getTouchRect() const { return _touchRect; }
    // Position plus the positions of the UI-widget ancestors (scale and
    // rotation are not applied; the board's holders rely on that).
    engine::Vec2 getWorldPosition() const;
    UIAnchorType getAnchorType() const { return _anchorType; }
    const engine::Rect& getBlockRect() const { return _blockRect; }
    void setBlockRect(const engine::Rect& rect) { _blockRect = rect; }
    int32_t getAlignFlags() const { return _alignFlags; }
    void setAlignFlags(int32_t flags) { _alignFlags = flags; }
    // The rest position: restored before the enter action runs.
    const engine::Vec2& getSavedPosition() const { return _savedPosition; }
    void setSavedPosition(const engine::Vec2& position) { _savedPosition = position; }
    // The z with which a father's addElement adds this widget.
    int32_t getUIZOrder() const { return _uiZOrder; }
    void setUIZOrder(int32_t z) { _uiZOrder = z; }

    // --- elements --------------------------------------------------------
    const std::vector<UIBase*>& getElements() const { return _elements; }
    // Null for a negative index; this widget when its indexes match; else
    // the first match depth first through the elements in list order.
    UIBase* findChildByIndex(int32_t formIndex, int32_t elementIndex);
    UIBase* findChildByName(const std::string& formName, const std::string& elementName);

    // --- actions ---------------------------------------------------------
    int32_t getEnterActionID() const { return _enterActionId; }
    void setEnterActionID(int32_t id) { _enterActionId = id; }
    int32_t getOutActionID() const { return _outActionId; }
    void setOutActionID(int32_t id) { _outActionId = id; }
    // The action wrapped in the selected ease (elastic period 0.3); the
    // action itself for a type outside 0-29; null for null.
    static engine::ActionInterval* createUIEaseAction(UIEaseType type, engine::ActionInterval* action);

    // --- touch -----------------------------------------------------------
    const UITouchCallback& getTouchEnterCallback() const { return _touchEnterCallback; }
    const UITouchCallback& getTouchingCallback() const { return _touchingCallback; }
    const UITouchCallback& getTouchEndCallback() const { return _touchEndCallback; }
    const UITouchCallback& getTouchDoubleCallback() const { return _touchDoubleCallback; }
    const UITouchCallback& getTouchCancelCallback() const { return _touchCancelCallback; }
    const UITouchCallback& getTouchAndHoldCallback() const { return _touchHoldCallback; }
    float getHoldDelay() const { return _holdDelay; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }
    int32_t getTouchMask() const { return _touchMask; }
    void setTouchMask(int32_t mask) { _touchMask = mask; }
    // False when this widget's mask has a bit the UI manager's current mask lacks.
    bool isTouchMaskAccepted() const;
    // The hide layer of setTouchEnable(false), null while touchable.
    engine::LayerColor* getTouchHideLayer() const { return _touchHideLayer; }

    // --- scene and action notifications ----------------------------------
    Delegate<void, UIBase*> enterSceneDelegate;        // after the node entered the scene
    Delegate<void, UIBase*> exitSceneDelegate;         // before the node leaves the scene
    Delegate<void, UIBase*> enterActionStartDelegate;  // right after the enter actions started
    Delegate<void, UIBase*> outActionStartDelegate;    // right after the out actions started

    // --- steps every widget's initWith shares ------------------------------
    // Bounded slot reads of a control record by pool kind: a slot the record
    // does not hold reads as that pool's default (0, 0, 0.0, "").
    static int32_t readIntSlot(const UISourceControlData& record, size_t slot);
    static uint32_t readUIntSlot(const UISourceControlData& record, size_t slot);
    static float readFloatSlot(const UISourceControlData& record, size_t slot);
    static const std::string& readStringSlot(const UISourceControlData& record, size_t slot);
    static bool hasSlot(const UISourceControlData& record, size_t slot) {
        return slot < record.values.size();
    }

protected:
    // Block value 1 as the widget's z order.
    void initZOrderFromBlock();
    // Places the widget from its block rectangle: position (x + w/2,
    // H - (y + h/2)) with H the design height, kept as rest position; content
    // size (w, h); the rectangle kept as block rectangle.
    void initPlacementFromBlock();
    // Slot `slot` as the anchor type (an int slot).
    void initAnchorFromSlot(const UISourceControlData& record, size_t slot);
    // The enter and out action ids from two int slots.
    void initActionsFromSlots(const UISourceControlData& record, size_t enterSlot, size_t outSlot);
    // Hides the widget when block value 7 is 1.
    void initHiddenFromBlock();
    // The touch listener a widget installs (registered by the widget itself).
    void setTouchListener(engine::EventListenerTouchOneByOne* listener) { _touchListener = listener; }
    // Takes `child` out of the element list (nothing when absent).
    void eraseElement(engine::Node* child);

private:
    void runActionOnSelf(int32_t id, int tag, const UIActionWrapFunc& wrap);
    void leaveRefreshRegistries();

    engine::LayerColor* _touchHideLayer = nullptr;  // a child while set; null while touchable
    UIAnchorType _anchorType = kAnchorCenter;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;  // owned by the dispatcher
    UITouchCallback _touchEnterCallback, _touchingCallback, _touchEndCallback, _touchDoubleCallback,
        _touchCancelCallback, _touchHoldCallback;
    float _holdDelay = 0.5f;
    engine::Rect _touchRect;   // relative to the origin
    engine::Rect _blockRect;   // design units, set by the layout
    int32_t _alignFlags = -1;  // -1: no alignment
    int32_t _uiZOrder = 0;
    int32_t _enterActionId = -1;
    int32_t _outActionId = -1;
    std::vector<UIBase*> _elements;  // children, not retained
    std::string _formName, _elementName;
    int32_t _formIndex = -1, _elementIndex = -1;
    engine::Vec2 _savedPosition;
    bool _enableUserTouch = true;
    int32_t _touchMask = 1;
    bool _initDone = false;
};

}  // namespace kx
