/*
 * Pairs a row of check boxes with layers by position, so ticking a box brings in its layer and
 * sends the previous one out. The constructor only records names; a layer's form is created the
 * first time it is shown, then kept among the group's elements and reused. Clicks travel from the
 * box's change event through the member name to a layer index, while setCurrentLayer starts from
 * the index. Both paths rely on _currentLayer, which is also what the group's own enter and out
 * actions use to tick or untick a box.
 */
#include "qorCore/widgets/UIMultiLayerCheckBoxGroup.h"

#include <algorithm>
#include <memory>

#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UICheckBox.h"

namespace kx {

namespace {
// Counting on from 3, the layer names are slot 4, the behind flag slot 5 and the z offset slot 6.
enum Slot : size_t { kSlotMembers = 3, kSlotLayers, kSlotBehind, kSlotZOffset };
UIManager* ui() { return SingletonT<UIManager>::getInstance(); }
}  // namespace

UIMultiLayerCheckBoxGroup::UIMultiLayerCheckBoxGroup(const std::string& formName,
                                                     const std::string& elementName,
                                                     const UISourceControlData& record) {
    UIAniBox::initWith(formName, elementName, record, false);
    _memberNames = splitNames(readStringSlot(record, kSlotMembers));
    const std::vector<std::string> layerNames = splitNames(readStringSlot(record, kSlotLayers));
    _previousGoesBehind = readIntSlot(record, kSlotBehind) != 0;
    _zOffset = readIntSlot(record, kSlotZOffset);
    // The vector keeps this size for good, and a null entry means the layer has not been created
    // yet.
    _layers.assign(layerNames.size(), nullptr);
    for (size_t i = 0; i < _memberNames.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        _memberIndexByName.emplace(_memberNames[i], index);
        // With members a, b, c and layers x, y, c gets no layer: ticking it still unticks the
        // others, but the shown layer stays.
        if (i >= layerNames.size()) continue;
        _layerNameByIndex[index] = layerNames[i];
        // emplace keeps the first entry, so two members naming the same layer both resolve to the
        // lower index.
        _layerIndexByName.emplace(layerNames[i], index);
        _layerNameByMember.emplace(_memberNames[i], layerNames[i]);
    }
}

UIMultiLayerCheckBoxGroup::~UIMultiLayerCheckBoxGroup() = default;

void UIMultiLayerCheckBoxGroup::onChildCreateComplete() {
    UICheckBoxGroup::onChildCreateComplete();
    _members.clear();
    const std::weak_ptr<void> alive = lifeToken();
    for (UICheckBox* box : getMemberBoxes()) {
        _members.push_back(box);
        const auto name = std::find(_memberNames.begin(), _memberNames.end(), box->getElementName());
        // A box whose name is not in the list gets the index one past the last name.
        _memberByIndex[static_cast<int32_t>(name - _memberNames.begin())] = box;
        box->setCheckMode(UICheckBox::kCheckOnly);
        if (box->isChecked()) setCurrentLayerByCheckBoxName(box->getElementName());
        box->onCheckChanged += [this, alive](UIBase* changed) {
            if (alive.expired()) return;
            // Switching layers runs actions that could release the group; this reference keeps it
            // alive until the loop below has finished.
            const engine::RefPtr<UIBase> keep(this);
            setCurrentLayerByCheckBoxName(changed->getElementName());
            const auto* changedBox = dynamic_cast<UICheckBox*>(changed);
            const bool checked = changedBox && changedBox->isChecked();
            // Leaves at most the changed box ticked. The silent setter is needed, as a normal one
            // would fire this handler again for each box.
            for (UICheckBox* member : getMemberBoxes())
                member->setCheckedWithoutChangeCallFunc(member == changed && checked);
        };
    }
}

// The stored pointer is only compared with the elements, never dereferenced, so a box removed from
// the group yields null.
UICheckBox* UIMultiLayerCheckBoxGroup::memberAt(int32_t index) const {
    const auto found = _memberByIndex.find(index);
    if (found == _memberByIndex.end()) return nullptr;
    const std::vector<UIBase*>& elements = getElements();
    return std::find(elements.begin(), elements.end(), found->second) != elements.end() ? found->second
                                                                                        : nullptr;
}

UIBase* UIMultiLayerCheckBoxGroup::getLayer(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _layers.size() || !_layers[index]) return nullptr;
    // A layer taken out of the group (and maybe freed) is no longer ours.
    const std::vector<UIBase*>& elements = getElements();
    return std::find(elements.begin(), elements.end(), _layers[index]) != elements.end() ? _layers[index]
                                                                                         : nullptr;
}

