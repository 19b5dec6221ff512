/*
 * Folds a set of member widgets in and out of a check box and re-packs them when a system variable
 * changes. The constructor reads the record's slots at once, but the box and the members are
 * looked up in a job queued for the next frame, which sets _ready last. From then on two inputs
 * drive the movement: update polls the variable, and the box's check delegate calls
 * doChildShrinkLogic. Both work on shownMembers, whose k-th entry goes to _slots[k], so a slot
 * belongs to a place in the order and not to a member.
 */
#include "qorCore/widgets/UIShrinkGroup.h"

#include <algorithm>
#include <memory>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/Tools.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UICheckBox.h"

namespace kx {

using engine::Vec2;

namespace {
const char* const kTag = "UIShrinkGroup";
// The values are the indices handed to the record readers, so an entry added in the middle would
// shift the slots after it.
enum Slot : size_t {
    kSlotEnter = 0,
    kSlotOut,
    kSlotToggle,
    kSlotMembers,
    kSlotVariable,
    kSlotDuration,
    kSlotAppear,
};

// The work runs after the caller has returned, so objects it captures may be gone by then; the
// callers below capture a lifeToken and test it first.
void performNextFrame(std::function<void()> work) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

// The member's flight: its touch is off while it moves.
engine::FiniteTimeAction* touchOff(UIBase* member) {
    return engine::CallFunc::create([member] { member->setEnableUserTouch(false); });
}
// Ends each run that touchOff begins; a run stopped before this step leaves the member's touch
// off.
engine::FiniteTimeAction* touchOn(UIBase* member) {
    return engine::CallFunc::create([member] { member->setEnableUserTouch(true); });
}
}  // namespace

UIShrinkGroup::UIShrinkGroup(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIShrinkGroup::~UIShrinkGroup() = default;

void UIShrinkGroup::initWith(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    // This call and the placement below take no names, so they rely on the ones set just before.
    initZOrderFromBlock();
    initPlacementFromBlock();
    setAnchorType(kAnchorCenter);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);

    const std::string toggleName = readStringSlot(record, kSlotToggle);
    const std::string memberList = readStringSlot(record, kSlotMembers);
    const int32_t variable = readIntSlot(record, kSlotVariable);
    _duration = readFloatSlot(record, kSlotDuration);
    const engine::Rect appear =
        SingletonT<UIManager>::getInstance()->getBlockRect(formName, readStringSlot(record, kSlotAppear));
    const float H = SingletonT<GlobleConfig>::getInstance()->designSize.height;
    // The block's y counts down from the top and the scene's counts up from the bottom, hence the
    // flip: with H = 640, a block at (100, 40) sized 60 x 20 gives the point (130, 590).
    _appearPoint =
        Vec2(appear.origin.x + appear.size.width / 2, H - (appear.origin.y + appear.size.height / 2));
    if (variable >= 0)
        _valueSource = [variable] {
            return SingletonT<EditorDataManager>::getInstance()->getSystemVariateValue(variable);
        };

    // The box and the members are built after the group.
    const std::weak_ptr<void> alive = lifeToken();
    performNextFrame([this, alive, toggleName, memberList] {
        if (alive.expired()) return;
        delayInitBy(toggleName, memberList);
        // The conversion depends on the group's parents, which are not set yet while the
        // constructor runs.
        _appearPoint = convertToNodeSpace(_appearPoint);
    });
    initHiddenFromBlock();
    scheduleUpdate();
}

void UIShrinkGroup::delayInitBy(const std::string& toggleName, const std::string& memberList) {
    auto* father = dynamic_cast<UIBase*>(getParent());
    UICheckBox* toggle =
        father ? dynamic_cast<UICheckBox*>(father->findChildByName(getFormName(), toggleName)) : nullptr;
    if (!toggle) {
        ENGINE_LOGW(kTag, "\"%s\": no check box \"%s\" beside it; the group stays folded as it is",
                    getElementName().c_str(), toggleName.c_str());
        return;
    }
    // The box is connected before the member list is read. If the list then fails, _slots is still
    // empty, so the loops in doChildShrinkLogic run zero times.
    _toggle = toggle;
    // The box may outlive the group, and its delegate has no removal.
    const std::weak_ptr<void> alive = lifeToken();
    toggle->onCheckChanged += [this, alive](UIBase* box) {
        if (alive.expired()) return;
        doChildShrinkLogic(static_cast<UICheckBox*>(box)->isChecked(), false);
    };

    std::vector<std::string> fields;
    if (!memberList.empty() && memberList != "empty") fields = Tools::split(memberList, "|");
    // Four fields, for example, give a whole triple at i = 0 and fail at i = 3, because 6 > 4; the
    // first member is already hidden by then and _ready stays false.
    for (size_t i = 0; i < fields.size(); i += 3) {
        if (i + 3 > fields.size()) {
            ENGINE_LOGW(kTag, "\"%s\": member list \"%s\" is not name, show-from, order triples",
                        getElementName().c_str(), memberList.c_str());
            return;
        }
        UIBase* member = findChildByName(getFormName(), fields[i]);
        if (!member || member == this) {
            ENGINE_LOGW(kTag, "\"%s\": no member \"%s\" inside it", getElementName().c_str(),
                        fields[i].c_str());
            return;
        }
        _members.push_back({member, Tools::toInt(fields[i + 1]), Tools::toInt(fields[i + 2])});
        member->setVisible(false);
    }
    // Members with equal order keep their sequence from the list.
    std::stable_sort(_members.begin(), _members.end(),
                     [](const ShrinkChildData& a, const ShrinkChildData& b) { return a.order < b.order; });
    // Taken after the sort: for "a|0|2|b|5|1" the members become b, a, and slot 0 is b's saved
    // position.
    _slots.clear();
    for (const ShrinkChildData& data : _members) _slots.push_back(data.child->getSavedPosition());
    _ready = true;
}

void UIShrinkGroup::update(float /*dt*/) {
    if (!_ready || !_valueSource) return;
    const int32_t value = _valueSource();
    // A source that reports -1 matches the starting value, so nothing is shown until it reports
    // something else.
    if (value == _currentValue) return;
    // Read before _currentValue is overwritten; the new value must in turn be stored before the
    // calls below, since shownMembers compares against it.
    const bool first = _currentValue < 0;
    _currentValue = value;
    if (first) {
        firstShowChild();
        // The instant flag matters only when the box is unchecked; a checked box still flies the
        // members out.
        if (_toggle) doChildShrinkLogic(_toggle->isChecked(), true);
    } else {
        showChildInUpdate(false);
    }
}

// The result keeps the sorted order of _members. With show-from values 0, 5 and 2 and a current
// value of 3, it holds the first and third members, which then take slots 0 and 1.
std::vector<UIBase*> UIShrinkGroup::shownMembers() const {
    std::vector<UIBase*> shown;
    for (const ShrinkChildData& data : _members)
        if (data.child && data.showFrom <= _currentValue) shown.push_back(data.child);
    return shown;
}

void UIShrinkGroup::firstShowChild() {
    const std::vector<UIBase*> shown = shownMembers();
    for (size_t k = 0; k < shown.size() && k < _slots.size(); ++k) {
        shown[k]->setPosition(_slots[k]);
        shown[k]->setVisible(true);
    }
}

// The action runs on the box and captures only the box, so touch returns even if the group is
// destroyed meanwhile. Without the stop, a 0.3 s pause renewed at 0.2 s would be ended by the
// first one at 0.3 s instead of lasting until 0.5 s.
void UIShrinkGroup::pauseToggleTouch() {
    if (!_toggle) return;
    UICheckBox* toggle = _toggle;
    // A later pause counts its duration afresh.
    toggle->stopActionByTag(kTogglePauseTag);
    toggle->setEnableUserTouch(false);
    engine::Action* pause =
        engine::Sequence::create(engine::DelayTime::create(_duration),
                                 engine::CallFunc::create([toggle] { toggle->setEnableUserTouch(true); }));
    pause->setTag(kTogglePauseTag);
    toggle->runAction(pause);
}

void UIShrinkGroup::doChildShrinkLogic(bool open, bool instant) {
    if (!_toggle) return;
    Vec2 gather = _toggle->getPosition();
    // The box may have another parent than the members, so its position goes through world space
    // into the group's own space, where the members move.
    if (engine::Node* parent = _toggle->getParent())
        gather = convertToNodeSpace(parent->convertToWorldSpace(gather));
    // The pause lasts as long as a flight, so the player cannot toggle the box again halfway
    // through one.
    pauseToggleTouch();
    const std::vector<UIBase*> shown = shownMembers();
    for (size_t k = 0; k < shown.size() && k < _slots.size(); ++k) {
        UIBase* member = shown[k];
        engine::FiniteTimeAction* run = nullptr;
        if (open) {
            member->setPosition(gather);
            run = engine::Sequence::create(
                touchOff(member), engine::Show::create(),
                engine::EaseSineOut::create(engine::MoveTo::create(_duration, _slots[k])), touchOn(member));
        } else if (!instant) {
            member->setPosition(_slots[k]);
            run = engine::Sequence::create(
                touchOff(member), engine::EaseSineOut::create(engine::MoveTo::create(_duration, gather)),
                engine::Hide::create(), touchOn(member));
        } else {
            // Here the hide precedes the move, so the member travels to the box unseen.
            member->setPosition(_slots[k]);
            run = engine::Sequence::create(
                touchOff(member), engine::Hide::create(),
                engine::EaseSineOut::create(engine::MoveTo::create(_duration, gather)), touchOn(member));
        }
        member->runAction(run);
        // A closing member disappears when its run reaches the hide.
        member->setVisible(true);
    }
}

void UIShrinkGroup::showChildInUpdate(bool bounce) {
    pauseToggleTouch();
    const std::vector<UIBase*> shown = shownMembers();
    for (size_t k = 0; k < shown.size() && k < _slots.size(); ++k) {
        UIBase* member = shown[k];
        const Vec2& slot = _slots[k];
        // Visibility marks the newcomers, so it is tested before the setVisible below. After a
        // fold the members are hidden too and also start from the appear point.
        if (!member->isVisible()) {
            member->setPosition(_appearPoint);
            member->runAction(engine::EaseSineOut::create(engine::MoveTo::create(_duration, slot)));
        } else {
            member->runAction(engine::EaseBounceOut::create(engine::MoveTo::create(_duration, slot)));
        }
        if (bounce) member->runAction(engine::EaseBounceOut::create(engine::MoveTo::create(_duration, slot)));
        member->setVisible(true);
    }
}

// The entry leaves _members a frame before the node is detached, so no later pass starts a move on
// a member about to go. The name is copied into the job because the caller's string may not live
// that long. If one of three shown members is removed, the other two take slots 0 and 1 at the
// next re-pack.
void UIShrinkGroup::removeSpecifyChildByName(const std::string& name) {
    const std::weak_ptr<void> alive = lifeToken();
    performNextFrame([this, alive, name] {
        if (alive.expired()) return;
        auto it = std::find_if(_members.begin(), _members.end(), [&name](const ShrinkChildData& data) {
            return data.child && data.child->getElementName() == name;
        });
        if (it == _members.end()) return;
        UIBase* member = it->child;
        member->setVisible(false);
        _members.erase(it);
        // The member can be destroyed in the frame between, so its own token guards the removal,
        // not the group's.
        const std::weak_ptr<void> held = member->lifeToken();
        performNextFrame([member, held] {
            if (!held.expired()) member->removeFromParent();
        });
    });
}

}  // namespace kx
