#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ScrollView.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
class Event;
class Label;
class Sprite;
class Touch;
}  // namespace engine

namespace engine::ui {
class Widget;
}  // namespace engine::ui

namespace kx {

class AniPlayer;
class CustomListView;
class UIAniBox;

// Width of one page item of a paged group.
extern int32_t designItemWidth;

// Control type 23: a tab bar drawn from pictures. The selected tab is wider
// than the others (slot 6 percent of the group's width; the rest shares what
// is left, so a single tab has normal width 0); each tab has a sprite that
// shows the picture of its state (normal 3, selected 4, locked 27) scaled to
// its width, an optional title label, an optional icon animation and a tip
// node for badges; an optional highlight (slot 31) slides behind the selected
// tab. Locked tabs (slot 28) cannot be selected by a tap: the locked-tab
// callback hears of it instead.
//
// A tap on another tab makes a switch pending; the next frame moves and
// scales every tab (tag 9001, so a switch started during another restarts
// from where the tabs are), switches the icons, the labels by label mode,
// runs the switch action and calls the tab-changed callback. Unless slot 24
// is 1, user touch is off from the tap until tab 0's scale ends.
//
// A picture that does not load leaves its state's sprite without texture at
// scale 1; a locked tab without a locked picture shows the normal one. Tabs
// past the titles or past the icon offsets get none.
//
// Pages (slot 21, one form per tab): with bTouchScroll every page is built
// up front, retained, and laid side by side in a horizontal page list whose
// fling moves at most one page; a page that comes to rest selects its tab,
// a tab switch scrolls to its page, and the highlight follows a drag
// (except while a switch moves it: one mover at a time).
// Locked tabs have no item in the list. Without bTouchScroll a page is
// built the first time its tab is shown, becomes an element of the group,
// and pages swap with their enter and out actions (and the layer actions of
// slot 33). A page naming the group's own form, or a form whose pages lead
// back to it, is not built (one log line).
//
// The page list is the design size and covers the tab bar: its items take
// the touches over the bar unless the pages lie beneath it (a page z order,
// slot 23, below 0).
//
// Titles: slot 14's text holds one title per tab; each title is a bare
// label built from the TrueType label record that slot 15 names
// ("form|element"). A name that is not a TrueType label's record, or a font
// that fails, leaves every tab without a title (one log line).
class UIDynamicCheckBoxGroup : public CreateSimpleT<UIDynamicCheckBoxGroup, UIBase> {
public:
    // One tab: its sprite, title and icon, the X scales of its states, its
    // rectangle in the tab row's node space and its index.
    class DynamicControlNode : public CreateSimpleT<DynamicControlNode, engine::Node> {
    public:
        DynamicControlNode() = default;
        ~DynamicControlNode() override;

        engine::Sprite* sprite = nullptr;
        engine::Label* label = nullptr;  // null without titles
        AniPlayer* icon = nullptr;       // null without an icon
        float selectedScale = 1.0f, normalScale = 1.0f, lockedScale = 1.0f;
        engine::Rect rect;
        int32_t index = 0;
    };

    // Where a tip icon sits in its tip node (W, H the group's content size,
    // n the tab count): x -W/n/4, 0 or W/n/4 by column, y 0, H/2 or -H/2.
    enum TipNodePosType : int32_t {
        kTipLeftMiddle = 0,
        kTipLeftTop,
        kTipLeftBottom,
        kTipCenterMiddle,
        kTipCenterTop,
        kTipCenterBottom,
        kTipRightMiddle,
        kTipRightTop,
        kTipRightBottom,
    };

    // The tag of every tab move and scale.
    static constexpr int kSwitchActionTag = 9001;
    // Pages live in a draggable page list.
    static bool bTouchScroll;
    // Extra x of the selected tab's tip node.
    static float tipNodeOffsetXInSelect;

    UIDynamicCheckBoxGroup(const std::string& formName, const std::string& elementName,
                           const UISourceControlData& record);
    ~UIDynamicCheckBoxGroup() override;

    // The tag of a page inside its list item.
    static constexpr int kPageTag = 111;

    void update(float dt) override;
    void onFormReadyLogic() override;
    // Brings the initial tab's page into view (no layer action).
    void onChildCreateComplete() override;
    // Takes every created page out of the skip-enter set.
    void onExit() override;

    // Builds the page list and the pages (with bTouchScroll).
    void initScrollBase();
    // Rebuilds the tab and item maps and jumps to the selected tab's page.
    void refreshFormLvMapInfo();
    // Brings the tab's page into view: nothing when it is shown already
    // unless forced.
    void setCurrentLayerByIndex(int32_t tab, bool force);
    // Jumps the list to the tab's item (no animation).
    void jumpToIndex(int32_t tab);
    // Scrolls the list to the item in 0.2 s unless it is centred already.
    void setCurrentListViewIndex(int32_t item);

    CustomListView* getPageList() const { return _pageList; }
    // The tab's page; null when it has none or it is not created.
    UIBase* getPage(int32_t tab) const;
    const std::vector<int32_t>& getTabToItem() const { return _tabToItem; }
    const std::vector<int32_t>& getItemToTab() const { return _itemToTab; }
    int32_t getShownPage() const { return _shownPage; }

