/*
 * Turns the check boxes among its child elements into a radio set by listening to their change
 * delegates. The constructor stores the member names and queues the wiring, which later subscribes
 * to each box found under those names.
 */
#include "qorCore/widgets/UICheckBoxGroup.h"

#include <memory>

#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "qorCore/data/Tools.h"
#include "qorCore/widgets/UICheckBox.h"

namespace kx {

namespace {
constexpr size_t kSlotNames = 3;
}  // namespace

UICheckBoxGroup::UICheckBoxGroup(const std::string& formName, const std::string& elementName,
                                 const UISourceControlData& record) {
    UIAniBox::initWith(formName, elementName, record, false);
    const std::vector<std::string> names = splitNames(readStringSlot(record, kSlotNames));
    // emplace keeps the first index of a repeated name: "a|b|a" stores a as 0 and b as 1.
    for (size_t i = 0; i < names.size(); ++i) _memberIndexByName.emplace(names[i], static_cast<int32_t>(i));
    // The members are built after the group: wire them in the next frame.
    const std::weak_ptr<void> alive = lifeToken();
    // The queued call can outlive the group, so it tests the life token before it touches any
    // member.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([this, alive] {
        if (!alive.expired()) wireRadio();
    });
}

UICheckBoxGroup::~UICheckBoxGroup() = default;

std::vector<std::string> UICheckBoxGroup::splitNames(const std::string& list) {
    if (list.empty() || list == "empty") return {};
    return Tools::split(list, "|");
}

std::vector<UICheckBox*> UICheckBoxGroup::getMemberBoxes() const {
    std::vector<UICheckBox*> boxes;
    for (UIBase* element : getElements()) {
        if (!_memberIndexByName.count(element->getElementName())) continue;
        if (auto* box = dynamic_cast<UICheckBox*>(element)) boxes.push_back(box);
    }
    return boxes;
}

void UICheckBoxGroup::wireRadio() {
    const std::weak_ptr<void> alive = lifeToken();
    for (UICheckBox* box : getMemberBoxes()) {
        box->setCheckMode(UICheckBox::kCheckOnly);
        // The members are looked up again at each change: a member taken
        // out of the group since is left alone.
        box->onCheckChanged += [this, alive](UIBase* changed) {
            if (alive.expired()) return;
            // The silent setter keeps this loop from firing the delegates again and re-entering
            // itself. The box that changed is passed true whatever its new state, so unchecking
            // the current member from code checks it again.
            for (UICheckBox* member : getMemberBoxes())
                member->setCheckedWithoutChangeCallFunc(member == changed);
        };
    }
}

}  // namespace kx
