/*
 * Drives the rank form, which shows two lists whose rows stay in RankBoardSystem. Entering the
 * stage leads either to the nickname prompt or to the global list, and the tabs switch lists
 * afterwards. A list that is not built yet gets its rows through a client request, or through a
 * list event raised directly when the client already holds them. The event handler builds or
 * refreshes the list and takes the loading sign away. The two lists share their code, with a
 * `local` flag choosing the control, the rows and the init flag.
 */
#include "rankboard/UIFormRankBoard.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/UIFormPlayerId.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIButton.h"
#include "qorCore/widgets/UICheckBox.h"
#include "qorCore/widgets/UIListView.h"
#include "rankboard/RankBoardItem.h"
#include "rankboard/RankBoardSystem.h"

namespace qor {

namespace {

constexpr const char* kTag = "UIFormRankBoard";
constexpr const char* kLoadingSkeleton = "loading";
constexpr const char* kLoadingAnimation = "loading";

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }
RankBoardSystem* rankBoard() { return RankBoardSystem::getInstance(); }

// Returns the client's own vector, not a copy, so each bind and each slot count sees the rows as
// they are at that moment.
std::vector<RankBoardUserInfo>& rowsOf(bool local) {
    return local ? rankBoard()->getCountryUserInfo() : rankBoard()->getAllUserInfo();
}

// The row binder of both lists: index i shows row i, the slots past the
// last row stay empty. Rows up to index 10 enter one after another the
// first time an item shows them; an item first used further down is marked
// entered, so scrolling never replays the entry.
void bindRow(bool local, engine::Node* node, int32_t index) {
    auto* item = dynamic_cast<RankBoardItem*>(node);
    if (!item) return;
    const std::vector<RankBoardUserInfo>& rows = rowsOf(local);
    // Lists are given more slots than rows, so an index past the end is normal: with 3 rows and 4
    // extra slots, indexes 3 to 6 have no row. The sign test runs first, so the cast never sees a
    // negative index.
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) {
        item->setVisible(false);
        return;
    }
    item->initWith(rows[static_cast<size_t>(index)]);
    // Pooled items are reused, so one that was hidden for an empty slot must be made visible again
    // when it gets a row.
    item->setVisible(true);
    // Row 3 enters with a value of about 0.3 and row 10 with about 1; row 11 is the first that
    // skips the entry.
    if (index > UIFormRankBoard::kLastAnimatedRow)
        item->setIsNodeInit(true);
    else
        item->runEnterAction(static_cast<float>(index) * UIFormRankBoard::kRowEnterStep);
}

}  // namespace

const engine::Vec2 UIFormRankBoard::kHiddenListPosition(0.0f, 10000.0f);

// initBase has to come before initCheckBox, which attaches handlers only to tabs already found; in
// the other order both tabs would stay without one.
UIFormRankBoard::UIFormRankBoard(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    initBase();
    initCheckBox();
    registRefershFunc();
}

UIFormRankBoard::~UIFormRankBoard() = default;

void UIFormRankBoard::onEnter() {
    kx::UICustomBase::onEnter();
    enterForm();
}

void UIFormRankBoard::initBase() {
    _globalList = dynamic_cast<kx::UIListView*>(findChildByName(kFormName, "tb1"));
    _localList = dynamic_cast<kx::UIListView*>(findChildByName(kFormName, "tb7"));
    _localCheckBox = dynamic_cast<kx::UICheckBox*>(findChildByName(kFormName, "bt3"));
    _globalCheckBox = dynamic_cast<kx::UICheckBox*>(findChildByName(kFormName, "bt2"));
    _closeButton = dynamic_cast<kx::UIButton*>(findChildByName(kFormName, "bt1"));

    if (_closeButton) {
        _closeButton->setTouchEnterCallback([](kx::UIBase*) {
            kx::SingletonT<kx::SoundManager>::getInstance()->playSound(kButtonSound, false, 1.0f);
        });
        // The handler captures a raw `this`, so it asks the life token first. The weak pointer
        // lets it notice that the form is gone without keeping the form alive.
        const std::weak_ptr<void> alive = lifeToken();
        _closeButton->setTouchEndCallback([this, alive](kx::UIBase*) {
            if (alive.expired()) return;
            kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->runActionByNode(this, kCloseAction,
                                                                                        -1);
        });
    }

    // Saved before the first placeLists call, which parks one list at kHiddenListPosition. Read
    // later, that parked position would be taken for the list's own place.
    if (_globalList) _globalListPos = _globalList->getPosition();
    if (_localList) _localListPos = _localList->getPosition();

    _loading = kx::Spine::create(kLoadingSkeleton, "");
    if (_loading) {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        _loading->setPosition(engine::Vec2(window.width / 2, window.height / 2));
        _loading->setAnimation(0, kLoadingAnimation, true);
        _loading->setVisible(false);
        addChild(_loading, kLoadingZOrder);
    }
}

