// The pages of the dynamic tab bar: the page list and its items, the tab
// and item maps, the page brought into view by a switch, the tab selected by
// a page that comes to rest, the highlight that follows a drag, locked tabs
// taken out of the list and put back, and layer mode.
#include "qorCore/widgets/UIDynamicCheckBoxGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/CustomListView.h"

namespace kx {

namespace {

constexpr float kPageScrollSeconds = 0.2f;
const engine::Vec2 kCentre(0.5f, 0.5f);

constexpr const char* kTag = "UIDynamicCheckBoxGroup";

UIManager* ui() { return SingletonT<UIManager>::getInstance(); }

// The forms whose groups are building a page right now: a page naming one
// of them (itself or a form that leads back to it) would build pages
// without end.
std::vector<std::string>& formsBuildingPages() {
    // A function-local static, so every group in the program shares one stack and a group nested
    // in another's page sees the forms above it.
    static std::vector<std::string> forms;
    return forms;
}

// Refuses a page whose form is this group's own or is already on the stack. Example: form A names
// page B and B's group names page A. A is pushed while B is being built, so the inner request for
// A finds it and returns null. Callers must accept null, and they store the result in a RefPtr in
// _pages, which keeps the page alive.
UIBase* createPage(const std::string& ownForm, const std::string& name) {
    std::vector<std::string>& building = formsBuildingPages();
    if (name == ownForm || std::find(building.begin(), building.end(), name) != building.end()) {
        ENGINE_LOGW(kTag, "page \"%s\" leads back to its own form; not built", name.c_str());
        return nullptr;
    }
    // The push and pop must enclose just the creation call, because groups inside the new form run
    // their own createPage during it. The early return above comes before the push, so the stack
    // stays balanced.
    building.push_back(ownForm);
    UIBase* page = ui()->createFormByName(name, false);
    building.pop_back();
    return page;
}

}  // namespace

void UIDynamicCheckBoxGroup::setControlUnOpen(int32_t tab) {
    if (!_lockedTabs.insert(tab).second) return;
    _switchPending = true;
    // Layer mode has no items or maps to keep in step, so the pending switch is enough there.
    if (!_pageList) return;
    UIBase* page = getPage(tab);
    const int32_t item = page ? itemHolding(page) : -1;
    if (item >= 0) {
        // The retained page leaves its item first: the item may live on in
        // the release pool after the list drops it, and an unlock puts the
        // page into a new item.
        page->removeFromParentAndCleanup(false);
        _pageList->removeItem(item);
    }
    // Items behind the removed one have moved down by one, so both maps are rebuilt before
    // anything reads them.
    refreshFormLvMapInfo();
}

void UIDynamicCheckBoxGroup::removeControlUnOpen(int32_t tab) {
    if (!_lockedTabs.erase(tab)) return;
    _switchPending = true;
    if (!_pageList) return;
    UIBase* page = getPage(tab);
    if (page && itemHolding(page) < 0) {
        // Finds the nearest unlocked tab to the left, whose item the new one must follow. Example:
        // four tabs with tab 2 locked give _tabToItem 0, 1, -1, 2. Unlocking tab 2 stops at k = 1,
        // so the item goes in at 1 + 1 = 2 and tab 3's item moves to 3. With no unlocked tab on
        // the left, the item goes in at 0.
        int32_t k = tab - 1;
        while (k >= 0 && _lockedTabs.count(k)) --k;
        int32_t at = 0;
        if (k >= 0 && static_cast<size_t>(k) < _tabToItem.size()) at = std::max(0, _tabToItem[k] + 1);
        if (page->getParent()) page->removeFromParentAndCleanup(false);
        _pageList->insertCustomItem(makePageItem(tab), at);
    }
    refreshFormLvMapInfo();
}

// --- pages -------------------------------------------------------------------

UIBase* UIDynamicCheckBoxGroup::getPage(int32_t tab) const {
    // The range check lets callers pass -1, as showLayer does with _shownPage before a page has
    // been shown.
    return tab >= 0 && static_cast<size_t>(tab) < _pages.size() ? _pages[tab].get() : nullptr;
}

// Needs the page list and a created page for the tab, since neither is checked here. The page must
// have been taken out of its earlier item first, as removeControlUnOpen does.
engine::ui::Widget* UIDynamicCheckBoxGroup::makePageItem(int32_t tab) const {
    const GlobleConfig* config = SingletonT<GlobleConfig>::getInstance();
    const engine::Size& pageSize = config->fixedDesignSize;
    const float height = _pageList->getContentSize().height;
    engine::ui::Layout* item = engine::ui::Layout::create();
    item->setContentSize(engine::Size(static_cast<float>(designItemWidth), height));
    item->setCascadeColorEnabled(true);
    item->setCascadeOpacityEnabled(true);
    item->setTouchEnabled(true);
    item->setLocalZOrder(tab);
    UIBase* page = getPage(tab);
    page->setContentSize(pageSize);
    // Leaves equal margins on both sides of the page. Example: an item 1500 wide and 900 high with
    // a 1280 by 720 page puts it at (110, 90). A page larger than the item gets negative
    // coordinates and overhangs evenly.
    page->setPosition((designItemWidth - pageSize.width) / 2, (height - pageSize.height) / 2);
    item->addChild(page, 0, kPageTag);
    return item;
}

// Searches the list itself instead of _tabToItem, so the answer holds even while items have
// changed and the maps have not been rebuilt. Returns -1 for a page in no item, such as a locked
// tab's.
int32_t UIDynamicCheckBoxGroup::itemHolding(const UIBase* page) const {
    for (int32_t i = 0; i < _pageList->getItemCount(); ++i)
        if (_pageList->getItem(i)->getChildByTag(kPageTag) == page) return i;
    return -1;
}

void UIDynamicCheckBoxGroup::initScrollBase() {
    if (!bTouchScroll) return;
    const GlobleConfig* config = SingletonT<GlobleConfig>::getInstance();
    const engine::Size& design = config->designSize;
    const engine::Size& pageSize = config->fixedDesignSize;
    if (!_pageList) {
        _pageList = CustomListView::create();
        _pageList->setClippingEnabled(false);
        _pageList->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
        _pageList->setScrollBarEnabled(false);
        _pageList->setScrollDuration(0.001f);
        _pageList->setSwallowTouches(false);
        _pageList->setTouchEnabled(true);
        _pageList->setMagneticType(engine::ui::ListView::MagneticType::CENTER);
        _pageList->setContentSize(design);
        _pageList->setMagneticAllowedOutOfBoundary(true);
        _pageList->outOfBoundaryAllowance = 120;
        _pageList->setBounceEnabled(false);
        _pageList->magneticStepLimit = 1;
        _pageList->addEventListener(
            [this](engine::Ref*, engine::ui::ScrollView::EventType type) { onPageListEvent(type); });
        // A fling of speed v lasts v^(1/8) / 7 seconds.
        _pageList->setAttenuatingAutoScrollTimeFunc(
            [](float v) { return std::sqrt(std::sqrt(std::sqrt(v))) / 7.0f; });
        // Converting the world origin into the group's space places the list relative to the
        // screen, wherever the group sits. This uses the group's transform at the moment of
        // creation, so the group must be in position by then.
        _pageList->setPosition(
            convertToNodeSpace(engine::Vec2::ZERO) +
            engine::Vec2(-(design.width - pageSize.width), (design.height - pageSize.height) / 2));
        // The qualified call skips virtual dispatch, so an addChild override further down the
        // class chain does not run for the list.
        engine::Node::addChild(_pageList, _pageZOrder);
    }
    for (size_t i = 0; i < _pages.size(); ++i)
        if (!_pages[i]) _pages[i] = createPage(getFormName(), _pageNameByTab[static_cast<int32_t>(i)]);
    // Locked tabs' pages have been built too, but are held by _pages alone until
    // removeControlUnOpen gives them an item.
    for (size_t i = 0; i < _pages.size(); ++i)
        if (_pages[i] && !_lockedTabs.count(static_cast<int32_t>(i)))
            _pageList->pushBackCustomItem(makePageItem(static_cast<int32_t>(i)));
    refreshFormLvMapInfo();
}

// Must run after each change to the list's items. Example: locking tab 1 of four gives _tabToItem
// 0, -1, 1, 2, and items 0, 1 and 2 map to tabs 0, 2 and 3. If the selected tab has no item, the
// maps are still rebuilt but the list is not moved.
void UIDynamicCheckBoxGroup::refreshFormLvMapInfo() {
    if (!_pageList) return;
    _pageList->doLayout();
    _tabToItem.assign(_pages.size(), -1);
    // The vector grows but does not shrink, so its size is not the item count. Read it with
    // indexes taken from the current list.
    if (_itemToTab.size() < static_cast<size_t>(_pageList->getItemCount()))
        _itemToTab.resize(_pageList->getItemCount(), -1);
    for (int32_t item = 0; item < _pageList->getItemCount(); ++item) {
        engine::Node* child = _pageList->getItem(item)->getChildByTag(kPageTag);
        if (!child) continue;
        _itemToTab[item] = -1;
        for (size_t k = 0; k < _pages.size(); ++k)
            if (_pages[k].get() == child) {
                _itemToTab[item] = static_cast<int32_t>(k);
                _tabToItem[k] = item;
            }
    }
    if (_selectedTab < 0 || static_cast<size_t>(_selectedTab) >= _tabToItem.size()) return;
    if (_tabToItem[_selectedTab] < 0) return;
    _pageList->jumpToItem(_tabToItem[_selectedTab], kCentre, kCentre);
    _shownPage = _selectedTab;
}

void UIDynamicCheckBoxGroup::jumpToIndex(int32_t tab) {
    if (!_pageList || tab < 0 || static_cast<size_t>(tab) >= _tabToItem.size() || _tabToItem[tab] < 0) return;
    _pageList->jumpToItem(_tabToItem[tab], kCentre, kCentre);
    _shownPage = tab;
}

void UIDynamicCheckBoxGroup::setCurrentListViewIndex(int32_t item) {
    if (!_pageList) return;
    engine::ui::Widget* centred = _pageList->getClosestItemToPositionInCurrentView(kCentre, kCentre);
    // When a drag has already brought the page to rest, the switch that follows asks for the same
    // item, and this check avoids a second scroll.
    if (centred && _pageList->getIndex(centred) == item) return;
    _pageList->scrollToItem(item, kCentre, kCentre, kPageScrollSeconds);
}

void UIDynamicCheckBoxGroup::setCurrentLayerByIndex(int32_t tab, bool force) {
    if (tab == _shownPage && !force) return;
    if (!_pageList) {
        showLayer(tab, force);
        return;
    }
    if (tab < 0 || static_cast<size_t>(tab) >= _tabToItem.size()) return;
    const int32_t item = _tabToItem[tab];
    // A tab without an item leaves _shownPage as it was, so it keeps naming the page last brought
    // into view.
    if (item < 0) return;
    setCurrentListViewIndex(item);
    _shownPage = tab;
}

// The page is looked up by name, so tabs that name the same page share one index, and going
// between them ends at the k == _shownPage test. That test applies with force as well; here force
// just leaves out the layer enter action.
void UIDynamicCheckBoxGroup::showLayer(int32_t tab, bool force) {
    const auto name = _pageNameByTab.find(tab);
    if (name == _pageNameByTab.end()) return;
    const auto found = _pageIndexByName.find(name->second);
    if (found == _pageIndexByName.end()) return;
    const int32_t k = found->second;
    if (k < 0 || static_cast<size_t>(k) >= _pages.size() || k == _shownPage) return;
    // With page 2 shown, tab 0 counts as back and uses slots 0 and 1, while tab 3 uses slots 2 and
    // 3. The first page shown counts as forward, because _shownPage is still -1.
    const bool back = tab < _shownPage;
    const int32_t enterAction = _layerActions[back ? 0 : 2], outAction = _layerActions[back ? 1 : 3];
    CorvanActionDataManager* actions = SingletonT<CorvanActionDataManager>::getInstance();
    if (UIBase* shown = getPage(_shownPage)) {
        shown->setLocalZOrder(_pageZOrder + (_oldPageBehind ? -1000 : 1000));
        shown->runOutAction();
        if (outAction != -1) actions->runActionByNodeBy(shown, outAction, ActionWrapFunc(), -1);
    }
    // Set before the page is built, so a page that could not be created still counts as shown and
    // is tried again only after another page has been shown.
    _shownPage = k;
    for (size_t i = 0; i < _pages.size(); ++i) {
        UIBase* page = _pages[i].get();
        if (!page) continue;
        if (static_cast<int32_t>(i) == k)
            ui()->unRegisterSkipEnterActionElement(page->getFormName(), page->getElementName());
        else
            ui()->registerSkipEnterActionElement(page->getFormName(), page->getElementName());
    }
    UIBase* page = getPage(k);
    if (!page) {
        page = createPage(getFormName(), name->second);
        if (!page) return;
        _pages[k] = page;
        addElement(page);
        // A new page is laid out without knowing that the group has moved. If the group was saved
        // at (100, 50) and is now at (130, 50), the page shifts by (30, 0), and its saved position
        // takes the shift too.
        const engine::Vec2 moved = getPosition() - getSavedPosition();
        if (moved != engine::Vec2::ZERO) {
            page->setPosition(page->getPosition() + moved);
            page->setSavedPosition(page->getPosition());
        }
    }
    page->runEnterAction();
    if (enterAction != -1 && !force) actions->runActionByNodeBy(page, enterAction, ActionWrapFunc(), -1);
    // Undoes the shift of 1000 that the page was given when it last left.
    page->setLocalZOrder(_pageZOrder);
}

void UIDynamicCheckBoxGroup::onPageListEvent(engine::ui::ScrollView::EventType type) {
    if (type == engine::ui::ScrollView::EventType::CONTAINER_MOVED) {
        followDrag();
        return;
    }
    if (type != engine::ui::ScrollView::EventType::AUTOSCROLL_ENDED || _pageList->getItemCount() == 0) return;
    engine::ui::Widget* centred =
        _pageList->getClosestItemToPositionInCurrentView(kCentre, engine::Vec2(0.2f, 0.2f));
    const int32_t item = centred ? _pageList->getIndex(centred) : -1;
    if (item < 0 || static_cast<size_t>(item) >= _itemToTab.size()) return;
    const int32_t tab = _itemToTab[item];
    // A scroll started by a tab switch ends on the tab already selected and stops here, so a
    // switch does not set off another one.
    if (tab == -1 || tab == _selectedTab) return;
    _selectedTab = tab;
    _switchPending = true;
}

void UIDynamicCheckBoxGroup::followDrag() {
    if (!_highlight || _pageList->getItemCount() == 0) return;
    // A switch moves the highlight itself while it scrolls the list to the
    // page: placing it from the list too would let the move's steps and
    // these placements add up and leave it off its tab.
    if (_highlight->getActionByTag(kSwitchActionTag)) return;
    // List indexes stand for tab indexes here (equal while no tab is locked).
    const engine::Vec2 d0 = _pageList->getDestPositionByIndex(_selectedTab, kCentre, kCentre);
    const engine::Vec2& c = _pageList->getInnerContainerPosition();
    const bool forward = c.x < d0.x || (c.x == d0.x && c.y < d0.y);
    const int32_t f = _selectedTab + (forward ? 1 : -1);
    const float d1 = _pageList->getDestPositionByIndex(f, kCentre, kCentre).x;
    // Equal destinations leave no distance to divide by, so the highlight stays where it is.
    if (std::fabs(d0.x - d1) <= 1.1920929e-7f) return;
    // t is the share of the way from the selected page to its neighbour, and it blends the two
    // highlight centres. Example: selected width 400, normal width 100, tab 1 dragged halfway to
    // tab 2. The centres are 300 and 400, so the highlight sits at 350.
    const float t = (d0.x - c.x) / (d0.x - d1);
    const float half = _selectedWidth / 2;
    _highlight->setPosition(t * (half + _normalWidth * f) + (1 - t) * (half + _normalWidth * _selectedTab),
                            0);
}

void UIDynamicCheckBoxGroup::onChildCreateComplete() {
    UIBase::onChildCreateComplete();
    // Force is needed because building the page list may already have set _shownPage to this tab.
    if (_hasPages) setCurrentLayerByIndex(_initialTab, true);
}

void UIDynamicCheckBoxGroup::onExit() {
    // The entries are kept in the UI manager under form and element names, so they would outlast
    // this group if they were not removed here.
    for (const engine::RefPtr<UIBase>& page : _pages)
        if (page) ui()->unRegisterSkipEnterActionElement(page->getFormName(), page->getElementName());
    UIBase::onExit();
}

}  // namespace kx
