/*
 * Wraps an engine list view as a form widget, with each item in a layout cell of its own. In plain
 * mode, items are pushed or inserted and the engine lays them out. In pool mode, a few cells stand
 * in for many data rows: setUseItemPoolMode makes the cells, and the ticker's update works out
 * which rows are in view, takes back cells that left and gives them to new rows through the
 * refresh function. Cells move from spare to free when they get an item, and between free and
 * shown while scrolling. The container's length comes from the data count, and positions, visible
 * range and pool scrolling are all computed from it.
 */
#include "qorCore/widgets/UIListView.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/ui/Layout.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/TeachManager.h"
#include "qorCore/ui/UIManager.h"

namespace kx {

using engine::Size;
using engine::Vec2;
using engine::ui::ListView;
using engine::ui::ScrollView;

int32_t listViewTeachIndex() { return SingletonT<TeachManager>::getInstance()->getTeachIndex(); }

// Read when a list is built and again when each plain item gets its cell. A record with a swallow
// slot overrides it for the list itself but not for the cells. Pool cells never swallow touches,
// whatever it says.
bool UIListView::bListViewDefaultNotSwallowTouch = false;

namespace {
// Positions in the record, counted from 0 by declaration order. The swallow slot at the end may be
// absent, which is why it is tested with hasSlot before reading.
enum Slot : size_t {
    kSlotAnchor = 0,
    kSlotEnter,
    kSlotOut,
    kSlotDirection,
    kSlotBounce,
    kSlotGravity,
    kSlotMargin,
    kSlotInertia,
    kSlotMagnetic,
    kSlotScrollBar,
    kSlotBarX,
    kSlotBarY,
    kSlotSwallow,
};
// Edges that land exactly on a slot boundary belong to the slot before
// (after) it despite float rounding.
constexpr float kSlotEpsilon = 1e-4f;
// How far a cell may sit from its row's exact place and still count as holding that row.
constexpr float kCellPositionTolerance = 0.1f;

UIManager* ui() { return SingletonT<UIManager>::getInstance(); }
}  // namespace

UIListView::UIListView(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIListView::~UIListView() = default;

void UIListView::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    initPlacementFromBlock();
    // Read here but applied at the very end, since setAnchorType also centres the inner list,
    // which does not exist yet.
    const auto anchor = static_cast<UIAnchorType>(readIntSlot(record, kSlotAnchor));
    initActionsFromSlots(record, kSlotEnter, kSlotOut);

    _list = CustomListView::create();
    if (_list) {
        _list->setClippingEnabled(true);
        _list->setCascadeColorEnabled(true);
        _list->setCascadeOpacityEnabled(true);
        _list->setMagneticAllowedOutOfBoundary(false);
        const int32_t direction = readIntSlot(record, kSlotDirection);
        _list->setDirection(direction == 2 ? ScrollView::Direction::HORIZONTAL
                                           : ScrollView::Direction::VERTICAL);
        _list->setBounceEnabled(readIntSlot(record, kSlotBounce) == 1);
        const int32_t gravity = readIntSlot(record, kSlotGravity);
        // A number outside the enum is ignored, so the list keeps its default gravity; the
        // magnetic type below is treated the same way.
        if (gravity >= 0 && gravity <= static_cast<int32_t>(ListView::Gravity::CENTER_VERTICAL))
            _list->setGravity(static_cast<ListView::Gravity>(gravity));
        _list->setItemsMargin(readFloatSlot(record, kSlotMargin));
        _list->setInertiaScrollEnabled(readIntSlot(record, kSlotInertia) == 1);
        const int32_t magnetic = readIntSlot(record, kSlotMagnetic);
        if (magnetic >= 0 && magnetic <= static_cast<int32_t>(ListView::MagneticType::BOTTOM))
            _list->setMagneticType(static_cast<ListView::MagneticType>(magnetic));
        const bool bar = readIntSlot(record, kSlotScrollBar) != 0;
        _list->setScrollBarEnabled(readIntSlot(record, kSlotScrollBar) == 1);
        _list->setTouchEnabled(true);
        if (bListViewDefaultNotSwallowTouch) _list->setSwallowTouches(false);
        _list->setContentSize(getContentSize());
        if (bar)
            _list->setScrollBarPositionFromCorner(Vec2(static_cast<float>(readIntSlot(record, kSlotBarX)),
                                                       static_cast<float>(readIntSlot(record, kSlotBarY))));
        // Comes after the global default so that a record with this slot has the last word.
        if (hasSlot(record, kSlotSwallow)) _list->setSwallowTouches(readIntSlot(record, kSlotSwallow) == 1);
        // The qualified call goes straight to the node class, so no addChild override runs for the
        // inner list.
        engine::Node::addChild(_list);
    } else {
        ENGINE_LOGE("UIListView", "list view %s/%s: the inner list could not be created", formName.c_str(),
                    elementName.c_str());
    }

    _ticker = engine::Node::create();
    engine::Node::addChild(_ticker, kTickerZOrder);
    // The callbacks below capture a bare this pointer and may be called after the widget is gone.
    // Each must test this token before touching any member.
    std::weak_ptr<void> alive = lifeToken();
    _ticker->schedule(
        [this, alive](float dt) {
            if (!alive.expired()) update(dt);
        },
        kTickerKey);

    ui()->registerUIRefreshFunctionWithName(UIListViewPauseScrollEventSTR, this, [this, alive] {
        if (!alive.expired() && _list) _list->setTouchEnabled(false);
    });
    ui()->registerUIRefreshFunctionWithName(UIListViewResumeScrollEventSTR, this, [this, alive] {
        if (!alive.expired() && _list) _list->setTouchEnabled(true);
    });
    // A pause event sent before this list registered has not reached it, so a list built during a
    // running lesson starts with touch off and waits for the resume event.
    if (listViewTeachIndex() >= 0 && _list) _list->setTouchEnabled(false);

    setAnchorType(anchor);
}

void UIListView::onExit() {
    if (_ticker) _ticker->unschedule(kTickerKey);
    UIBase::onExit();
}

// For a 400 by 300 widget the list goes to (-200, -150). It has to run again after each size
// change, as setAnchorType and alignWith do.
void UIListView::centreInnerList() {
    if (!_list) return;
    const Size& size = getContentSize();
    _list->setPosition(Vec2(-size.width / 2, -size.height / 2));
}

void UIListView::setAnchorType(UIAnchorType type) {
    UIBase::setAnchorType(type);
    setContentSize(getBlockRect().size);
    centreInnerList();
}

void UIListView::alignWith(bool vertical, UIBase* first, UIBase* second) {
    UIBase::alignWith(vertical, first, second);
    if (_list) _list->setContentSize(getContentSize());
    centreInnerList();
}

// --- items -------------------------------------------------------------------

UIListView::ItemCell* UIListView::makeCell(const Size& size, bool swallow) {
    ItemCell* cell = engine::ui::Layout::create();
    cell->setCascadeColorEnabled(true);
    cell->setCascadeOpacityEnabled(true);
    cell->setTouchEnabled(true);
    cell->setSwallowTouches(swallow);
    // Makes the cell's position its lower left corner, the point that the row positions of the
    // pool are computed for.
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setContentSize(size);
    return cell;
}

// Moves a node out of its present parent into the cell. A widget is then put at the cell point
// matching its anchor type, or at the centre when byAnchor is false; other nodes keep their own
// position. In a 100 by 40 cell a top right widget goes to (100, 40).
void UIListView::placeInCell(engine::Node* item, ItemCell* cell, bool byAnchor) {
    // Leaving the old parent may drop the last reference, so this one keeps the item alive until
    // the cell holds it.
    const engine::RefPtr<engine::Node> keep(item);
    if (item->getParent()) {
        // Moved without cleanup, and (for a widget of this list) kept in the
        // elements: the qualified call skips UIBase's element bookkeeping.
        if (item->getParent() == this)
            engine::Node::removeChild(item, false);
        else
            item->getParent()->removeChild(item, false);
    }
    cell->addChild(item);
    auto* widget = dynamic_cast<UIBase*>(item);
    if (!widget) return;
    const float w = cell->getContentSize().width, h = cell->getContentSize().height;
    Vec2 p = item->getPosition();
    if (!byAnchor) {
        p = Vec2(w / 2, h / 2);
    } else {
        switch (widget->getAnchorType()) {
            case kAnchorCenter:
                p = Vec2(w / 2, h / 2);
                break;
            case kAnchorTopLeft:
                p = Vec2(0, h);
                break;
            case kAnchorBottomLeft:
                p = Vec2(0, 0);
                break;
            case kAnchorTopRight:
                p = Vec2(w, h);
                break;
            case kAnchorBottomRight:
                p = Vec2(w, 0);
                break;
            case kAnchorTopCenter:
                p = Vec2(w / 2, h);
                break;
            case kAnchorBottomCenter:
                p = Vec2(w / 2, 0);
                break;
            case kAnchorLeftCenter:
                p = Vec2(0, h / 2);
                break;
            case kAnchorRightCenter:
                p = Vec2(w, h / 2);
                break;
            default:
                break;
        }
    }
    item->setPosition(p);
    // The rest position has to follow, or a later return to it would use coordinates of the old
    // parent.
    widget->setSavedPosition(p);
}

void UIListView::pushBackCustomItem(engine::Node* item) {
    if (!_list || !item) return;
    // The cell takes the item's size as it is now; a later change of the item does not resize the
    // cell.
    ItemCell* cell = makeCell(item->getContentSize(), !bListViewDefaultNotSwallowTouch);
    placeInCell(item, cell, true);
    _list->pushBackCustomItem(cell);
    _cells.push_back(cell);
}

void UIListView::insertCustomItem(engine::Node* item, int32_t index) {
    if (!_list || !item) return;
    ItemCell* cell = makeCell(item->getContentSize(), !bListViewDefaultNotSwallowTouch);
    // Inserted widgets are centred in their cell, while pushed ones follow their anchor type.
    placeInCell(item, cell, false);
    _list->insertCustomItem(cell, index);
    // Keeps the cell record within bounds: with 3 cells, index 9 is stored at 3 and index -1 at 0.
    const size_t at = static_cast<size_t>(std::clamp<int32_t>(index, 0, static_cast<int32_t>(_cells.size())));
    _cells.insert(_cells.begin() + static_cast<std::ptrdiff_t>(at), cell);
}

void UIListView::onChildCreateComplete() {
    // Collected first because the loop below removes children while it works. Plain engine nodes
    // such as the ticker are not widgets and stay where they are.
    std::vector<UIBase*> members;
    for (engine::Node* child : getChildren())
        if (auto* widget = dynamic_cast<UIBase*>(child)) members.push_back(widget);
    // The items' z order becomes their order in the list; the stable sort leaves equal values in
    // child order.
    std::stable_sort(members.begin(), members.end(),
                     [](const UIBase* a, const UIBase* b) { return a->getUIZOrder() < b->getUIZOrder(); });
    for (UIBase* member : members) {
        const engine::RefPtr<UIBase> keep(member);
        removeChild(member, false);
        // Registers the member as an element again after its removal as a child, so it still
        // belongs to the form while living inside a cell.
        addElement(member);
        pushBackCustomItem(member);
    }
    if (_list) _list->doLayout();
}

void UIListView::onFormReadyLogic() {
    UIBase::onFormReadyLogic();
    if (!_list) return;
    // The list takes the widget's size before the anchor step, which centres it by that same size.
    _list->setContentSize(getContentSize());
    setAnchorType(getAnchorType());
    _list->doLayout();
    if (!_poolMode) return;
    // The engine layout just done measures the container by its cells, not by the data rows, so
    // the pool's length and start position are set again. With a view of 300 and a length of 500,
    // the vertical top is at y = -200.
    resizeContainer(std::max(contentLength(), viewLength()));
    if (isVertical())
        _list->setInnerContainerPosition(Vec2(0, _list->getContentSize().height - getLengthOfListview()));
    else
        _list->setInnerContainerPosition(Vec2::ZERO);
}

// --- pool mode ----------------------------------------------------------------

void UIListView::removeAllPoolItems() {
    // Form items go with their cells: they leave the elements first.
    for (ItemCell* cell : _cells)
        for (engine::Node* child : cell->getChildren()) eraseElement(child);
    // The items are children of these cells, so every list and map below would keep pointers to
    // removed nodes. They have to be emptied together with it.
    _list->removeAllItems();
    _cells.clear();
    _shownCells.clear();
    _freeCells.clear();
    _spareCells.clear();
    _cellIndex.clear();
    _indexItems.clear();
}

// Starts over whichever mode is chosen: old items, cells and rows are dropped first, even when the
// pool is being switched off. The counters and item size must be reset before any cell is made,
// because the first item sets the size for all. Cells start hidden and the next update fills them.
void UIListView::setUseItemPoolMode(bool enable, bool startWithoutCells, int32_t prototypeCount,
                                    int32_t dataCount, ItemCreateFunc create, ItemRefreshFunc refresh,
                                    int32_t spareCount) {
    if (!_list) return;
    removeAllPoolItems();
    _poolMode = enable;
    _startWithoutCells = startWithoutCells;
    _prototypeCount = 0;
    _dataCount = std::max(0, dataCount);
    _itemCreate = std::move(create);
    _itemRefresh = std::move(refresh);
    _itemSize = Size::ZERO;
    _layoutDirty = false;
    _pendingTopShare = -1;
    _list->listMagneticEnabled = !enable;
    if (enable && !_itemCreate && prototypeCount > 0)
        ENGINE_LOGE("UIListView", "list view %s/%s: pool mode without an item creator makes no cells",
                    getFormName().c_str(), getElementName().c_str());
    for (int32_t i = 0; i < prototypeCount; ++i) makePoolCell();
    // Has to follow the loop above: without a first item the size is still zero and no spare cells
    // are added.
    preAddLayoutItemsCount(spareCount);
    _list->doLayout();
    // Must come after the engine layout, which knows only the cells. Ten cells serving 200 rows
    // still need a container as long as 200 rows.
    resizeContainer(std::max(contentLength(), viewLength()));
    if (isVertical())
        _list->setInnerContainerPosition(Vec2(0, _list->getContentSize().height - getLengthOfListview()));
    else
        _list->setInnerContainerPosition(Vec2::ZERO);
}

// Adds one usable cell, taking an empty spare before creating a new one. When the creator gives no
// item, the cell count stays as it was, and update reads that as a failed attempt.
void UIListView::makePoolCell() {
    if (!_itemCreate) return;
    engine::Node* item = _itemCreate();
    if (!item) return;
    const engine::RefPtr<engine::Node> keep(item);
    // The first item's size counts for the whole pool; later items are given cells of that size
    // whatever their own is.
    if (_prototypeCount == 0) _itemSize = item->getContentSize();
    ItemCell* cell = nullptr;
    if (!_spareCells.empty()) {
        cell = _spareCells.back();
        _spareCells.pop_back();
    } else {
        cell = makeCell(_itemSize, false);
        _list->pushBackCustomItem(cell);
        _cells.push_back(cell);
    }
    placeInCell(item, cell, true);
    cell->setVisible(false);
    _freeCells.push_back(cell);
    ++_prototypeCount;
}

// Spare cells are empty and hidden, and already part of the engine list. makePoolCell later puts
// an item into one without adding another cell.
void UIListView::preAddLayoutItemsCount(int32_t count) {
    if (!_list || _itemSize.width == 0 || _itemSize.height == 0) return;
    for (int32_t i = 0; i < count; ++i) {
        ItemCell* cell = makeCell(_itemSize, false);
        cell->setVisible(false);
        _list->pushBackCustomItem(cell);
        _cells.push_back(cell);
        _spareCells.push_back(cell);
    }
    settleEngineLayout();
}

void UIListView::settleEngineLayout() {
    // The engine lays its new items out now, so no later lazy layout
    // undoes the pool's sizes and places; the container keeps both.
    const Vec2 position = _list->getInnerContainerPosition();
    const float length = getLengthOfListview();
    _list->doLayout();
    resizeContainer(length);
    _list->setInnerContainerPosition(position);
}

// One tick finds the rows in view, adds at most one missing cell, corrects the container length
// and then matches cells to rows. A tick that changed the cells or the length only releases all
// cells, and a later tick fills them. With 3 cells and 6 rows in view, three ticks make cells and
// the fourth shows the rows.
void UIListView::update(float) {
    // A pool started without cells is let through with a count of 0, so that its first cell is
    // made here on demand.
    if (!_list || !_poolMode || !_itemCreate || (_prototypeCount < 1 && !_startWithoutCells)) return;
    const engine::RefPtr<UIListView> keep(this);  // a refresh may close the form
    std::set<int32_t> needed;
    // The range call returns 0 to 0 for an empty list as well, so without this test a row 0 would
    // be asked for.
    if (_dataCount >= 1) {
        const auto range = getCurMinAndMaxIndex();
        for (int32_t i = range.first; i <= range.second; ++i) needed.insert(i);
    }
    if (needed.size() > static_cast<size_t>(_prototypeCount)) {
        // A creator that gives no item makes no cell: the view shows what
        // the cells it has can hold instead of blanking every frame.
        const int32_t before = _prototypeCount;
        makePoolCell();
        if (_prototypeCount != before) {
            settleEngineLayout();
            _layoutDirty = true;
        }
    }
    const float length = std::max(contentLength(), viewLength());
    if (std::fabs(getLengthOfListview() - length) > kSlotEpsilon) {
        const Vec2 position = _list->getInnerContainerPosition();
        resizeContainer(length);
        // Restores the scrolled share after a change of the data count. With a share of 0.5, a new
        // length of 800 and a view of 300, the travel is 500 and the container goes to y = -250.
        // Any other length change keeps the old position.
        if (_pendingTopShare >= 0) {
            const float travel = length - viewLength();
            const float fromTop = _pendingTopShare * travel;
            if (isVertical())
                _list->setInnerContainerPosition(Vec2(position.x, fromTop - travel));
            else
                _list->setInnerContainerPosition(Vec2(-fromTop, position.y));
        } else {
            _list->setInnerContainerPosition(position);
        }
        _layoutDirty = true;
    }
    // Cleared even when the length did not change, so an old share cannot move the list on some
    // later resize.
    _pendingTopShare = -1;
    if (_layoutDirty) {
        _layoutDirty = false;
        forceRefreshInPoolMode();
        return;
    }
    std::vector<ItemCell*> kept;
    for (ItemCell* cell : _shownCells) {
        const int32_t at = getItemIndexByContainerPos(cell->getPosition());
        const int32_t recorded = getCellIndex(cell);
        // A cell stays only if it still sits at the place of its recorded row and that row is in
        // view. Removing the row from the set keeps a second cell from taking it. Kept cells are
        // not refreshed, so changed data in a visible row needs forceRefreshInPoolMode.
        if (at >= 0 && at == recorded && needed.count(at)) {
            needed.erase(at);
            kept.push_back(cell);
            continue;
        }
        cell->setVisible(false);
        _cellIndex.erase(cell);
        auto it = _indexItems.find(recorded);
        // The entry is dropped only if it still names this cell's own item, so an entry that
        // belongs to another cell survives.
        if (it != _indexItems.end() && !cell->getChildren().empty() &&
            it->second == cell->getChildren().front())
            _indexItems.erase(it);
        _freeCells.push_back(cell);
    }
    _shownCells = kept;
    // Rows are served from the highest index down and the loop stops when the free cells run out.
    for (auto it = needed.rbegin(); it != needed.rend() && !_freeCells.empty(); ++it) {
        ItemCell* cell = _freeCells.back();
        _freeCells.pop_back();
        const int32_t index = *it;
        // The cell's bookkeeping is complete before the refresh function runs, so that function
        // can already ask for this cell's index.
        _cellIndex[cell] = index;
        _shownCells.push_back(cell);
        const float p = getItemContainerPosXorYByIndex(index);
        if (isVertical())
            cell->setPositionY(p);
        else
            cell->setPositionX(p);
        cell->setVisible(true);
        if (_itemRefresh && !cell->getChildren().empty()) {
            engine::Node* item = cell->getChildren().front();
            _indexItems[index] = item;
            // Called through a copy, because the refresh function may set up the pool anew and so
            // replace the stored one while it is running.
            const ItemRefreshFunc refresh = _itemRefresh;
            refresh(item, index);
        }
    }
}

// Only hides and releases the cells. The next update hands them out again and calls the refresh
// function for each row in view.
void UIListView::forceRefreshInPoolMode() {
    if (!_poolMode) return;
    for (ItemCell* cell : _shownCells) {
        cell->setVisible(false);
        _freeCells.push_back(cell);
    }
    _shownCells.clear();
    _cellIndex.clear();
    _indexItems.clear();
}

void UIListView::setItemPoolAllShowCount(int32_t count) {
    if (_list) {
        // The share scrolled from the top (the left), 0 when nothing scrolls.
        const float travel = getLengthOfListview() - viewLength();
        const Vec2 c = _list->getInnerContainerPosition();
        const float fromTop = isVertical() ? c.y + travel : -c.x;
        _pendingTopShare = travel > 0 ? std::clamp(fromTop / travel, 0.0f, 1.0f) : 0.0f;
    }
    _dataCount = std::max(0, count);
}

void UIListView::clearDataInPoolMode() {
    if (!_poolMode) return;
    _shownCells.clear();
    _cellIndex.clear();
    _indexItems.clear();
    _freeCells.clear();
}

int32_t UIListView::getCellIndex(const ItemCell* cell) const {
    // A cell that holds no row gives -1, which update can never mistake for a valid index.
    auto it = _cellIndex.find(cell);
    return it == _cellIndex.end() ? -1 : it->second;
}

// --- geometry -------------------------------------------------------------------

bool UIListView::isVertical() const {
    // Without a list, and for every direction other than horizontal, the vertical axis is used.
    return !_list || _list->getDirection() != ScrollView::Direction::HORIZONTAL;
}

float UIListView::slotLength() const {
    const float margin = _list ? _list->getItemsMargin() : 0.0f;
    return (isVertical() ? _itemSize.height : _itemSize.width) + margin;
}

float UIListView::contentLength() const {
    if (_dataCount < 1) return 0;
    const float margin = _list ? _list->getItemsMargin() : 0.0f;
    // There is no margin after the last row: 5 rows of 90 with a margin of 10 make 5 * 100 - 10 =
    // 490.
    return static_cast<float>(_dataCount) * slotLength() - margin;
}

float UIListView::viewLength() const {
    if (!_list) return 0;
    return isVertical() ? _list->getContentSize().height : _list->getContentSize().width;
}

// The side across the scroll direction stays equal to the view, so there is nothing to scroll that
// way. The caller has to make sure the list exists.
void UIListView::resizeContainer(float length) {
    const Size& view = _list->getContentSize();
    _list->setInnerContainerSize(isVertical() ? Size(view.width, length) : Size(length, view.height));
}

float UIListView::getLengthOfListview() const {
    if (!_list) return 0;
    const Size& size = _list->getInnerContainerSize();
    switch (_list->getDirection()) {
        case ScrollView::Direction::VERTICAL:
            return size.height;
        case ScrollView::Direction::HORIZONTAL:
            return size.width;
        default:
            return 0;
    }
}

// Rows count down from the far end of the container: with a slot of 100 and a length of 500, row 0
// is at 400 and row 4 at 0. A change of length therefore moves every row, which is why update then
// places all cells again.
float UIListView::getItemContainerPosXorYByIndex(int32_t index) const {
    return getLengthOfListview() - static_cast<float>(index + 1) * slotLength();
}

// The inverse of getItemContainerPosXorYByIndex: it rounds to the nearest row, then accepts it
// only within the tolerance. With a slot of 100 and a length of 500, 300.05 gives row 1, while 310
// is too far off and gives -1.
int32_t UIListView::getItemIndexByContainerPos(const Vec2& position) const {
    if (!_list || _dataCount < 1) return -1;
    const float v = isVertical() ? position.y : position.x;
    const float slot = slotLength();
    int32_t i = 0;
    if (slot > 0) i = static_cast<int32_t>(std::lround((getLengthOfListview() - v) / slot)) - 1;
    if (i < 0 || i >= _dataCount) return -1;
    return std::fabs(getItemContainerPosXorYByIndex(i) - v) <= kCellPositionTolerance ? i : -1;
}

// The two edges of the view are measured from the start of the rows, d the near one and e the far
// one. With a slot of 100, a length of 1000, a view of 300 and y = -650, e is 350 and d is 50, so
// rows 0 to 3 are in view. At y = -700 the far edge is exactly 300, and the epsilon keeps row 3
// out.
std::pair<int32_t, int32_t> UIListView::getCurMinAndMaxIndex() const {
    const float slot = slotLength();
    if (!_list || _dataCount < 1 || slot <= 0) return {0, 0};
    const Vec2 c = _list->getInnerContainerPosition();
    const float e = (isVertical() ? c.y : c.x) + getLengthOfListview();
    const float d = e - viewLength();
    const int32_t last = _dataCount - 1;
    const int32_t first = std::clamp(static_cast<int32_t>(std::floor(d / slot + kSlotEpsilon)), 0, last);
    int32_t end = 0;
    if (e > 0) end = std::clamp(static_cast<int32_t>(std::ceil(e / slot - kSlotEpsilon)) - 1, 0, last);
    return {first, std::max(first, end)};
}

// --- jumps and scrolls -----------------------------------------------------------

void UIListView::jumpToItem(int32_t index, const Vec2& anchor, const Vec2& itemAnchor) {
    if (!_list) return;
    if (!_poolMode) {
        _list->jumpToItem(index, anchor, itemAnchor);
        return;
    }
    if (_dataCount < 1) return;
    // In pool mode the cells are not the rows, so the jump goes by share of the data count and
    // ignores both anchors. Of 10 rows, index 4 jumps to 50 percent and index 9 to 100.
    jumpToPercent(static_cast<float>(index + 1) * 100.0f / static_cast<float>(_dataCount));
}

void UIListView::jumpToPercent(float percent) {
    if (!_list) return;
    if (_list->getDirection() == ScrollView::Direction::VERTICAL) _list->jumpToPercentVertical(percent);
    if (_list->getDirection() == ScrollView::Direction::HORIZONTAL) _list->jumpToPercentHorizontal(percent);
}

void UIListView::scrollToPercent(float percent, float seconds, bool attenuated) {
    if (!_list) return;
    if (_list->getDirection() == ScrollView::Direction::VERTICAL)
        _list->scrollToPercentVertical(percent, seconds, attenuated);
    if (_list->getDirection() == ScrollView::Direction::HORIZONTAL)
        _list->scrollToPercentHorizontal(percent, seconds, attenuated);
}

void UIListView::scrollToItem(int32_t index, float seconds, const Vec2& anchor, const Vec2& itemAnchor) {
    if (!_list) return;
    if (!_poolMode) {
        _list->scrollToItem(index, anchor, itemAnchor, seconds);
        return;
    }
    const Size& view = _list->getContentSize();
    const float p = getItemContainerPosXorYByIndex(index);
    const Vec2 c = _list->getInnerContainerPosition();
    switch (_list->getDirection()) {
        case ScrollView::Direction::VERTICAL:
            // The scroll call takes a movement, not a target, hence the subtraction of the present
            // position. With both anchors at 0.5, a view of 300, an item of 100 at 400 and the
            // container at -700, the movement is 150 - 450 + 700 = 400, which centres the row.
            _list->startAutoScroll(
                Vec2(view.width * anchor.x - _itemSize.width * itemAnchor.x - c.x,
                     view.height * anchor.y - (p + _itemSize.height * (1 - itemAnchor.y)) - c.y),
                seconds, true);
            break;
        case ScrollView::Direction::HORIZONTAL:
            _list->startAutoScroll(
                Vec2(view.width * anchor.x - (p + _itemSize.width * (1 - itemAnchor.x)) - c.x,
                     view.height * anchor.y - _itemSize.height * itemAnchor.y - c.y),
                seconds, true);
            break;
        default: {
            // A single row would divide by zero, so it scrolls to 0. Index 2 of 5 rows gives 50
            // percent.
            const float percent =
                _dataCount > 1 ? static_cast<float>(index) * 100.0f / static_cast<float>(_dataCount - 1)
                               : 0.0f;
            _list->scrollToPercentVertical(percent, seconds, true);
        }
    }
}

float UIListView::getCurrentScrollPercent() const {
    if (!_list) return 0;
    const Vec2 c = _list->getInnerContainerPosition();
    float p = 0;
    switch (_list->getDirection()) {
        case ScrollView::Direction::VERTICAL:
            p = c.y;
            break;
        case ScrollView::Direction::HORIZONTAL:
            p = c.x;
            break;
        default:
            return 0;
    }
    const float travel = getLengthOfListview() - viewLength();
    // Content no longer than the view cannot scroll and reports 0; this also guards the division
    // below.
    if (travel <= 0) return 0;
    // A vertical container runs from -travel at the top to 0 at the bottom: with a travel of 500,
    // y = -125 gives 75. The clamp absorbs a bounce beyond either end.
    return std::clamp((travel + p) * 100.0f / travel, 0.0f, 100.0f);
}

void UIListView::jumpToBottom() {
    if (_list) _list->jumpToBottom();
}
void UIListView::jumpToTop() {
    if (_list) _list->jumpToTop();
}
void UIListView::jumpToLeft() {
    if (_list) _list->jumpToLeft();
}
void UIListView::jumpToRight() {
    if (_list) _list->jumpToRight();
}

engine::ui::Layout* UIListView::getInnerContainer() const {
    // Null when the inner list could not be created, so callers have to check the result.
    return _list ? _list->getInnerContainer() : nullptr;
}

void UIListView::forceDoLayout() {
    // In pool mode, if this changes the container's length, the next update sets it back to the
    // rows' length and places the cells again.
    if (_list) _list->doLayout();
}

void UIListView::addEventListener(ScrollView::EventCallback callback) {
    if (_list) _list->addEventListener(std::move(callback));
}

}  // namespace kx
