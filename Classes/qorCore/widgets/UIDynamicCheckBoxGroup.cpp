/*
 * Shows a row of tabs in which the selected one takes a percentage of the width and the others
 * share the rest. The constructor reads the record, builds a node and a tip node per tab and
 * registers the touch listener. A tap or setCurLayerIndex changes just the selected index and
 * raises a pending flag; the next update then runs applySwitch, which derives each tab's picture,
 * width and position from that index and animates towards them. A stretch in mode 2 can redo the
 * same layout for a new width, without animation.
 */
#include "qorCore/widgets/UIDynamicCheckBoxGroup.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/Tools.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIAniBox.h"
#include "qorCore/widgets/UILabelTTF.h"

namespace kx {

int32_t designItemWidth = 960;
bool UIDynamicCheckBoxGroup::bTouchScroll = true;
// Static, so one value shifts the selected tab's tip node in every group. It is read when a tab is
// built and at each switch, so a change made later shows from the next switch on.
float UIDynamicCheckBoxGroup::tipNodeOffsetXInSelect = 0.0f;

namespace {

// The X slots are followed by a gap because readPoint takes y from the next slot: the normal
// icon's point is in slots 8 and 9, the selected icon's in 10 and 11.
enum Slot : size_t {
    kSlotEnter = 0,
    kSlotOut = 1,
    kSlotCount = 2,
    kSlotNormalPicture = 3,
    kSlotSelectedPicture = 4,
    kSlotInitialTab = 5,
    kSlotSelectedPercent = 6,
    kSlotIconOffsets = 7,
    kSlotNormalIconX = 8,
    kSlotSelectedIconX = 10,
    kSlotIconDuration = 12,
    kSlotIconEase = 13,
    kSlotTitleKey = 14,
    kSlotLabelRecord = 15,
    kSlotLabelX = 16,
    kSlotLabelMode = 18,
    kSlotTabDuration = 19,
    kSlotTabEase = 20,
    kSlotPages = 21,
    kSlotOldPageBehind = 22,
    kSlotPageZOrder = 23,
    kSlotKeepTouch = 24,
    kSlotSwitchAction = 26,
    kSlotLockedPicture = 27,
    kSlotLockedTabs = 28,
    kSlotLockedIconX = 29,
    kSlotHighlight = 31,
    kSlotHighlightEase = 32,
    kSlotLayerActions = 33,
};
enum LabelMode : int32_t { kLabelsAll = 0, kLabelsNone = 1, kLabelsSelectedOnly = 2, kLabelsButSelected = 3 };
constexpr int kTipNodeZ = 10;
constexpr int32_t kTTFLabelType = 2;
constexpr const char* kTag = "UIDynamicCheckBoxGroup";
UIManager* ui() { return SingletonT<UIManager>::getInstance(); }
bool isNone(const std::string& text) { return text.empty() || text == "empty"; }
// The cast drops the fraction towards zero: 62.7 becomes 62 and -62.7 becomes -62.
float whole(float v) { return static_cast<float>(static_cast<int>(v)); }
engine::Vec2 readPoint(const UISourceControlData& record, size_t slot) {
    return engine::Vec2(UIBase::readFloatSlot(record, slot), UIBase::readFloatSlot(record, slot + 1));
}
engine::Texture2D* loadPicture(const std::string& path) {
    return isNone(path) ? nullptr : engine::TextureCache::getInstance()->addImage(path);
}
// The TrueType label record that "form|element" names; null, with one
// line, when it names no record or a record of another kind (its slots
// would be read as a label's).
const UISourceControlData* titleRecordOf(const std::string& name) {
    const std::vector<std::string> parts = Tools::split(name, "|");
    if (parts.size() != 2) {
        ENGINE_LOGW(kTag, "title label \"%s\" is not \"form|element\"; the tabs get no titles", name.c_str());
        return nullptr;
    }
    const UISourceControlData& record = ui()->getUISourceControlData(parts[0], parts[1]);
    if (record.type != kTTFLabelType) {
        ENGINE_LOGW(kTag, "title label \"%s\" is %s; the tabs get no titles", name.c_str(),
                    record.type < 0 ? "no control record" : "not a TrueType label");
        return nullptr;
    }
    return &record;
}

}  // namespace

UIDynamicCheckBoxGroup::DynamicControlNode::~DynamicControlNode() = default;

// All slots are read before the first tab is built, because buildTab takes everything from the
// fields: the widths, the selected and locked tabs, the pictures and the icon action list must be
// set by then.
UIDynamicCheckBoxGroup::UIDynamicCheckBoxGroup(const std::string& formName, const std::string& elementName,
                                               const UISourceControlData& record) {
    UIBase::init();
    setUIElementName(formName, elementName);
    _iconAniId = getBlockData(UIDataManager::kAnimation1Id);
    _iconActionBase = getBlockData(UIDataManager::kAnimation1Action);
    initZOrderFromBlock();
    initPlacementFromBlock();
    const float w = getBlockRect().size.width;

    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    _switchActionId = readIntSlot(record, kSlotSwitchAction);
    _selectedPercent = readIntSlot(record, kSlotSelectedPercent);
    _tabCount = readIntSlot(record, kSlotCount);
    // With a block 600 wide, 40 percent and 4 tabs, the selected tab gets 240 and each of the
    // others (600 - 240) / 3 = 120.
    _selectedWidth = w * _selectedPercent / 100.0f;
    _initialTab = readIntSlot(record, kSlotInitialTab);
    // The group holds the three pictures itself, because tabs swap between them at each switch and
    // a picture may at times be on no sprite at all.
    _selectedPicture = loadPicture(readStringSlot(record, kSlotSelectedPicture));
    _normalPicture = loadPicture(readStringSlot(record, kSlotNormalPicture));
    _lockedPicture = loadPicture(readStringSlot(record, kSlotLockedPicture));

    const std::string& highlight = readStringSlot(record, kSlotHighlight);
    if (!isNone(highlight)) {
        _highlight = engine::Sprite::create(highlight);
        // The width test prevents a division by zero; a highlight without a usable texture keeps
        // its own scale.
        if (_highlight && _highlight->getTexture() && _highlight->getTexture()->getPixelsWide() > 0)
            _highlight->setScaleX(_selectedWidth / _highlight->getTexture()->getPixelsWide());
    }

    _selectedIconPos = readPoint(record, kSlotSelectedIconX);
    _normalIconPos = readPoint(record, kSlotNormalIconX);
    _lockedIconPos = readPoint(record, kSlotLockedIconX);
    _labelMode = readIntSlot(record, kSlotLabelMode);
    _iconDuration = readFloatSlot(record, kSlotIconDuration);
    // Icons are placed directly, without a move, when the normal and selected points are equal and
    // the duration is 0. The locked point plays no part in this choice.
    _animateIcons = _selectedIconPos != _normalIconPos || _iconDuration > 0.0f;
    _iconEase = static_cast<UIEaseType>(readIntSlot(record, kSlotIconEase));
    _highlightEase = static_cast<UIEaseType>(readIntSlot(record, kSlotHighlightEase));

    std::vector<std::string> titles;
    const UISourceControlData* titleRecord = nullptr;
    const std::string titleText = SingletonT<MultiLanguageManager>::getInstance()->getString(
        readStringSlot(record, kSlotTitleKey), 1, true);
    const std::string& labelRecord = readStringSlot(record, kSlotLabelRecord);
    if (!isNone(titleText) && !isNone(labelRecord)) titleRecord = titleRecordOf(labelRecord);
    // The list is filled only when the record was found, so the tab loop may dereference
    // titleRecord whenever it still has a title to set.
    if (titleRecord) titles = Tools::split(titleText, "|");
    _labelPosition = readPoint(record, kSlotLabelX);
    _tabDuration = readFloatSlot(record, kSlotTabDuration);
    _tabEase = static_cast<UIEaseType>(readIntSlot(record, kSlotTabEase));

    // The entries are tab indexes counted from 0: "1|3" locks the second and the fourth tab.
    const std::string& locked = readStringSlot(record, kSlotLockedTabs);
    if (!isNone(locked))
        for (const std::string& part : Tools::split(locked, "|")) _lockedTabs.insert(Tools::toInt(part));

    // The index is stored without raising the pending flag, so the initial tab on its own causes
    // no page change, switch action or tabChangedCallback here.
    _selectedTab = _initialTab;
    // Each entry is an offset from the block's animation action: with a base of 10, "0|1|2" stores
    // 10, 11 and 12, which are the normal, selected and locked actions of tab 0.
    const std::string& offsets = readStringSlot(record, kSlotIconOffsets);
    if (!offsets.empty())
        for (const std::string& part : Tools::split(offsets, "|"))
            _iconActions.push_back(Tools::toInt(part) + _iconActionBase);

    _keepTouchDuringSwitch = readIntSlot(record, kSlotKeepTouch) == 1;
    const std::string& pages = readStringSlot(record, kSlotPages);
    _hasPages = !isNone(pages);
    _oldPageBehind = readIntSlot(record, kSlotOldPageBehind) == 1;
    _pageZOrder = readIntSlot(record, kSlotPageZOrder);
    if (_hasPages) {
        const std::vector<std::string> names = Tools::split(pages, "|");
        // The two maps hold the same pairs in both directions. When a name is listed twice, the
        // tab map keeps both entries, but the name map keeps the last index.
        for (size_t i = 0; i < names.size(); ++i) {
            _pageNameByTab[static_cast<int32_t>(i)] = names[i];
            _pageIndexByName[names[i]] = static_cast<int32_t>(i);
        }
        _pages.resize(names.size());
    }
    if (record.values.size() > kSlotLayerActions + 1) {
        const std::string& layerActions = readStringSlot(record, kSlotLayerActions);
        const std::vector<std::string> parts = Tools::split(layerActions, "|");
        // A list that does not have exactly four parts, or is no longer than seven characters,
        // leaves _layerActions at its earlier values.
        if (layerActions.size() > 7 && parts.size() == 4)
            for (size_t i = 0; i < 4; ++i) _layerActions[i] = Tools::toInt(parts[i]);
    }

    _tabRow = engine::Node::create();
    engine::Node::addChild(_tabRow, getBlockData(UIDataManager::kZOrder));
    // At z -1 the highlight is drawn beneath the tabs of the row.
    if (_highlight) _tabRow->addChild(_highlight, -1);
    // Moving the row left by half the width makes tab coordinates run from 0 at the left end to w
    // at the right end, which centreOf and rectOf rely on.
    _tabRow->setPosition(-w / 2, 0);
    // One tab has no other tab to share the rest: width 0, not a division
    // by zero.
    _normalWidth = _tabCount > 1 ? (w - _selectedWidth) / (_tabCount - 1) : 0.0f;

    const std::string iconStem = ui()->getAniFileNameByUIAniID(_iconAniId);
    for (int32_t i = 0; i < _tabCount; ++i) {
        engine::Label* title = nullptr;
        // Tabs beyond the end of the title list get no title. The same test stops further attempts
        // once the list has been cleared.
        if (static_cast<size_t>(i) < titles.size()) {
            title = UILabelTTF::CreateLabelTTFWithUISourceControlData(*titleRecord);
            // A font that fails fails for every tab (the label has said so
            // once): no titles at all rather than the same line per tab.
            if (title)
                title->setString(titles[i]);
            else
                titles.clear();
        }
        buildTab(i, title, iconStem);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    setTouchListener(listener);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    initScrollBase();
    // The per-frame update is what applies a pending switch; without it, a tap would change the
    // index and nothing on screen.
    scheduleUpdate();
}

UIDynamicCheckBoxGroup::~UIDynamicCheckBoxGroup() = default;

// --- layout ------------------------------------------------------------------

UIDynamicCheckBoxGroup::TabState UIDynamicCheckBoxGroup::stateOf(int32_t tab) const {
    // Locked is tested first, so a tab that is both locked and selected gets the locked picture,
    // icon position and icon action.
    if (_lockedTabs.count(tab)) return kStateLocked;
    return tab == _selectedTab ? kStateSelected : kStateNormal;
}

// Gives the tab's centre in the row's coordinates. With widths 240 and 120 and tab 1 selected, tab
// 0 is at 60, tab 1 at 120 + 120 = 240, tab 2 at 240 + 120 + 60 = 420 and tab 3 at 540. Tabs to
// the right count one normal width less, because the selected tab stands in for it.
float UIDynamicCheckBoxGroup::centreOf(int32_t tab) const {
    float x;
    if (tab > _selectedTab)
        x = _selectedWidth + _normalWidth * (tab - 1) + _normalWidth / 2;
    else if (tab < _selectedTab)
        x = _normalWidth * tab + _normalWidth / 2;
    else
        x = _normalWidth * tab + _selectedWidth / 2;
    return whole(x);
}

// The rectangle is in the row's space, not the tab's own, and is centred on y 0: a selected tab
// 240 wide with its centre at 240 covers x 120 to 360. onTouchEnded converts the touch to the same
// space before testing it.
engine::Rect UIDynamicCheckBoxGroup::rectOf(int32_t tab, float centre) const {
    const float tw = tab == _selectedTab ? _selectedWidth : _normalWidth;
    const float h = getContentSize().height;
    return engine::Rect(centre - tw / 2, -h / 2, tw, h);
}

engine::Texture2D* UIDynamicCheckBoxGroup::pictureOf(TabState state) const {
    switch (state) {
        case kStateSelected:
            return _selectedPicture.get();
        case kStateLocked:
            // Without a locked picture a locked tab uses the normal one. scaleOf makes the same
            // choice, and the two must stay in step, since each scale is worked out from its own
            // picture's width.
            if (_lockedPicture) return _lockedPicture.get();
            return _normalPicture.get();
        default:
            return _normalPicture.get();
    }
}

float UIDynamicCheckBoxGroup::scaleOf(const DynamicControlNode* tab, TabState state) const {
    switch (state) {
        case kStateSelected:
            return tab->selectedScale;
        case kStateLocked:
            return _lockedPicture ? tab->lockedScale : tab->normalScale;
        default:
            return tab->normalScale;
    }
}

// Works out horizontal factors only: a picture 60 pixels wide gets 2 for a normal width of 120 and
// 4 for a selected width of 240. The factors depend on the current widths, so layOutTabs calls
// this again after changing them.
void UIDynamicCheckBoxGroup::computeScales(DynamicControlNode* tab) const {
    // A picture that did not load keeps scale 1 (and no texture).
    const auto over = [](float width, const engine::RefPtr<engine::Texture2D>& picture) {
        return picture && picture->getPixelsWide() > 0 ? width / picture->getPixelsWide() : 1.0f;
    };
    tab->normalScale = over(_normalWidth, _normalPicture);
    tab->selectedScale = over(_selectedWidth, _selectedPicture);
    tab->lockedScale = over(_normalWidth, _lockedPicture);
}

engine::Vec2 UIDynamicCheckBoxGroup::iconPositionOf(TabState state) const {
    if (state == kStateSelected) return _selectedIconPos;
    return state == kStateLocked ? _lockedIconPos : _normalIconPos;
}

// The list holds three entries per tab in the order normal, selected, locked: tab 2 when selected
// reads entry 2 * 3 + 1 = 7. A list too short for that entry gives -1.
int32_t UIDynamicCheckBoxGroup::iconActionOf(int32_t tab, TabState state) const {
    const size_t at = static_cast<size_t>(tab) * 3 + (state == kStateSelected ? 1
                                                      : state == kStateLocked ? 2
                                                                              : 0);
    return at < _iconActions.size() ? _iconActions[at] : -1;
}

bool UIDynamicCheckBoxGroup::labelVisible(int32_t tab) const {
    switch (_labelMode) {
        case kLabelsNone:
            return false;
        case kLabelsSelectedOnly:
            return tab == _selectedTab;
        case kLabelsButSelected:
            return tab != _selectedTab;
        // Any mode outside 1 to 3 shows the titles of all tabs.
        default:
            return true;
    }
}

void UIDynamicCheckBoxGroup::showPicture(DynamicControlNode* tab, TabState state) const {
    engine::Texture2D* picture = pictureOf(state);
    tab->sprite->setTexture(picture);
    // The pictures may differ in size, so the texture rectangle is set along with the texture;
    // with no picture there is no size to take and the rectangle stays as it was.
    if (picture) tab->sprite->setTextureRect(engine::Rect(engine::Vec2::ZERO, picture->getContentSize()));
}

void UIDynamicCheckBoxGroup::buildTab(int32_t index, engine::Label* title, const std::string& iconStem) {
    const TabState state = stateOf(index);
    DynamicControlNode* tab = DynamicControlNode::create();
    tab->index = index;
    _tabRow->addChild(tab);
    tab->sprite = engine::Sprite::create();
    tab->addChild(tab->sprite);
    computeScales(tab);
    showPicture(tab, state);
    tab->sprite->setScaleX(scaleOf(tab, state));

    const float x = centreOf(index);
    tab->rect = rectOf(index, x);
    tab->setPosition(x, 0);

    if (title) {
        tab->label = title;
        title->setPosition(_labelPosition);
        title->setVisible(labelVisible(index));
        tab->addChild(title);
    }
    const int32_t action = iconActionOf(index, state);
    // Icons are created nowhere else in this code, so a tab whose state at this moment has no
    // action stays without an icon after later switches too.
    if (action >= 0 && !iconStem.empty()) {
        tab->icon = AniPlayer::create(iconStem, action, 0, true, AniPlayStateOnce, AniPlayTypeForward);
        if (tab->icon) {
            tab->icon->setPosition(iconPositionOf(state));
            tab->addChild(tab->icon);
        }
    }
    if (index == _selectedTab && _highlight) _highlight->setPosition(tab->getPosition());

    // The tip node is a sibling of the tab in the row, not its child. It therefore has to be moved
    // separately at each switch, but its z order keeps it above all the tabs and it is not
    // affected by what happens to the tab's node.
    engine::Node* tip = engine::Node::create();
    tip->setPosition(index == _selectedTab ? x + tipNodeOffsetXInSelect : x, 0);
    _tabRow->addChild(tip, kTipNodeZ);
    // Both lists grow together in index order, so _tipNodes[i] belongs to the tab with index i;
    // applySwitch and getTipNode depend on that.
    _tipNodes.push_back(tip);
    _tabs.push_back(tab);
}

// Repeats the constructor's width arithmetic for a new width and places the tabs at once. rectOf
// reads the content height, so the content size must be set before this is called, as stretch
// does.
void UIDynamicCheckBoxGroup::layOutTabs(float width) {
    _tabRow->setPosition(-width / 2, 0);
    _selectedWidth = width * _selectedPercent / 100.0f;
    _normalWidth = _tabCount > 1 ? (width - _selectedWidth) / (_tabCount - 1) : 0.0f;
    if (_highlight && _highlight->getTexture() && _highlight->getTexture()->getPixelsWide() > 0)
        _highlight->setScaleX(_selectedWidth / _highlight->getTexture()->getPixelsWide());
    for (DynamicControlNode* tab : _tabs) {
        const float x = centreOf(tab->index);
        tab->rect = rectOf(tab->index, x);
        tab->setPosition(x, 0);
        computeScales(tab);
        if (tab->index == _selectedTab && _highlight) _highlight->setPosition(tab->getPosition());
        tab->sprite->setScaleX(scaleOf(tab, stateOf(tab->index)));
    }
}

// --- switch ------------------------------------------------------------------

void UIDynamicCheckBoxGroup::moveTagged(engine::Node* node, const engine::Vec2& to, float duration,
                                        UIEaseType ease) {
    // A move still running from an earlier switch is dropped first; otherwise two actions would
    // pull the node towards different targets. Actions with other tags go on.
    node->stopActionByTag(kSwitchActionTag);
    engine::ActionInterval* move = createUIEaseAction(ease, engine::MoveTo::create(duration, to));
    move->setTag(kSwitchActionTag);
    node->runAction(move);
}

void UIDynamicCheckBoxGroup::update(float) {
    if (!_switchPending) return;
    // The flag is cleared before the switch runs, so a setCurLayerIndex call made from
    // tabChangedCallback raises it again and gets its own switch in the next frame. Several
    // changes within one frame end in a single switch to the last tab chosen.
    _switchPending = false;
    applySwitch();
}

// Restarts the animation of every tab, not just the old and the new one, because a change of
// selection also shifts the tabs between them.
void UIDynamicCheckBoxGroup::applySwitch() {
    for (DynamicControlNode* tab : _tabs) {
        const int32_t i = tab->index;
        const TabState state = stateOf(i);
        const float x = centreOf(i);

        tab->sprite->stopActionByTag(kSwitchActionTag);
        engine::FiniteTimeAction* scale =
            createUIEaseAction(_tabEase, engine::ScaleTo::create(_tabDuration, scaleOf(tab, state), 1.0f));
        // Only tab 0 carries the call, so user touch comes back once per switch, when its scaling
        // ends. If another switch replaces this sequence before its end, the new sequence carries
        // the call instead.
        if (i == 0 && !_keepTouchDuringSwitch)
            scale = engine::Sequence::createWithTwoActions(
                scale, engine::CallFunc::create([this] { setEnableUserTouch(true); }));
        // The tag goes on the outermost action, after any wrapping in a sequence, because that is
        // the one the sprite runs and the one stopActionByTag has to find.
        scale->setTag(kSwitchActionTag);
        tab->sprite->runAction(scale);

        showPicture(tab, state);
        // The touch rectangle takes its final place at once while the node is still moving, so a
        // tap during the animation is tested against the new layout.
        tab->rect = rectOf(i, x);
        moveTagged(tab, engine::Vec2(x, 0), _tabDuration, _tabEase);
        if (static_cast<size_t>(i) < _tipNodes.size())
            moveTagged(_tipNodes[i], engine::Vec2(i == _selectedTab ? x + tipNodeOffsetXInSelect : x, 0),
                       _tabDuration, _tabEase);
        if (tab->icon) {
            if (tab->icon->getPlayer()) tab->icon->getPlayer()->setActionID(iconActionOf(i, state), true, 0);
            if (_animateIcons)
                moveTagged(tab->icon, iconPositionOf(state), _iconDuration, _iconEase);
            else
                tab->icon->setPosition(iconPositionOf(state));
        }
        if (tab->label) tab->label->setVisible(labelVisible(i));

        // What follows runs for the selected tab alone, but still inside the loop: with tab 1 of 4
        // selected, the callback runs before tabs 2 and 3 have been restarted. The page change
        // comes first, then the switch action, then the callback.
        if (i != _selectedTab) continue;
        if (_hasPages) setCurrentLayerByIndex(i, false);
        if (_switchActionId != -1)
            SingletonT<CorvanActionDataManager>::getInstance()->runActionByNode(this, _switchActionId, -1);
        if (tabChangedCallback) tabChangedCallback(i);
        if (_highlight) moveTagged(_highlight, engine::Vec2(x, 0), _tabDuration, _highlightEase);
    }
}

// Selects a tab from code. The current tab, -1 and any index outside the row are ignored without a
// callback. Neither the locked set nor the user touch flag is consulted, so those two restrict
// taps but not this call.
void UIDynamicCheckBoxGroup::setCurLayerIndex(int32_t tab) {
    if (tab == -1 || tab == _selectedTab) return;
    if (tab < 0 || tab >= _tabCount) return;
    _selectedTab = tab;
    _switchPending = true;
}

// --- touch -------------------------------------------------------------------

bool UIDynamicCheckBoxGroup::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!getTouchRectInWorldTransform().containsPoint(touch->getLocation())) return false;
    // Propagation is stopped before the touch flag is looked at, so a press on the group during a
    // switch does not reach listeners behind it. The false returned in that case means that no
    // touch end follows for this press.
    event->stopPropagation();
    return getEnableUserTouch();
}