void UIFormRankBoard::initCheckBox() {
    // The initial states are set before the handlers are attached, so these calls cannot reach the
    // handlers below and start a pull during construction.
    if (_globalCheckBox) _globalCheckBox->setChecked(true);
    if (_localCheckBox) _localCheckBox->setChecked(false);
    // The boxes are descendants of the form: their handlers cannot outlive it.
    if (_localCheckBox) {
        // Unchecking a tab brings up the other list, so one list is chosen whichever way the box
        // changes. The show methods then set both boxes without their change handlers; otherwise
        // the two handlers would set each other off.
        _localCheckBox->onCheckChanged += [this](kx::UIBase*) {
            if (_localCheckBox->isChecked())
                showLocalList();
            else
                showGlobalList();
        };
    }
    if (_globalCheckBox) {
        _globalCheckBox->onCheckChanged += [this](kx::UIBase*) {
            // Handled in the next frame: the sign then follows the list
            // this switch brings up.
            ui()->callUIRefreshFunctionsWithName(kRefreshLoadingEvent, true);
            if (_globalCheckBox->isChecked())
                showGlobalList();
            else
                showLocalList();
        };
    }
}

void UIFormRankBoard::registRefershFunc() {
    ui()->registerUIRefreshFunctionWithName(RankBoardSystem::kGlobalListEvent, this,
                                            [this] { onListEvent(false); });
    ui()->registerUIRefreshFunctionWithName(RankBoardSystem::kLocalListEvent, this,
                                            [this] { onListEvent(true); });
    ui()->registerUIRefreshFunctionWithName(kRefreshLoadingEvent, this, [this] { onRefreshLoading(); });
}

void UIFormRankBoard::onListEvent(bool local) {
    kx::UIListView* list = local ? _localList : _globalList;
    // A list parked out of sight still counts as visible, because placeLists changes only its
    // position. Its event is therefore handled even while the other tab is shown.
    if (!list || !list->isVisible()) return;
    if (local ? _isLocalInit : _isGlobalInit) {
        // The row count may have changed since the list was built, so the slot count is set before
        // the refresh. For example, 20 rows give 22 slots.
        list->setItemPoolAllShowCount(static_cast<int32_t>(rowsOf(local).size()) + kRefreshExtraSlots);
        list->forceRefreshInPoolMode();
    } else {
        initList(local);
    }
    // Also reached when initList found no rows, so an event that brings nothing still ends the
    // loading sign.
    setLoadingVisible(false);
}

void UIFormRankBoard::onRefreshLoading() {
    const bool nickNameOpen = ui()->isPopUpFormExit(kNickNameForm);
    bool listPending = false;
    if (_showType == kShowLocal)
        listPending = !_isLocalInit;
    else if (_showType == kShowGlobal)
        listPending = !_isGlobalInit;
    // The sign is wanted only while the list of the current tab is unbuilt and the nickname form
    // is not in the way. A list built during the tab switch has its flag set by now and gets no
    // sign.
    setLoadingVisible(!nickNameOpen && listPending);
}

void UIFormRankBoard::enterForm() {
    RankBoardSystem* client = rankBoard();
    // Stored before the early returns because onNickNameConfirmed relies on this value and does
    // not ask the client again.
    _hasNetwork = client->hasNetwork();
    if (!client->rankBoardOpen()) return;
    // This branch requests no rows and places no list; both are left to onNickNameConfirmed.
    if (!client->getFirstPopNickName()) {
        kx::UIBase* prompt = ui()->popUpFormByName(kNickNameForm, false);
        if (!prompt) {
            ENGINE_LOGW(kTag, "rank form: the nickname form \"%s\" cannot be opened", kNickNameForm);
            return;
        }
        prompt->setLocalZOrder(kNickNameFormZOrder);
        auto* nickName = dynamic_cast<UIFormPlayerId*>(prompt);
        if (!nickName) {
            ENGINE_LOGW(kTag, "rank form: \"%s\" is not the nickname form; nothing follows it",
                        kNickNameForm);
            return;
        }
        // The prompt may confirm after this form has closed.
        const std::weak_ptr<void> alive = lifeToken();
        nickName->confirmCallBack = [this, alive] {
            if (!alive.expired()) onNickNameConfirmed();
        };
        return;
    }
    // Without a network the lists and tabs keep the state they already have.
    if (!_hasNetwork) return;
    // Rows the client already holds are shown without a new request. When the form enters again
    // with a built global list, this whole step is skipped.
    if (!_isGlobalInit) {
        if (client->getAllUserInfo().empty())
            client->updateUserInfo();
        else
            ui()->callUIRefreshFunctionsWithName(RankBoardSystem::kGlobalListEvent, false);
    }
    // Entering goes back to the global tab even if the country tab was shown last. The tabs are
    // set without their handlers, which would otherwise place the lists and pull a second time.
    placeLists(kShowGlobal);
    enableOtherCheckBox(kShowLocal);
    if (_globalCheckBox) _globalCheckBox->setCheckedWithoutChangeCallFunc(true);
}

