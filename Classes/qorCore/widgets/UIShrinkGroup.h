#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace kx {

class UICheckBox;

// Control type 16: a fold-out group of its member widgets, folded by a check
// box of the same form. Checking the box flies the shown members out of the
// box's position into their slots; unchecking flies them back and hides
// them. Which members are shown follows an editor system variable, polled
// every frame: a member is shown from its show-from value on, and the shown
// ones pack into the first slots in their order, so members not yet
// available leave no gaps. A change of the variable re-packs them (newly
// shown ones come from the appear point) whatever the box's state.
//
// Slots: 0 enter action, 1 out action (ints), 2 the check box's control
// name (looked up through the group's father widget), 3 the member list
// (control name, show-from value, order, ... joined by "|"), 4 the system
// variable id (negative: none, the group never shows members on its own),
// 5 duration of every move and of the box's touch pause (float), 6 the
// control whose block centre is the appear point.
//
// The box and the members are wired one frame after creation. A box or a
// member that cannot be found, or a member list that is not whole triples
// (one line in the log), leaves the group inert: the members read so far
// stay hidden and nothing moves. The members are the group's children:
// take one out through removeSpecifyChildByName, which the group follows.
class UIShrinkGroup : public CreateT<UIShrinkGroup, UIBase> {
public:
    struct ShrinkChildData {
        UIBase* child = nullptr;  // a child of the group, not retained
        int32_t showFrom = 0;     // shown while the variable is at least this
        int32_t order = 0;        // display order, ascending
    };
    // The tag of the box's touch pause (on the box itself).
    static constexpr int kTogglePauseTag = 116;

    UIShrinkGroup(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    ~UIShrinkGroup() override;

    // Once ready and with a variable: the first value other than -1 shows
    // the members in their slots and folds them as the box stands (without
    // a flight out when closed); every later change re-packs them.
    void update(float dt) override;

    // The set-up of the frame after creation: finds the box and the members.
    void delayInitBy(const std::string& toggleName, const std::string& memberList);
    // Flies the shown members out of the box (open) or into it; instant
    // closing hides them before they move. Nothing without a box.
    void doChildShrinkLogic(bool open, bool instant);
    // Puts the shown members in their slots, visible, at once.
    void firstShowChild();
    // Moves the shown members to their slots: hidden ones from the appear
    // point with a sine ease-out, visible ones with a bounce; the box's
    // state is not consulted.
    void showChildInUpdate(bool bounce);
    // In the next frame: the first member of that control name is hidden
    // and leaves the members, and its parent a frame later. The slots stay.
    void removeSpecifyChildByName(const std::string& name);

    UICheckBox* getToggle() const { return _toggle; }
    const std::vector<engine::Vec2>& getSlots() const { return _slots; }
    const std::vector<ShrinkChildData>& getMembers() const { return _members; }
    bool isReady() const { return _ready; }
    int32_t getCurrentValue() const { return _currentValue; }
    float getDuration() const { return _duration; }
    // In the group's own space once wired; design space before.
    const engine::Vec2& getAppearPoint() const { return _appearPoint; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    // The members taking part at the current value, in order.
    std::vector<UIBase*> shownMembers() const;
    // Switches the box's user touch off for the duration.
    void pauseToggleTouch();

    UICheckBox* _toggle = nullptr;          // a widget of the same form, not retained; null while inert
    std::vector<engine::Vec2> _slots;       // the members' rest positions, by order
    std::vector<ShrinkChildData> _members;  // sorted by order
    bool _ready = false;
    int32_t _currentValue = -1;  // the last value read; -1 before the first
    float _duration = 0;
    engine::Vec2 _appearPoint;
    std::function<int()> _valueSource;  // empty when slot 4 is negative
};

}  // namespace kx
