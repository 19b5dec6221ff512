#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qorCore/animation/AnimationID.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
class Label;
}  // namespace engine

namespace kx {

class AniPlayer;
class UIButton;

// Control type 9: a push button with a cool-down display. An inner push
// button (the same record and names; its slots 9 and 10 unread) takes the
// touches, so the touch callbacks set here are the inner button's and
// receive it; the hold callback stays here and never fires. Over it: a mask
// animation (block animation 2) shown while the skill is not ready, a
// bitmap-font count shown while above 0, and an effect animation added the
// first time the state names one (later effects do not change it).
//
// The owner sets `stateProvider`, which the widget calls every frame with
// its skill state and display mode; the display follows the state.
//
// Slots: 0-8 as the push button's (also read by the inner button), 9 count
// font file, 10 unused, 11 count colour ARGB (uint), 12 display mode. A
// count font that does not load leaves no count label.
class UISkillButton : public CreateT<UISkillButton, UIBase> {
public:
    struct SkillState {
        AnimationID effect = noAnimation();
        bool ready = true;
        int32_t count = 0;
        AnimationID secondAnimation = noAnimation();  // not used by the widget
    };
    using StateProvider = std::function<void(UISkillButton*, SkillState&, int32_t displayMode)>;

    UISkillButton(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    ~UISkillButton() override;

    StateProvider stateProvider;

    UIButton* getInnerButton() const { return _button; }
    AniPlayer* getMaskPlayer() const { return _mask; }
    AniPlayer* getEffectPlayer() const { return _effect; }
    engine::Label* getCountLabel() const { return _countLabel; }
    int32_t getDisplayMode() const { return _displayMode; }
    const SkillState& getSkillState() const { return _state; }

    void setContentSize(const engine::Size& size) override;
    void setVisible(bool visible) override;
    void update(float dt) override;
    void setTouchEnterCallback(UITouchCallback callback) override;
    void setTouchingCallback(UITouchCallback callback) override;
    void setTouchEndCallback(UITouchCallback callback) override;
    void setTouchDoubleCallback(UITouchCallback callback) override;
    void setTouchCancelCallback(UITouchCallback callback) override;
    void setTouchEnable(bool enable) override;
    void setEnableUserTouch(bool enable) override;

    static AnimationID noAnimation() {
        AnimationID id;
        id.classId = -1;
        id.actionId = -1;
        return id;
    }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    void showEffect(const AnimationID& id);

    AnimationID _shownEffect = noAnimation();
    UIButton* _button = nullptr;           // a child
    AniPlayer* _effect = nullptr;          // the inner button's child from the frame after it is made
    AniPlayer* _mask = nullptr;            // the inner button's child; null without animation 2
    engine::Label* _countLabel = nullptr;  // the inner button's child; null when the font does not load
    SkillState _state;
    bool _shownReady = true;
    int32_t _shownCount = 0;
    int32_t _displayMode = -1;
};

}  // namespace kx