// Completes what enterForm left open for the prompt. Unlike enterForm, it turns the loading sign
// on itself when it requests rows, and it places the lists even without a network.
void UIFormRankBoard::onNickNameConfirmed() {
    RankBoardSystem* client = rankBoard();
    if (!_isGlobalInit && _hasNetwork) {
        if (client->getAllUserInfo().empty()) {
            setLoadingVisible(true);
            client->updateUserInfo();
        } else {
            ui()->callUIRefreshFunctionsWithName(RankBoardSystem::kGlobalListEvent, false);
        }
    }
    placeLists(kShowGlobal);
    enableOtherCheckBox(kShowLocal);
    if (_globalCheckBox) _globalCheckBox->setCheckedWithoutChangeCallFunc(true);
}

void UIFormRankBoard::pullGlobalInfo() {
    // Raising the list event instead of calling initGlobalList sends held rows through
    // onListEvent, which also hides the loading sign.
    if (rankBoard()->getAllUserInfo().empty())
        rankBoard()->pullGlobalInfo();
    else
        ui()->callUIRefreshFunctionsWithName(RankBoardSystem::kGlobalListEvent, false);
}

void UIFormRankBoard::pullLocalInfo() {
    if (rankBoard()->getCountryUserInfo().empty())
        rankBoard()->pullLocalInfo();
    else
        ui()->callUIRefreshFunctionsWithName(RankBoardSystem::kLocalListEvent, false);
}

void UIFormRankBoard::initGlobalList() { initList(false); }

void UIFormRankBoard::initLocalList() { initList(true); }

void UIFormRankBoard::initList(bool local) {
    kx::UIListView* list = local ? _localList : _globalList;
    const std::vector<RankBoardUserInfo>& rows = rowsOf(local);
    // Leaving without rows keeps the init flag false, so a later event or tab switch tries again.
    if (!list || rows.empty()) return;
    // A layout without the row control builds no rows: said once per list,
    // though the pool asks for a row every frame.
    auto told = std::make_shared<bool>(false);
    // `told` is shared through a pointer so that copies of this callable see the same flag; a bool
    // per copy could repeat the warning.
    auto makeRow = [local, told]() -> engine::Node* {
        RankBoardItem* item = RankBoardItem::create();
        if (!item && !*told) {
            *told = true;
            ENGINE_LOGW(kTag, "rank form: no row control \"%s\"; the %s list stays empty",
                        RankBoardItem::kRowControl, local ? "country" : "global");
        }
        return item;
    };
    // With 20 rows the list gets 24 slots served by 12 pooled items. The binder captures only
    // `local` and fetches the rows on each call, so it holds no reference into the vector.
    list->setUseItemPoolMode(true, true, kPooledItems, static_cast<int32_t>(rows.size()) + kInitExtraSlots,
                             makeRow,
                             [local](engine::Node* node, int32_t index) { bindRow(local, node, index); });
    list->jumpToPercent(0.0f);
    (local ? _isLocalInit : _isGlobalInit) = true;
}

void UIFormRankBoard::showLocalList() {
    if (_localCheckBox) _localCheckBox->setCheckedWithoutChangeCallFunc(true);
    if (_globalCheckBox) _globalCheckBox->setCheckedWithoutChangeCallFunc(false);
    placeLists(kShowLocal);
    // A built list is not pulled again on later switches; from then on list events refresh it.
    if (!_isLocalInit) pullLocalInfo();
}

void UIFormRankBoard::showGlobalList() {
    if (_globalCheckBox) _globalCheckBox->setCheckedWithoutChangeCallFunc(true);
    if (_localCheckBox) _localCheckBox->setCheckedWithoutChangeCallFunc(false);
    placeLists(kShowGlobal);
    if (!_isGlobalInit) pullGlobalInfo();
}

void UIFormRankBoard::placeLists(ShowFormType type) {
    if (type == kShowLocal) {
        if (_localList) _localList->setPosition(_localListPos);
        if (_globalList) _globalList->setPosition(kHiddenListPosition);
    } else {
        if (_globalList) _globalList->setPosition(_globalListPos);
        if (_localList) _localList->setPosition(kHiddenListPosition);
    }
    _showType = type;
}

void UIFormRankBoard::switchList(ShowFormType type, bool noPull) {
    if (type == kShowLocal) {
        placeLists(kShowLocal);
        if (!_isLocalInit && !noPull) pullLocalInfo();
    } else if (type == kShowGlobal) {
        placeLists(kShowGlobal);
        if (!_isGlobalInit && !noPull) pullGlobalInfo();
    } else {
        // A value that is neither enumerator moves nothing and is only recorded; onRefreshLoading
        // then finds no list pending.
        _showType = type;
    }
}

void UIFormRankBoard::enableOtherCheckBox(ShowFormType type) {
    if (type == kShowLocal) {
        if (_localCheckBox) _localCheckBox->setCheckedWithoutChangeCallFunc(false);
    } else if (type == kShowGlobal) {
        if (_globalCheckBox) _globalCheckBox->setCheckedWithoutChangeCallFunc(false);
    }
}

void UIFormRankBoard::setLoadingVisible(bool visible) {
    if (_loading) _loading->setVisible(visible);
}

}  // namespace qor
