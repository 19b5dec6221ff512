#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/widgets/CustomListView.h"

namespace engine::ui {
class Layout;
}

namespace kx {

// The tutorial running now (the tutorial manager's teach index; -1 while
// none runs). A list built while one runs starts with its touches off.
int32_t listViewTeachIndex();

// Control type 8: a clipped strip scrolling in one direction over the
// engine list (a CustomListView, its child at (-w/2, -h/2): the widget's
// position is always the strip's centre, whatever its anchor type). Items
// are wrapped in cells (engine layouts of the item's size). Three sources:
// the designer's controls inside the block (they become items in ascending
// z order, kept in the list's elements so their enter actions run with the
// list's, and moved without cleanup: their schedules and running actions
// survive), items game code adds, and item-pool mode.
//
// Slots: 0 anchor type, 1 enter action, 2 out action, 3 direction (1
// vertical, 2 horizontal), 4 bounce, 5 gravity (the engine list's numbers),
// 6 margin (float), 7 inertia, 8 magnetic type (0 none, 1 centre, 2 both
// ends, 3 left, 4 right, 5 top, 6 bottom), 9 scroll bar, 10-11 the bar's
// distance from the corner (read only with a bar), 12 optional: the inner
// list swallows touches when 1.
//
// Item-pool mode shows N data indexes with a few recycled cells. With s the
// item size along the direction (that of the first item made), m the
// margin and L the container's length, index i's slot runs from i x (s + m)
// to (i + 1) x (s + m) from the container's leading end (the top; for a
// horizontal list the right end, though it starts scrolled to the left:
// only vertical pool lists are used). Every frame the indexes in view get a
// cell: at most one new cell a frame (that frame shows nothing, the next
// fills every visible index), otherwise free cells are reused and
// refresh(item, index) runs once per index entering view; cells keeping
// their index are not refreshed. The refresh runs from a ticker child, which
// stops for good when the list leaves the stage.
//
// Touch: the UI manager's pause event turns the inner list's touch off until
// its resume event; a list built while a tutorial step runs starts with it
// off. A form item's cell swallows touches unless
// bListViewDefaultNotSwallowTouch is set; pool cells never do.
//
// Pool mode drops every item the list held (the form's items leave its
// elements with them).
class UIListView : public CreateSimpleT<UIListView, UIBase> {
public:
    using ItemCreateFunc = std::function<engine::Node*()>;
    using ItemRefreshFunc = std::function<void(engine::Node* item, int32_t index)>;
    using ItemCell = engine::ui::Layout;

    static constexpr const char* UIListViewPauseScrollEventSTR = "_UIListViewPauseScrollEvent_";
    static constexpr const char* UIListViewResumeScrollEventSTR = "_UIListViewResumeScrollEvent_";
    static constexpr const char* kTickerKey = " ";
    static constexpr int kTickerZOrder = 10;
    // Cells of form items do not swallow touches while set (nothing sets it).
    static bool bListViewDefaultNotSwallowTouch;

    UIListView(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);
    ~UIListView() override;

    void onExit() override;
    // The pool's per-frame refresh (run by the ticker child).
    void update(float dt) override;
    void onFormReadyLogic() override;
    // Stores the type, sizes the widget from its rectangle and re-centres
    // the inner list.
    void setAnchorType(UIAnchorType type) override;
    void onChildCreateComplete() override;
    // The base's alignment, then the inner list re-centred in the new size.
    void alignWith(bool vertical, UIBase* first, UIBase* second) override;
    virtual void jumpToBottom();
    virtual void jumpToTop();
    virtual void jumpToLeft();
    virtual void jumpToRight();

    // --- items -----------------------------------------------------------
    // A widget is placed in its cell by its anchor type (a node stays where
    // it is) and remembers that as its rest position.
    void pushBackCustomItem(engine::Node* item);
    // A widget is centred in its cell.
    void insertCustomItem(engine::Node* item, int32_t index);

    // --- item-pool mode ----------------------------------------------------
    void setUseItemPoolMode(bool enable, bool startWithoutCells, int32_t prototypeCount, int32_t dataCount,
                            ItemCreateFunc create, ItemRefreshFunc refresh, int32_t spareCount = 0);
    // A new N. The scrolled share measured from the top (the left) is kept:
    // a list at its top stays at its top when it grows or shrinks, one
    // scrolled to its end stays at its end; the container is resized on the
    // next frame.
    void setItemPoolAllShowCount(int32_t count);
    // Hides every shown cell, so the next frame fills every visible index.
    void forceRefreshInPoolMode();
    void clearDataInPoolMode();
    // Makes `count` empty hidden cells of the item size ahead of time
    // (nothing while the item size is unknown or 0).
    void preAddLayoutItemsCount(int32_t count);

