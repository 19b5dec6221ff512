/*
 * Base of the form widgets: it places a node from the form's block data, keeps its child widgets
 * in a list and passes layout and actions down that list. Construction sets a first position from
 * the block rect; addElement converts it to the parent's space, and onFormReady and
 * onChildCreateComplete may place the widget again for the real screen. Whatever places a widget
 * also stores _savedPosition, because an enter action starts from there. _elements holds only
 * children added through addElement, while the scene graph holds all children, so removals must
 * update both.
 */
#include "qorCore/ui/UIBase.h"

#include <algorithm>

#include "engine/actions/ActionEase.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/runtime/GLView.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Layer.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"

namespace kx {

namespace {
UIManager* ui() { return SingletonT<UIManager>::getInstance(); }

engine::Size designSize() { return SingletonT<GlobleConfig>::getInstance()->designSize; }

// The touch rectangle's offset from the origin for an anchor type; false for
// a type outside 0-8.
bool anchorOffset(int type, float w, float h, engine::Vec2& out) {
    // The offset is the rectangle's lower left corner seen from the node's origin. For 100 x 40,
    // type 0 gives (-50, -20), so the origin is the centre; type 3 gives (-100, -40), so the
    // origin is the top right corner. An unknown type leaves `out` untouched.
    switch (type) {
        case 0:
            out = {-w / 2, -h / 2};
            return true;
        case 1:
            out = {0, -h};
            return true;
        case 2:
            out = {0, 0};
            return true;
        case 3:
            out = {-w, -h};
            return true;
        case 4:
            out = {-w, 0};
            return true;
        case 5:
            out = {-w / 2, -h};
            return true;
        case 6:
            out = {-w / 2, 0};
            return true;
        case 7:
            out = {0, -h / 2};
            return true;
        case 8:
            out = {-w, -h / 2};
            return true;
        default:
            return false;
    }
}
}  // namespace

UIBase::UIBase() = default;

UIBase::UIBase(const std::string& formName, const std::string& elementName,
               const UISourceControlData& /*record*/) {
    // The order counts: setUIElementName resolves the form and element indices, and the block
    // reads after it go by those indices. Inside this constructor the calls reach UIBase's own
    // versions, even when a derived widget is being built.
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    initPlacementFromBlock();
    initHiddenFromBlock();
}

UIBase::~UIBase() {
    // A form destroyed without leaving the scene (never added, or freed
    // with a scene that never ran) must not leave a handler keyed by an
    // address the allocator may hand to the next widget.
    leaveRefreshRegistries();
}

bool UIBase::init() {
    // A repeated call does nothing, so a widget's own setup may call init after the constructor
    // did. When Node::init fails the flag stays false and a later call tries again.
    if (_initDone) return true;
    if (!engine::Node::init()) return false;
    setCascadeColorAndOpacityEnabled(true);
    // The widget keeps the mask in force when it was made; isTouchMaskAccepted compares it with
    // the manager's current one.
    _touchMask = ui()->getTouchMask();
    _initDone = true;
    return true;
}

void UIBase::setCascadeColorAndOpacityEnabled(bool enabled) {
    setCascadeColorEnabled(enabled);
    setCascadeOpacityEnabled(enabled);
}

void UIBase::setUIElementName(const std::string& formName, const std::string& elementName) {
    _formName = formName;
    _elementName = elementName;
    // The names are resolved once here, so later block reads can go by index. An empty element
    // name leaves the align flags as they were.
    const UIDataManager::UIDataIndex& index = ui()->getUIDataIndexByName(formName, elementName);
    _formIndex = index.formIndex;
    _elementIndex = index.elementIndex;
    if (!elementName.empty())
        _alignFlags = ui()->getBlockDataByType(formName, elementName, UIManager::kAlignFlags);
}

int16_t UIBase::getBlockData(int type) const {
    return ui()->getBlockDataByType(_formIndex, _elementIndex, type);
}

// --- layout ------------------------------------------------------------------

void UIBase::onFormReadyLogic() {
    // Only blocks with adapt mode 1 are laid out again; the others keep the placement they already
    // have.
    if (getBlockData(UIManager::kAdaptMode) != 1) return;
    const engine::Vec2& f = ui()->getScreenFactors();
    // The cast to int drops the fraction: 101 scaled by 1.5 is 151.5 and becomes 151, so edges
    // land on whole units.
    const float x = static_cast<float>(static_cast<int>(getBlockData(UIManager::kRectX) * f.x));
    const float y = static_cast<float>(static_cast<int>(getBlockData(UIManager::kRectY) * f.y));
    const float w = static_cast<float>(static_cast<int>(getBlockData(UIManager::kRectWidth) * f.x));
    const float h = static_cast<float>(static_cast<int>(getBlockData(UIManager::kRectHeight) * f.y));
    _blockRect = engine::Rect(x, y, w, h);
    // The node sits at the block's centre, and y is flipped from top-down to bottom-up. With a
    // design height of 640, y = 100 and h = 50 give 640 - 125 = 515.
    engine::Vec2 position(x + w / 2, designSize().height - (y + h / 2));
    // The position so far is in scene space, but setPosition expects the parent's space.
    if (getParent()) position = getParent()->convertToNodeSpace(position);
    setPosition(position);
    _savedPosition = position;
    setContentSize(engine::Size(w, h));
}

void UIBase::onFormReady() {
    // The widget places itself before its children, because they convert their positions through
    // this node's new transform. The loop walks a copy, so a child that changes _elements does not
    // break the iteration.
    onFormReadyLogic();
    const std::vector<UIBase*> elements = _elements;
    for (UIBase* element : elements) element->onFormReady();
}

void UIBase::onChildCreateComplete() {
    // -1 stands for no alignment and must be caught here: as a bit mask it has every bit set and
    // would match each test below.
    if (_alignFlags == -1) return;
    auto* father = dynamic_cast<UIBase*>(getParent());
    if (!father) return;
    engine::Rect reference;
    // Directly under the form root a widget aligns to the window, starting at the viewport's
    // origin; deeper down it aligns to its father's block.
    if (father->isFormRoot()) {
        engine::Director* director = engine::Director::getInstance();
        if (engine::GLView* view = director->getOpenGLView())
            reference.origin = view->getViewPortRect().origin;
        reference.size = director->getWinSize();
    } else {
        reference = father->getBlockRect();
    }
    const float mx = _blockRect.getMidX(), my = _blockRect.getMidY();
    // Distances to the edges are the editor's, measured on the screen the
    // form was made for; the placement above used the screen's design space.
    const engine::Size d = SingletonT<GlobleConfig>::getInstance()->editorDesignSize;
    const int flags = _alignFlags;
    float x = 0, y = 0;
    // If several bits are set, left wins over centre and centre over right. The distance to the
    // chosen edge is kept: at an editor width of 960 a centre at 900 is 60 from the right edge, so
    // in a reference 1136 wide it goes to 1076. Centred, 500 lies 20 right of the middle and goes
    // to 588.
    if (flags & kAlignLeft)
        x = mx;
    else if (flags & kAlignHCenter)
        x = reference.size.width / 2 - (d.width / 2 - mx);
    else if (flags & kAlignRight)
        x = reference.size.width - (d.width - mx);
    if (flags & (kAlignTop | kAlignTop2))
        y = my;
    else if (flags & kAlignVCenter)
        y = reference.size.height / 2 - (d.height / 2 - my);
    else if (flags & kAlignBottom)
        y = reference.size.height - (d.height - my);
    const engine::Vec2 world(reference.origin.x + x, reference.size.height - (reference.origin.y + y));
    const engine::Vec2 position = father->convertToNodeSpace(world);
    setPosition(position);
    _savedPosition = position;
}

void UIBase::beforeRunEnterAction() {
    // The base has no preparation of its own and only passes the call down, again over a copy of
    // the list.
    const std::vector<UIBase*> elements = _elements;
    for (UIBase* element : elements) element->beforeRunEnterAction();
}

void UIBase::alignWith(bool vertical, UIBase* first, UIBase* second) {
    if (!first || !second) return;
    const engine::Vec2 a = first->getWorldPosition(), b = second->getWorldPosition();
    const engine::Size sa = first->getContentSize(), sb = second->getContentSize();
    const engine::Vec2 own = getWorldPosition();
    engine::Vec2 world;
    engine::Size size = getContentSize();
    // Horizontally the widget stretches from the first one's left edge to the second one's right
    // edge and keeps its own y. With centres at 100 and 300 and widths 40 and 60, left is 80, span
    // is 330 - 80 = 250 and the new centre is 205.
    if (!vertical) {
        const float left = a.x - sa.width / 2;
        const float span = (b.x + sb.width / 2) - left;
        world = engine::Vec2(left + span / 2, own.y);
        size.width = span;
    } else {
        const float top = a.y - sa.height / 2;
        const float span = top - (b.y + sb.height / 2);
        world = engine::Vec2(own.x, top - span / 2);
        size.height = span;
    }
    const engine::Vec2 position = getParent() ? getParent()->convertToNodeSpace(world) : world;
    setPosition(position);
    _savedPosition = position;
    setContentSize(size);
}

// Keeps the touch rectangle in step with the size. With an anchor type outside 0-8 the previous
// rectangle stays.
void UIBase::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    engine::Vec2 offset;
    if (anchorOffset(_anchorType, size.width, size.height, offset))
        _touchRect = engine::Rect(offset.x, offset.y, size.width, size.height);
}

