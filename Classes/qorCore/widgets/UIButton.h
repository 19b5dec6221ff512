#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qorCore/animation/AnimationID.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/widgets/UIAniBox.h"

namespace engine {
class Event;
class EventListenerTouchAllAtOnce;
class Touch;
}  // namespace engine

namespace kx {

// Control type 1: the push button. It shows its block's animation as the
// animation box does, gives a press look (the press action, a pressed
// animation, or a shrink to 0.7 in 0.05 s) and turns touches into the
// widget's touch callbacks: enter on a press, touching on every 0.05 s tick
// while held, hold once after the hold delay, double on a second press
// within 4 ticks, end on a click, cancel when the touch slides out, ends
// outside, ends after the button itself moved 20 points or more (a list
// scrolled it), or is taken by the system.
//
// One finger (touch mode other than 1): only touch id 0, while the button and
// every ancestor are visible, user touch is on, the touch-group mask is
// allowed, the UI manager's click lock is not above 0 and neither the enter
// nor the out action (tags 100, 101) runs. A click resets the click lock to 0.
// Several fingers (touch mode 1): the first touch of a batch inside the
// button is tracked; no move check, click lock or click action; a system
// cancel of the tracked touch ends the press as a release outside does.
//
// Slots: 0-2 as the animation box, 3 press action, 4 release action, 5 touch
// mode, 6 virtual button id (-1 none), 7 click action,
// 8 the one-finger listener swallows when 1, 9 press-look mode (0 shrink,
// 1 pressed animation once, 2 pressed animation looped; optional, stand-alone
// only), 10 language pictures when 1 (optional, stand-alone only).
class UIButton : public CreateSimpleT<UIButton, UIAniBox> {
public:
    enum PressLook : int32_t { kPressShrink = 0, kPressAnimationOnce = 1, kPressAnimationLoop = 2 };
    static constexpr float kTickInterval = 0.05f;
    static constexpr int kDoubleTapTicks = 4;
    static constexpr float kClickMoveLimit = 20.0f;
    static constexpr float kPressedScale = 0.7f;
    static constexpr float kPressLookSeconds = 0.05f;
    static constexpr const char* kTickKey = "UIButtonTick";

    // An empty button for the widgets that build one inside themselves (the
    // skill button): initWith does the rest.
    UIButton() = default;
    UIButton(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    ~UIButton() override;

    // `standAlone` false skips slots 9 and 10 (a button inside another widget).
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record, bool standAlone);
    // A code-built button showing that animation, with a swallowing
    // one-finger listener unless `touchMode` is 1.
    void initWith(const std::string& fileStem, int32_t actionId, AniPlayState playState, int32_t touchMode);
    void initWith(int32_t formIndex, int32_t elementIndex, int32_t touchMode);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancel(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // The tracked touch taken by the system: the press ends as outside.
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

    // The first of these three schedules the 0.05 s tick.
    void setTouchingCallback(UITouchCallback callback) override;
    void setTouchDoubleCallback(UITouchCallback callback) override;
    void setTouchAndHoldCallback(UITouchCallback callback, float delay) override;
    // Several fingers: only the enabled flag; one finger: the base's
    // touch-hiding layer.
    void setTouchEnable(bool enable) override;
    void update(float dt) override;

    int32_t getButtonTouchMode() const { return _touchMode; }
    int32_t getPressActionID() const { return _pressActionId; }
    int32_t getReleaseActionID() const { return _releaseActionId; }
    int32_t getClickActionID() const { return _clickActionId; }
    int32_t getPressLookMode() const { return _pressLookMode; }
    int32_t getVirtualButtonID() const { return _virtualButtonId; }
    const AnimationID& getNormalAnimation() const { return _normalAni; }
    const AnimationID& getPressedAnimation() const { return _pressedAni; }
    bool isPressed() const { return _pressed; }
    int32_t getTickCount() const { return _tickCount; }
    bool isUpdateScheduled() const { return _updateScheduled; }
    bool isMultiTouchEnabled() const { return _multiTouchEnabled; }
    engine::EventListenerTouchAllAtOnce* getMultiTouchListener() const { return _multiListener; }

private:
    void initTouchListener(bool swallow);
    // The button's own callbacks report to the virtual controller under its
    // id: enter pressed, touching held, end and cancel not held and
    // released, double double. A form's own callback of a kind replaces that
    // kind's report.
    void installVirtualButtonReports();
    void scheduleTick();
    bool touchInside(const engine::Touch* touch) const;
    bool isBusyWithEnterOrOut() const;
    engine::Vec2 worldOrigin() const;
    void runPressLook();
    void runReleaseLook();
    void runDoubleTapRule();
    void fire(const UITouchCallback& callback);

    int32_t _touchMode = kTouchOneByOne;
    int32_t _pressActionId = -1, _releaseActionId = -1, _clickActionId = -1;
    int32_t _pressLookMode = kPressShrink;
    int32_t _virtualButtonId = -1;
    AnimationID _normalAni, _pressedAni;
    bool _pressed = false;
    engine::Vec2 _pressPosition;  // the world origin at the press
    int32_t _trackedTouchId = -1;
    static constexpr int32_t kNoTouch = -1;
    int32_t _tickCount = 0, _lastTapTick = 0;
    bool _firstTapPending = true;
    bool _updateScheduled = false;
    bool _multiTouchEnabled = true;
    float _holdTime = 0;
    bool _holdFired = false;
    engine::EventListenerTouchAllAtOnce* _multiListener = nullptr;  // owned by the dispatcher
};

}  // namespace kx
