#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qorCore/base/CreateT.h"
#include "qorCore/widgets/UIAniBox.h"

namespace kx {

class UICheckBox;

// Control type 6: a radio group over check boxes that are its child
// elements. The members, named in slot 3 ("|" between names), get check mode
// 1 (a tap only checks) in the frame after creation (they are built after
// the group); a member's change unchecks every other member without firing
// their delegates, so exactly one stays checked. Names of elements that are
// not the group's children, or not check boxes, are ignored. The group shows
// its block's animation behind the members as an animation box.
//
// Slots: 0 anchor type, 1 enter action, 2 out action, 3 member names.
class UICheckBoxGroup : public CreateSimpleT<UICheckBoxGroup, UIAniBox> {
public:
    UICheckBoxGroup(const std::string& formName, const std::string& elementName,
                    const UISourceControlData& record);
    ~UICheckBoxGroup() override;

    // Position of each member name in the name list.
    const std::map<std::string, int32_t>& getMemberIndexByName() const { return _memberIndexByName; }
    // The check boxes among the elements whose names the list holds, in
    // element order.
    std::vector<UICheckBox*> getMemberBoxes() const;

protected:
    UICheckBoxGroup() = default;
    // The names of a "|" list; none for "" and "empty".
    static std::vector<std::string> splitNames(const std::string& list);

    std::map<std::string, int32_t> _memberIndexByName;

private:
    void wireRadio();
};

}  // namespace kx
