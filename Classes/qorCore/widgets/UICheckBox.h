#pragma once

#include <cstdint>
#include <string>

#include "qorCore/animation/AnimationID.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/Delegate.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace kx {

class AniPlayer;

// Control type 5: a two-state box. Its looks are the element's block
// animations (normal 2-4, checked 19-21, a third one 22-24 that only
// setSelect shows); a tap toggles it (check mode 0) or only checks it
// (check mode 1, a radio member); every state change fires onCheckChanged
// unless told not to, and plays the check or uncheck action.
//
// Slots (all int): 0 anchor type, 1 enter action, 2 out action, 3 starts
// checked (1), 4 check action, 5 uncheck action, 6 user touch on (1),
// 7 look mode, 8 looks follow the language (1), 9 the listener swallows (1).
class UICheckBox : public CreateSimpleT<UICheckBox, UIBase> {
public:
    // 0: the checked look replaces the normal one; 1: it is drawn over it;
    // other values leave the looks' visibility alone.
    enum LookMode : int32_t { kLookReplace = 0, kLookOver = 1 };
    // 0: a tap toggles; 1: a tap only checks; other values: a tap changes nothing.
    enum CheckMode : int32_t { kCheckToggle = 0, kCheckOnly = 1 };
    // The tag of the running check or uncheck action (with its end step).
    static constexpr int kCheckActionTag = 103;

    UICheckBox(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);
    ~UICheckBox() override;

    // Fired with the box whenever its state is set, unless silently.
    Delegate<void, UIBase*> onCheckChanged;

    // When the state changes: the looks, the delegate, the action.
    void setChecked(bool checked);
    // When the state changes: the looks and the action, no delegate.
    void setCheckedWithoutChangeCallFunc(bool checked);
    // Even when the state does not change.
    void setCheckedForce(bool checked);
    // The core: nothing while not selectable; the second flag has no effect.
    void setChecked(bool checked, bool unused, bool silent);
    bool isChecked() const { return _checked; }

    // Stores the selectable flag, hides the normal and checked looks and
    // shows the third one.
    void setSelect(bool selectable);
    bool isSelectable() const { return _selectable; }
    // which 0 replaces the normal look, 1 the checked look (the old one
    // leaves in the next frame); other values do nothing. The new look's
    // visibility is not matched to the state.
    void setAnimationID(const AnimationID& id, int which);

    int32_t getCheckMode() const { return _checkMode; }
    void setCheckMode(int32_t mode) { _checkMode = mode; }
    int32_t getLookMode() const { return _lookMode; }
    int32_t getCheckActionID() const { return _checkActionId; }
    int32_t getUncheckActionID() const { return _uncheckActionId; }
    bool isLanguageFollowed() const { return _followLanguage; }
    // While the check or uncheck action runs. A sequence stopped before its
    // end (stopAllActions, a cleanup) leaves the box idle, not busy for good.
    bool isBusy() const;
    bool isPressed() const { return _pressed; }
    AniPlayer* getNormalLook() const { return _normalLook; }
    AniPlayer* getCheckedLook() const { return _checkedLook; }
    AniPlayer* getThirdLook() const { return _thirdLook; }

    // Places the box from its block rectangle for the anchor type, relative
    // to its father's rectangle centre when the father is a widget with a
    // block, and offsets the normal and checked looks so that they stay on
    // the block's centre; the position is the rest position.
    void setAnchorType(UIAnchorType type) override;
    // Also the rest position.
    void setPosition(const engine::Vec2& position) override;
    using UIBase::setPosition;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    void initTouch(bool swallow);
    void showLooks();
    void runStateAction();

    int32_t _lookMode = kLookReplace;
    AniPlayer* _normalLook = nullptr;   // a child at z 0, or null
    AniPlayer* _checkedLook = nullptr;  // a child at z 1, or null
    AniPlayer* _thirdLook = nullptr;    // a hidden child at z 0, or null
    bool _checked = false;
    engine::Vec2 _pressPosition;  // world origin at the press
    bool _pressed = false;
    int32_t _checkActionId = -1;
    int32_t _uncheckActionId = -1;
    int32_t _checkMode = kCheckToggle;
    bool _selectable = true;
    bool _followLanguage = false;
    bool _busy = false;  // set with the action, cleared by its end step
};

}  // namespace kx