    // --- pool geometry -----------------------------------------------------
    // The inner container's length along the direction (0 for other directions).
    float getLengthOfListview() const;
    // The container coordinate of index i's cell along the direction: its
    // bottom edge (vertical) or left edge (horizontal), L - (i + 1) x (s + m).
    float getItemContainerPosXorYByIndex(int32_t index) const;
    // The first index whose cell lies within 0.1 of the point along the
    // direction; -1 when none does.
    int32_t getItemIndexByContainerPos(const engine::Vec2& position) const;
    // The first and last index in view: the slots holding the view's leading
    // and trailing edges, clamped into 0 .. N - 1. A view shorter than one
    // slot shows the one or two slots under it; items with no length show
    // index 0 only. (0, 0) without items.
    std::pair<int32_t, int32_t> getCurMinAndMaxIndex() const;

    // --- jumps and scrolls -----------------------------------------------------
    // Pool mode: to (index + 1) x 100 / N percent (nothing for N = 0).
    void jumpToItem(int32_t index, const engine::Vec2& anchor, const engine::Vec2& itemAnchor);
    void jumpToPercent(float percent);
    void scrollToPercent(float percent, float seconds, bool attenuated);
    // In pool mode the item anchor's y counts from the item's top (0 its top
    // edge, 1 its bottom edge), the view anchor's from the view's bottom.
    void scrollToItem(int32_t index, float seconds, const engine::Vec2& anchor,
                      const engine::Vec2& itemAnchor);
    // 0 at the start (vertical: the top), 100 at the end; 0 when the content
    // is no longer than the view and for other directions.
    float getCurrentScrollPercent() const;

    engine::ui::Layout* getInnerContainer() const;
    CustomListView* getCustomListView() const { return _list; }
    void forceDoLayout();
    void addEventListener(engine::ui::ScrollView::EventCallback callback);
    int32_t getItemTypeByPosIndex(int32_t) const { return -1; }
    bool isLoadingAllItemComplete() const { return true; }

    // --- state for callers and tests -------------------------------------------------
    bool isItemPoolMode() const { return _poolMode; }
    int32_t getPrototypeCount() const { return _prototypeCount; }
    int32_t getDataCount() const { return _dataCount; }
    const engine::Size& getPoolItemSize() const { return _itemSize; }
    const std::vector<ItemCell*>& getCells() const { return _cells; }
    const std::vector<ItemCell*>& getShownCells() const { return _shownCells; }
    const std::vector<ItemCell*>& getFreeCells() const { return _freeCells; }
    // The item node showing each data index.
    const std::map<int32_t, engine::Node*>& getIndexItems() const { return _indexItems; }
    // -1 for a cell that shows no index.
    int32_t getCellIndex(const ItemCell* cell) const;

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    ItemCell* makeCell(const engine::Size& size, bool swallow);
    void placeInCell(engine::Node* item, ItemCell* cell, bool byAnchor);
    void makePoolCell();
    bool isVertical() const;
    float slotLength() const;
    float contentLength() const;
    float viewLength() const;
    // Sizes the container to max(content, view) along the direction.
    void resizeContainer(float length);
    void removeAllPoolItems();
    void settleEngineLayout();
    void centreInnerList();

    CustomListView* _list = nullptr;  // a child; null only when its creation failed
    engine::Node* _ticker = nullptr;  // a child running update()
    std::vector<ItemCell*> _cells;    // every cell made, in list order (children of the list)
    bool _poolMode = false;
    bool _startWithoutCells = false;
    int32_t _prototypeCount = 0;
    int32_t _dataCount = 0;
    engine::Size _itemSize;
    std::vector<ItemCell*> _shownCells;
    std::map<const ItemCell*, int32_t> _cellIndex;
    std::vector<ItemCell*> _freeCells;  // hidden, taken from the back
    ItemCreateFunc _itemCreate;
    ItemRefreshFunc _itemRefresh;
    std::map<int32_t, engine::Node*> _indexItems;
    bool _layoutDirty = false;
    std::vector<ItemCell*> _spareCells;
    float _pendingTopShare = -1;  // the share to restore at the next resize; -1 none
};

}  // namespace kx