engine::Rect UIBase::getTouchRectInWorldTransform() const {
    engine::Vec2 offset;
    if (!anchorOffset(_anchorType, _touchRect.size.width, _touchRect.size.height, offset))
        return engine::Rect();
    // Only the origin goes through the node's transform; width and height are the stored ones. The
    // offset is worked out from the current anchor type.
    const engine::Vec2 origin = convertToWorldSpace(engine::Vec2());
    return engine::Rect(origin.x + offset.x, origin.y + offset.y, _touchRect.size.width,
                        _touchRect.size.height);
}

bool UIBase::isShownWithAncestors() const {
    // Walks every ancestor, not just widgets, so a hidden plain node or layer above counts too.
    for (const engine::Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

engine::Vec2 UIBase::getWorldPosition() const {
    engine::Vec2 position = getPosition();
    // Adds up plain positions and stops at the first parent that is not a UIBase: (10, 20) inside
    // a father at (100, 200) gives (110, 220). Scale and rotation play no part.
    if (auto* father = dynamic_cast<const UIBase*>(getParent()))
        position = position + father->getWorldPosition();
    return position;
}

bool UIBase::isInScreen() const {
    const engine::Vec2 origin = convertToWorldSpace(engine::Vec2());
    const engine::Rect own(origin.x, origin.y, getContentSize().width, getContentSize().height);
    const engine::Size d = designSize();
    return own.intersectsRect(engine::Rect(0, 0, d.width, d.height));
}

// --- tree --------------------------------------------------------------------

void UIBase::addElement(UIBase* child) {
    // A child that already has a parent is ignored, so moving a widget means removing it from its
    // old parent first.
    if (!child || child->getParent()) return;
    // Before it is added, the child's position is in scene space. It is read here and converted
    // after the add, so the child stays where it was: under an unscaled parent with its origin at
    // (100, 100), (150, 120) becomes (50, 20).
    const engine::Vec2 world = child->getPosition();
    _elements.push_back(child);
    engine::Node::addChild(child, child->getUIZOrder());
    const engine::Vec2 local = convertToNodeSpace(world);
    child->setPosition(local);
    // Without this, the next enter action would put the child back at its unconverted position.
    child->setSavedPosition(local);
}

void UIBase::eraseElement(engine::Node* child) {
    // Only the list entry goes; the scene graph is untouched. A node that was added with addChild
    // is not in the list, and nothing happens.
    auto it = std::find(_elements.begin(), _elements.end(), child);
    if (it != _elements.end()) _elements.erase(it);
}

UIBase* UIBase::findChildByIndex(int32_t formIndex, int32_t elementIndex) {
    // Refused first, so a negative pair never matches a widget that holds negative indices itself.
    // The search then tests this widget and goes depth first through _elements, returning the
    // first hit.
    if (formIndex < 0 || elementIndex < 0) return nullptr;
    if (_formIndex == formIndex && _elementIndex == elementIndex) return this;
    for (UIBase* element : _elements)
        if (UIBase* hit = element->findChildByIndex(formIndex, elementIndex)) return hit;
    return nullptr;
}

UIBase* UIBase::findChildByName(const std::string& formName, const std::string& elementName) {
    const UIDataManager::UIDataIndex& index = ui()->getUIDataIndexByName(formName, elementName);
    return findChildByIndex(index.formIndex, index.elementIndex);
}

// Nodes added through the addChild overloads do not enter _elements: the layout calls, the enter
// and out actions and the index search pass them by. Child widgets that need these go through
// addElement.
void UIBase::addChild(engine::Node* child) { engine::Node::addChild(child); }
void UIBase::addChild(engine::Node* child, int localZOrder) { engine::Node::addChild(child, localZOrder); }
void UIBase::addChild(engine::Node* child, int localZOrder, int tag) {
    engine::Node::addChild(child, localZOrder, tag);
}
void UIBase::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    engine::Node::addChild(child, localZOrder, name);
}

void UIBase::addChild(engine::Node* child, int localZOrder, bool fit) {
    if (child && fit) {
        // Each axis is fitted separately: a 50 x 50 child in a 200 x 100 widget is scaled by 4 and
        // 2.
        const engine::Size own = getContentSize(), theirs = child->getContentSize();
        // A node without width (or height) keeps that axis' scale.
        if (theirs.width != 0) child->setScaleX(own.width / theirs.width);
        if (theirs.height != 0) child->setScaleY(own.height / theirs.height);
    }
    engine::Node::addChild(child, localZOrder);
}

void UIBase::removeChild(engine::Node* child, bool cleanup) {
    // The bookkeeping comes before the base call, which may free the child; afterwards the
    // pointers would dangle.
    eraseElement(child);
    if (child && child == _touchHideLayer) _touchHideLayer = nullptr;
    engine::Node::removeChild(child, cleanup);
}

void UIBase::removeAllChildrenWithCleanup(bool cleanup) {
    _elements.clear();
    // The layer goes with the other children, so forgetting it keeps a later setTouchEnable(true)
    // from using a freed node.
    _touchHideLayer = nullptr;
    engine::Node::removeAllChildrenWithCleanup(cleanup);
}

void UIBase::onEnter() {
    engine::Node::onEnter();
    enterSceneDelegate(this);
}

void UIBase::onExit() {
    // Mirrors onEnter: the delegate runs while the node is still on stage. The refresh handlers go
    // last, so one registered during the exit is dropped as well.
    exitSceneDelegate(this);
    engine::Node::onExit();
    leaveRefreshRegistries();
}

void UIBase::leaveRefreshRegistries() {
    // A widget freed at process exit may outlive the manager, and calling ui() then would reach
    // for a singleton that is gone.
    if (UIManager::isDestroyed()) return;
    UIManager* manager = ui();
    manager->removeUIRefreshFunction(this);
    manager->removeUIRefreshByNameFunction(this);
}

// --- actions -----------------------------------------------------------------

void UIBase::runActionOnSelf(int32_t id, int tag, const UIActionWrapFunc& wrap) {
    if (id == -1) {
        // The wrapper may build an action from nothing.
        if (!wrap) return;
        if (engine::FiniteTimeAction* action = wrap(nullptr)) {
            // The tag lets a later enter or out action find this one and stop it.
            action->setTag(tag);
            runAction(action);
        }
        return;
    }
    SingletonT<CorvanActionDataManager>::getInstance()->runActionByNodeBy(this, id, wrap, tag);
}

void UIBase::runEnterActionBy(UIActionWrapFunc wrap) {
    // A skipped element ends the call here, so its children get no enter action from it and the
    // start delegate is not called.
    if (ui()->isSkipEnterActionElement(_formName, _elementName)) return;
    // A wrapper, child or delegate may release the last reference to this widget; this one keeps
    // it alive to the end of the method.
    const engine::RefPtr<UIBase> keep(this);
    // An action cut short leaves the widget somewhere on its path, so it is put back before a new
    // one starts. Both tags are stopped so that an old enter or out action does not pull against
    // the new one.
    setPosition(_savedPosition);
    stopAllActionsByTag(kEnterActionTag);
    stopAllActionsByTag(kOutActionTag);
    runActionOnSelf(_enterActionId, kEnterActionTag, wrap);
    const std::vector<UIBase*> elements = _elements;
    // An element's action may remove its siblings. The copy keeps the loop valid, and the search
    // in the live list skips removed ones before their pointers are used.
    for (UIBase* element : elements)
        if (std::find(_elements.begin(), _elements.end(), element) != _elements.end())
            element->runEnterAction();
    if (!enterActionStartDelegate.empty()) enterActionStartDelegate(this);
}

// Works like runEnterActionBy, except that the position is not reset: the widget leaves from
// wherever it stands, even halfway through an enter action.
void UIBase::runOutActionBy(UIActionWrapFunc wrap) {
    if (ui()->isSkipOutActionElement(_formName, _elementName)) return;
    const engine::RefPtr<UIBase> keep(this);
    stopAllActionsByTag(kEnterActionTag);
    stopAllActionsByTag(kOutActionTag);
    runActionOnSelf(_outActionId, kOutActionTag, wrap);
    const std::vector<UIBase*> elements = _elements;
    for (UIBase* element : elements)
        if (std::find(_elements.begin(), _elements.end(), element) != _elements.end())
            element->runOutAction();
    if (!outActionStartDelegate.empty()) outActionStartDelegate(this);
}

engine::ActionInterval* UIBase::createUIEaseAction(UIEaseType type, engine::ActionInterval* action) {
    if (!action) return nullptr;
    // An ease type out of range gives the action back unchanged, so the caller can run the result
    // either way.
    if (type < 0 || type >= engine::kEaseTypeCount) return action;
    return engine::ActionEase::create(static_cast<engine::EaseType>(type), action, 0.3f);
}

// --- touch -------------------------------------------------------------------

void UIBase::setSwallowTouches(bool swallow) {
    // Without a touch listener the setting is dropped, not remembered for one created later.
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool UIBase::isSwallowTouches() const { return _touchListener && _touchListener->isSwallowTouches(); }

// Each bit of the widget's mask must still be set in the manager's. A widget mask of 6 passes
// against 7, but against 4 bit 2 is left over and it is refused. A mask of 0 is always accepted.
bool UIBase::isTouchMaskAccepted() const { return (_touchMask & ~ui()->getTouchMask()) == 0; }

void UIBase::setTouchEnable(bool enable) {
    if (!enable) {
        // One blocking layer is enough, so disabling twice needs only one enable to undo it.
        if (_touchHideLayer) return;
        const engine::Size size = getContentSize();
        engine::LayerColor* layer =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width, size.height);
        engine::Node::addChild(layer, kTouchHideLayerZ);
        // Claims every touch wherever it lands, so nothing beneath gets one.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [](engine::Touch*, engine::Event* event) {
            event->stopPropagation();
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, layer);
        _touchHideLayer = layer;
        return;
    }
    if (!_touchHideLayer) return;
    engine::LayerColor* layer = _touchHideLayer;
    // Cleared at once although the layer stays until the next frame, so disabling again in the
    // meantime builds a fresh layer instead of relying on one about to go.
    _touchHideLayer = nullptr;
    std::weak_ptr<void> self = lifeToken(), layerToken = layer->lifeToken();
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([self, layerToken, layer] {
        // The widget or the layer may be freed before the queued call; the raw pointer is used
        // only while both live.
        if (self.expired() || layerToken.expired()) return;
        layer->removeFromParent();
    });
}

