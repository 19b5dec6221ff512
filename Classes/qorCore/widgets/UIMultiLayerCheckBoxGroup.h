#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qorCore/base/CreateT.h"
#include "qorCore/widgets/UICheckBoxGroup.h"

namespace kx {

class UICheckBox;

// Control type 7: a tab group. Each member check box (slot 3) stands for the
// layer form of the same position in slot 4, created by name the first time
// its member is checked and kept as an element of the group from then on.
// Checking a member sends the current layer out (one z step below the group
// when slot 5 is not 0, else above, plus the z offset of slot 6), shows the
// member's layer at the group's z plus the offset, and unchecks the other
// members silently. Layers not shown are kept in the UI manager's
// skip-enter set, so that they do not replay their enter action when the
// form re-enters; leaving the stage takes them all out of it.
//
// A member name past the layer names selects nothing (it still becomes the
// checked member). The wiring happens in onChildCreateComplete, after the
// base's screen alignment.
class UIMultiLayerCheckBoxGroup : public CreateSimpleT<UIMultiLayerCheckBoxGroup, UICheckBoxGroup> {
public:
    UIMultiLayerCheckBoxGroup(const std::string& formName, const std::string& elementName,
                              const UISourceControlData& record);
    ~UIMultiLayerCheckBoxGroup() override;

    // Shows that member's layer; nothing for a name without a layer or the
    // current one.
    void setCurrentLayerByCheckBoxName(const std::string& memberName);
    // Sends the current layer out (once) and unchecks its member silently,
    // then shows the layer of `index`, creating it when needed. A created
    // layer runs its enter action through the skip-enter set as it stands:
    // one put there by an earlier switch stays there and replays nothing.
    void setCurrentLayer(int32_t index);
    int32_t getCurrentLayerIndex() const { return _currentLayer; }
    // The created layer of that index; null when not created (or gone).
    UIBase* getLayer(int32_t index) const;
    size_t getLayerCount() const { return _layers.size(); }

    // Checks (unchecks) the current layer's member silently, then runs the
    // group's enter (out) action. Nothing is checked for an index without a
    // member.
    void runEnterAction() override;
    void runOutAction() override;
    void onChildCreateComplete() override;
    void onExit() override;

private:
    UICheckBox* memberAt(int32_t index) const;
    void sendOut(UIBase* layer);
    void showLayer(int32_t index, const std::string& layerName);

    std::map<int32_t, UICheckBox*> _memberByIndex;  // not retained: checked against the elements on use
    std::map<int32_t, std::string> _layerNameByIndex;
    std::map<std::string, int32_t> _layerIndexByName;
    std::map<std::string, std::string> _layerNameByMember;
    std::vector<std::string> _memberNames;
    std::vector<UIBase*> _layers;   // null until created; elements of the group, not retained
    std::vector<UIBase*> _members;  // in element order, not retained
    int32_t _currentLayer = -1;
    int32_t _zOffset = 0;
    bool _previousGoesBehind = false;
};

}  // namespace kx