// Puts the outgoing layer one step from the incoming one, which gets group z + offset. With group
// z 5 and offset 2 the incoming layer is at 7, the outgoing at 6 when it goes behind, otherwise at
// 8.
void UIMultiLayerCheckBoxGroup::sendOut(UIBase* layer) {
    layer->setLocalZOrder(getLocalZOrder() + (_previousGoesBehind ? -1 : 1) + _zOffset);
    layer->runOutAction();
}

void UIMultiLayerCheckBoxGroup::setCurrentLayerByCheckBoxName(const std::string& memberName) {
    const auto layerName = _layerNameByMember.find(memberName);
    if (layerName == _layerNameByMember.end()) return;
    const auto index = _layerIndexByName.find(layerName->second);
    if (index == _layerIndexByName.end()) return;
    if (index->second < 0 || static_cast<size_t>(index->second) >= _layers.size()) return;
    // Choosing the current layer again must not replay its out and enter actions.
    if (index->second == _currentLayer) return;
    if (UIBase* current = getLayer(_currentLayer)) sendOut(current);
    _currentLayer = index->second;
    showLayer(index->second, layerName->second);
}

void UIMultiLayerCheckBoxGroup::showLayer(int32_t index, const std::string& layerName) {
    // Runs before any enter action, so the chosen layer's skip entry from an earlier switch is
    // gone by then. Layers not yet created are passed over.
    for (size_t i = 0; i < _layers.size(); ++i) {
        UIBase* layer = getLayer(static_cast<int32_t>(i));
        if (!layer) continue;
        if (static_cast<int32_t>(i) == index)
            ui()->unRegisterSkipEnterActionElement(layer->getFormName(), layer->getElementName());
        else
            ui()->registerSkipEnterActionElement(layer->getFormName(), layer->getElementName());
    }
    if (UIBase* layer = getLayer(index)) {
        layer->setLocalZOrder(_zOffset + getLocalZOrder());
        layer->runEnterAction();
        return;
    }
    UIBase* layer = ui()->createFormByName(layerName, false);
    // The slot stays null on failure, so a later showing of this index tries the creation again.
    if (!layer) return;
    addElement(layer);
    _layers[index] = layer;
    // A new layer knows nothing of how far the group has moved. If the group went from (100, 50)
    // to (130, 50), the layer shifts by (30, 0) and saves that as its rest position.
    const engine::Vec2 moved = getPosition() - getSavedPosition();
    if (moved != engine::Vec2::ZERO) {
        layer->setPosition(layer->getPosition() + moved);
        layer->setSavedPosition(layer->getPosition());
    }
    layer->runEnterAction();
    layer->setLocalZOrder(_zOffset + getLocalZOrder());
}

// An index outside the layers, such as -1, just sends the current layer out and leaves none
// showing. A layer that already exists only gets its enter action here, without showLayer's z
// order and skip entries.
void UIMultiLayerCheckBoxGroup::setCurrentLayer(int32_t index) {
    const bool currentValid = _currentLayer >= 0 && static_cast<size_t>(_currentLayer) < _layers.size();
    if (currentValid) {
        if (UIBase* current = getLayer(_currentLayer)) current->runOutAction();
        if (UICheckBox* member = memberAt(_currentLayer)) member->setCheckedWithoutChangeCallFunc(false);
    }
    if (index >= 0 && static_cast<size_t>(index) < _layers.size()) {
        if (UIBase* layer = getLayer(index)) {
            layer->runEnterAction();
        } else {
            // The current layer went out above: selecting through the member
            // must not send it out a second time.
            _currentLayer = -1;
            const auto name = _layerNameByIndex.find(index);
            if (name != _layerNameByIndex.end()) {
                _currentLayer = index;
                showLayer(index, name->second);
            }
        }
    }
    _currentLayer = index;
}

void UIMultiLayerCheckBoxGroup::runEnterAction() {
    // Ticked silently, so entering does not trigger a layer switch.
    if (UICheckBox* member = memberAt(_currentLayer)) member->setCheckedWithoutChangeCallFunc(true);
    runEnterActionBy(UIActionWrapFunc());
}

void UIMultiLayerCheckBoxGroup::runOutAction() {
    if (UICheckBox* member = memberAt(_currentLayer)) member->setCheckedWithoutChangeCallFunc(false);
    runOutActionBy(UIActionWrapFunc());
}

void UIMultiLayerCheckBoxGroup::onExit() {
    // The skip entries sit in the shared UI manager, which outlives this group, so they are
    // withdrawn here while the layers can still be found.
    for (size_t i = 0; i < _layers.size(); ++i)
        if (UIBase* layer = getLayer(static_cast<int32_t>(i)))
            ui()->unRegisterSkipEnterActionElement(layer->getFormName(), layer->getElementName());
    UICheckBoxGroup::onExit();
}

}  // namespace kx