// --- steps of the widgets' initWith --------------------------------------------

int32_t UIBase::readIntSlot(const UISourceControlData& record, size_t slot) {
    // The slot holds an index into the control data pool, not the value itself. A record too short
    // for the slot reads as 0.
    return hasSlot(record, slot) ? ui()->getControlIntDataByFindIndex(record.values[slot]) : 0;
}

uint32_t UIBase::readUIntSlot(const UISourceControlData& record, size_t slot) {
    return hasSlot(record, slot) ? ui()->getControlUIntDataByFindIndex(record.values[slot]) : 0u;
}

float UIBase::readFloatSlot(const UISourceControlData& record, size_t slot) {
    return hasSlot(record, slot) ? ui()->getControlFloatDataByFindIndex(record.values[slot]) : 0.0f;
}

const std::string& UIBase::readStringSlot(const UISourceControlData& record, size_t slot) {
    // An index that is not in the pool reads the pool's shared empty string.
    return ui()->getControlStringDataByFindIndex(hasSlot(record, slot) ? record.values[slot] : -1);
}

void UIBase::initZOrderFromBlock() { _uiZOrder = getBlockData(UIManager::kZOrder); }

void UIBase::initPlacementFromBlock() {
    const engine::Rect rect = ui()->getBlockRect(_formName, _elementName);
    const engine::Vec2 position(rect.getMidX(), designSize().height - rect.getMidY());
    setPosition(position);
    _savedPosition = position;
    setContentSize(rect.size);
    // Stays in the data's top-down space, unlike the position above; onChildCreateComplete
    // measures its edge distances from it.
    _blockRect = rect;
}

void UIBase::initAnchorFromSlot(const UISourceControlData& record, size_t slot) {
    // A missing slot reads 0, which is the centred anchor.
    setAnchorType(static_cast<UIAnchorType>(readIntSlot(record, slot)));
    // The touch rectangle follows the anchor.
    setContentSize(getContentSize());
}

void UIBase::initActionsFromSlots(const UISourceControlData& record, size_t enterSlot, size_t outSlot) {
    // A missing slot means no action, not action 0.
    _enterActionId = hasSlot(record, enterSlot) ? readIntSlot(record, enterSlot) : -1;
    _outActionId = hasSlot(record, outSlot) ? readIntSlot(record, outSlot) : -1;
}

void UIBase::initHiddenFromBlock() {
    // Only the value 1 hides the widget; any other leaves its visibility alone.
    if (getBlockData(UIManager::kHidden) == 1) setVisible(false);
}

}  // namespace kx
