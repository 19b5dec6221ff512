#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace kx {
class Spine;
class UIButton;
class UICheckBox;
class UIListView;
}  // namespace kx

namespace qor {

// The form "rank": the month's global list "tb1" and the list of the
// player's country "tb7", switched by the tabs "bt2" (global) and "bt3"
// (country), with a spinning loading sign while rows are on their way. The
// rows live in the rank-board client; the lists show them through pooled
// RankBoardItem rows. The first opening asks for a nickname through the
// form "player_id" before anything is requested.
//
// A hidden list is not made invisible: it is moved out of sight to
// (0, 10000), and the shown one is put back where the layout placed it.
// Every control is optional: a layout without one of them shows less, it
// never fails.
class UIFormRankBoard : public kx::CreateSimpleT<UIFormRankBoard, kx::UICustomBase> {
public:
    enum ShowFormType : int32_t { kShowGlobal = 0, kShowLocal = 1 };

    static constexpr const char* kFormName = "rank";
    static constexpr const char* kNickNameForm = "player_id";
    static constexpr const char* kRefreshLoadingEvent = "RefreshLoading";
    static constexpr const char* kButtonSound = "sounds/button_push.mp3";
    // The close button's editor action: the form runs its out action.
    static constexpr int kCloseAction = 87;
    static constexpr int kNickNameFormZOrder = 100;
    static constexpr int kLoadingZOrder = 10;
    static constexpr int kPooledItems = 12;
    // The lists show a few empty slots below the last row.
    static constexpr int kInitExtraSlots = 4;
    static constexpr int kRefreshExtraSlots = 2;
    // Rows up to this index enter one after another, 0.1 s apart.
    static constexpr int kLastAnimatedRow = 10;
    static constexpr float kRowEnterStep = 0.1f;
    static const engine::Vec2 kHiddenListPosition;

    explicit UIFormRankBoard(kx::CustomControlCreateFuncParameters parameters);
    ~UIFormRankBoard() override;

    void onEnter() override;

    // Finds the lists, tabs and close button, wires the close button,
    // remembers the lists' places and adds the hidden loading sign.
    void initBase();
    // The global tab checked, the country tab not, and their handlers.
    void initCheckBox();
    // The two list events and "RefreshLoading", for as long as the form is on stage.
    void registRefershFunc();
    // Each time the form enters the stage: the nickname prompt on the first
    // opening, else the global list (pulled when the client holds none).
    void enterForm();

    // Asks the client for the rows when it holds none, else builds the list
    // from the rows it holds at once.
    void pullGlobalInfo();
    void pullLocalInfo();
    // Puts the list into item-pool mode over the client's rows (nothing
    // without rows).
    void initGlobalList();
    void initLocalList();

    // The tab handlers' switch without touching the tabs; `noPull` keeps a
    // list that is not built yet from pulling.
    void switchList(ShowFormType type, bool noPull);
    // Unchecks the tab of `type` without its change handler.
    void enableOtherCheckBox(ShowFormType type);
    void setLoadingVisible(bool visible);

    // --- state for callers and tests ---------------------------------------
    kx::UIListView* getGlobalList() const { return _globalList; }
    kx::UIListView* getLocalList() const { return _localList; }
    kx::Spine* getLoading() const { return _loading; }
    kx::UICheckBox* getGlobalCheckBox() const { return _globalCheckBox; }
    kx::UICheckBox* getLocalCheckBox() const { return _localCheckBox; }
    kx::UIButton* getCloseButton() const { return _closeButton; }
    const engine::Vec2& getGlobalListPos() const { return _globalListPos; }
    const engine::Vec2& getLocalListPos() const { return _localListPos; }
    bool isGlobalInit() const { return _isGlobalInit; }
    bool isLocalInit() const { return _isLocalInit; }
    bool hasNetwork() const { return _hasNetwork; }
    ShowFormType getShowType() const { return _showType; }

private:
    // The tab handlers' two switches: the tabs set without their handlers,
    // the lists placed, and the list pulled unless it is built.
    void showGlobalList();
    void showLocalList();
    // Only the lists' places and the show type.
    void placeLists(ShowFormType type);
    void onNickNameConfirmed();
    void onListEvent(bool local);
    void onRefreshLoading();
    void initList(bool local);

    kx::UIListView* _globalList = nullptr;      // "tb1", a descendant; null when the layout lacks it
    kx::UIListView* _localList = nullptr;       // "tb7"
    kx::Spine* _loading = nullptr;              // a child; null when the skeleton cannot be had
    kx::UICheckBox* _localCheckBox = nullptr;   // "bt3"
    kx::UICheckBox* _globalCheckBox = nullptr;  // "bt2"
    engine::Vec2 _globalListPos;
    engine::Vec2 _localListPos;
    bool _isGlobalInit = false;  // the list is in item-pool mode
    bool _isLocalInit = false;
    bool _hasNetwork = false;
    ShowFormType _showType = kShowGlobal;
    kx::UIButton* _closeButton = nullptr;  // "bt1"
};

}  // namespace qor