    // Selects a tab from code (locks are not checked); nothing for -1, the
    // selected tab or an index outside the tabs.
    void setCurLayerIndex(int32_t tab);
    // Locks (unlocks) a tab and makes a switch pending; nothing when it is
    // locked (unlocked) already.
    void setControlUnOpen(int32_t tab);
    void removeControlUnOpen(int32_t tab);
    bool isTabLocked(int32_t tab) const { return _lockedTabs.count(tab) > 0; }

    // Tip icons: hidden, added to the tab's tip node (z 10, the tag) at the
    // type's place; nothing for a null icon or a tab without tip node.
    void setNodeTipIcon(UIAniBox* icon, int32_t tab, int32_t tag, TipNodePosType type);
    void setNodeTipIconPosOffset(int32_t tab, int32_t tag, const engine::Vec2& offset);
    void showNodeTipIcon(int32_t tab, int32_t tag, bool show);
    engine::Node* getTipIcon(int32_t tab, int32_t tag) const;

    int32_t getSelectedTab() const { return _selectedTab; }
    int32_t getTabCount() const { return _tabCount; }
    float getSelectedWidth() const { return _selectedWidth; }
    float getNormalWidth() const { return _normalWidth; }
    const std::vector<DynamicControlNode*>& getTabs() const { return _tabs; }
    engine::Node* getTabRow() const { return _tabRow; }
    engine::Sprite* getHighlight() const { return _highlight; }
    engine::Node* getTipNode(int32_t tab) const;
    bool isSwitchPending() const { return _switchPending; }

    // Called with the tab after each switch, and with a locked tab when it
    // is tapped.
    std::function<void(int32_t)> tabChangedCallback;
    std::function<void(int32_t)> lockedTabCallback;

private:
    enum TabState { kStateNormal, kStateSelected, kStateLocked };

    TabState stateOf(int32_t tab) const;
    // The tab's centre in the tab row for the selected tab, truncated.
    float centreOf(int32_t tab) const;
    // The sprite's picture by state (the normal one for a locked tab
    // without a locked picture) and the X scale that goes with it.
    engine::Texture2D* pictureOf(TabState state) const;
    float scaleOf(const DynamicControlNode* tab, TabState state) const;
    void computeScales(DynamicControlNode* tab) const;
    engine::Rect rectOf(int32_t tab, float centre) const;
    engine::Vec2 iconPositionOf(TabState state) const;
    int32_t iconActionOf(int32_t tab, TabState state) const;
    bool labelVisible(int32_t tab) const;
    void showPicture(DynamicControlNode* tab, TabState state) const;
    // Runs a tagged move (restarting any earlier one) eased by `ease`.
    static void moveTagged(engine::Node* node, const engine::Vec2& to, float duration, UIEaseType ease);
    // `title`: the tab's title label, or null.
    void buildTab(int32_t index, engine::Label* title, const std::string& iconStem);
    void layOutTabs(float width);
    void applySwitch();
    void stretch(int mode);

    engine::ui::Widget* makePageItem(int32_t tab) const;
    int32_t itemHolding(const UIBase* page) const;
    void onPageListEvent(engine::ui::ScrollView::EventType type);
    void followDrag();
    void showLayer(int32_t tab, bool force);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Sprite* _highlight = nullptr;
    int32_t _switchActionId = -1;
    bool _switchPending = false;
    bool _animateIcons = false;
    float _selectedWidth = 400.0f;
    float _tabDuration = 0.0f;
    float _iconDuration = 0.0f;
    float _normalWidth = 0.0f;
    int32_t _iconAniId = 0;
    int32_t _iconActionBase = 0;
    int32_t _tabCount = 0;
    int32_t _initialTab = 0;
    int32_t _selectedTab = 0;
    engine::Vec2 _selectedIconPos, _normalIconPos, _lockedIconPos;
    UIEaseType _tabEase = kEaseBackIn, _iconEase = kEaseBackIn, _highlightEase = kEaseBackIn;
    int32_t _labelMode = 0;
    engine::RefPtr<engine::Texture2D> _selectedPicture, _normalPicture, _lockedPicture;  // null: not loaded
    std::vector<int32_t> _iconActions;
    std::vector<DynamicControlNode*> _tabs;  // children of the tab row
    engine::Node* _tabRow = nullptr;
    int32_t _selectedPercent = 0;
    std::unordered_set<int32_t> _lockedTabs;
    bool _keepTouchDuringSwitch = false;
    std::vector<engine::Node*> _tipNodes;  // children of the tab row
    engine::Vec2 _labelPosition;

    bool _hasPages = false;
    bool _oldPageBehind = true;
    int32_t _pageZOrder = 0;
    std::vector<engine::RefPtr<UIBase>> _pages;  // one per page name, null until created
    std::map<int32_t, std::string> _pageNameByTab;
    std::map<std::string, int32_t> _pageIndexByName;
    std::vector<int32_t> _tabToItem, _itemToTab;
    int32_t _shownPage = -1;
    int32_t _layerActions[4] = {-1, -1, -1, -1};  // back enter, back out, forward enter, forward out
    CustomListView* _pageList = nullptr;          // a child; null in layer mode
};

}  // namespace kx