void UIDynamicCheckBoxGroup::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The flag is tested again because it may have been turned off between press and release, for
    // example by a second finger that started a switch.
    if (!getEnableUserTouch()) return;
    const engine::Vec2 p = _tabRow->convertToNodeSpace(touch->getLocation());
    // The tab is chosen by the point of release alone, so a finger may slide to another tab before
    // it lifts.
    for (DynamicControlNode* tab : _tabs) {
        if (!tab->rect.containsPoint(p)) continue;
        const bool locked = _lockedTabs.count(tab->index) > 0;
        // A tap on a locked tab changes nothing and is reported to lockedTabCallback; a tap on a
        // selected tab that is not locked is dropped silently.
        if (tab->index == _selectedTab || locked) {
            if (locked && lockedTabCallback) lockedTabCallback(tab->index);
            return;
        }
        // User touch stays off until the call at the end of tab 0's scaling in applySwitch turns
        // it on again.
        if (!_keepTouchDuringSwitch) setEnableUserTouch(false);
        _selectedTab = tab->index;
        _switchPending = true;
        return;
    }
}

// --- stretch -----------------------------------------------------------------

void UIDynamicCheckBoxGroup::onFormReadyLogic() { stretch(getBlockData(UIDataManager::kAdaptMode)); }

// Fits the group to the screen factors, starting from the manager's block rectangle and not from
// the current one, so a repeated call does not multiply the factors. Modes outside 1 to 3 leave
// everything as it is.
void UIDynamicCheckBoxGroup::stretch(int mode) {
    if (mode < 1 || mode > 3) return;
    const engine::Vec2& f = ui()->getScreenFactors();
    const float designHeight = SingletonT<GlobleConfig>::getInstance()->designSize.height;
    const engine::Rect block = ui()->getBlockRect(getFormName(), getElementName());
    engine::Rect rect;
    engine::Vec2 position;
    // The half size and the origin are truncated separately: with a factor of 1.5, a block at x
    // 101 and 201 wide gives 150 + 151 = 301, where truncating the sum would give 302.
    if (mode == 1) {
        // Only the centre follows the screen; the size stays the editor's.
        const float cx = whole(f.x * block.size.width / 2) + whole(f.x * block.origin.x);
        const float cy = whole(f.y * block.size.height / 2) + whole(f.y * block.origin.y);
        rect = engine::Rect(cx - block.size.width / 2, cy - block.size.height / 2, block.size.width,
                            block.size.height);
        // The block's y runs opposite to the node's y, hence the subtraction: with a design height
        // of 640, a centre at 200 becomes 440.
        position = engine::Vec2(cx, designHeight - cy);
    } else {
        rect = engine::Rect(whole(f.x * block.origin.x), whole(f.y * block.origin.y),
                            whole(f.x * block.size.width), whole(f.y * block.size.height));
        position = engine::Vec2(rect.getMidX(), designHeight - rect.getMidY());
    }
    // The position has been worked out in design coordinates and has to be turned into the
    // parent's space; without a parent it is used as it is.
    if (getParent()) position = getParent()->convertToNodeSpace(position);
    setBlockRect(rect);
    setPosition(position);
    setSavedPosition(position);
    setContentSize(rect.size);
    if (mode != 2) return;
    const int sx = static_cast<int>(f.x * getBlockData(UIDataManager::kScaleX));
    const int sy = static_cast<int>(f.y * getBlockData(UIDataManager::kScaleY));
    // The products are cut to whole percentages: scale 100 with factor 1.2 gives 120 and lays the
    // tabs out again, while factor 1.005 gives 100 and keeps the present layout. A change in
    // height alone is enough to trigger it.
    if (sx != 100 || sy != 100) layOutTabs(rect.size.width);
}

// --- tip icons ---------------------------------------------------------------

engine::Node* UIDynamicCheckBoxGroup::getTipNode(int32_t tab) const {
    return tab >= 0 && static_cast<size_t>(tab) < _tipNodes.size() ? _tipNodes[tab] : nullptr;
}

// Hangs an icon on a tab's tip node, hidden until showNodeTipIcon shows it; the tag is the key by
// which the other tip methods find it. A null icon or a tab outside the row does nothing.
void UIDynamicCheckBoxGroup::setNodeTipIcon(UIAniBox* icon, int32_t tab, int32_t tag, TipNodePosType type) {
    engine::Node* tip = getTipNode(tab);
    if (!icon || !tip) return;
    icon->setVisible(false);
    tip->addChild(icon, kTipNodeZ, tag);
    const engine::Size& size = getContentSize();
    // The quarter is taken from the average tab width, whichever tab is selected: 600 wide with 4
    // tabs gives 37.5.
    const float quarter = _tabCount > 0 ? size.width / _tabCount / 4 : 0.0f;
    // The type encodes a 3 by 3 grid as column * 3 + row. Type 5 is column 1, row 2: x 0 and y at
    // minus half the height. A type beyond the grid leaves the icon's own position.
    const int column = static_cast<int>(type) / 3, row = static_cast<int>(type) % 3;
    const float xs[] = {-quarter, 0.0f, quarter};
    const float ys[] = {0.0f, size.height / 2, -size.height / 2};
    if (column >= 0 && column < 3 && row >= 0) icon->setPosition(xs[column], ys[row]);
}

// Null for a tab outside the row as well as for an unknown tag, so the callers below need a single
// test.
engine::Node* UIDynamicCheckBoxGroup::getTipIcon(int32_t tab, int32_t tag) const {
    engine::Node* tip = getTipNode(tab);
    return tip ? tip->getChildByTag(tag) : nullptr;
}

void UIDynamicCheckBoxGroup::setNodeTipIconPosOffset(int32_t tab, int32_t tag, const engine::Vec2& offset) {
    // The offset is added to the present position, so calls add up: (5, 0) given twice moves the
    // icon by 10.
    if (engine::Node* icon = getTipIcon(tab, tag)) icon->setPosition(icon->getPosition() + offset);
}

void UIDynamicCheckBoxGroup::showNodeTipIcon(int32_t tab, int32_t tag, bool show) {
    if (engine::Node* icon = getTipIcon(tab, tag)) icon->setVisible(show);
}

}  // namespace kx
