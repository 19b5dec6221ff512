/*
 * Arranges member widgets in wrapping rows inside a panel built from a form record or directly
 * from sizes. The member list, not the child list, decides what is laid out: it is filled from the
 * children once they exist and then changed by pushBack and the remove calls. Those calls run
 * doLayout themselves while auto layout is on, except removeAll. Taking a removed widget out of
 * the node tree is queued on the scheduler, so a widget can be a child without being a member.
 */
#include "qorCore/widgets/UIFlowLayoutPanel.h"

#include <algorithm>
#include <memory>

#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"

namespace kx {

using engine::Size;
using engine::Vec2;

namespace {
enum Slot : size_t {
    kSlotEnter = 0,
    kSlotOut,
    kSlotHorizontalSpacing,
    kSlotVerticalSpacing,
    kSlotRowAlignment,
    kSlotItemAlignment,
    kSlotBlockAlignment,
};
}  // namespace

UIFlowLayoutPanel::UIFlowLayoutPanel(const std::string& formName, const std::string& elementName,
                                     const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIFlowLayoutPanel::UIFlowLayoutPanel(const Size& size, FlowHorizontalLayoutType rowAlignment,
                                     FlowVerticalLayoutType itemAlignment,
                                     FlowVerticalLayoutType blockAlignment, int32_t horizontalSpacing,
                                     int32_t verticalSpacing)
    : _rowAlignment(rowAlignment),
      _itemAlignment(itemAlignment),
      _blockAlignment(blockAlignment),
      _horizontalSpacing(static_cast<float>(horizontalSpacing)),
      _verticalSpacing(static_cast<float>(verticalSpacing)) {
    // The block starts at the origin and the panel is centred on it, so a 300 x 200 panel sits at
    // (150, 100).
    init();
    setBlockRect(engine::Rect(0, 0, size.width, size.height));
    setAnchorType(kAnchorCenter);
    setContentSize(size);
    setPosition(Vec2(size.width / 2, size.height / 2));
    setSavedPosition(getPosition());
}

UIFlowLayoutPanel::~UIFlowLayoutPanel() = default;

void UIFlowLayoutPanel::initWith(const std::string& formName, const std::string& elementName,
                                 const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    initPlacementFromBlock();
    setAnchorType(kAnchorCenter);
    setContentSize(getContentSize());
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    _horizontalSpacing = readFloatSlot(record, kSlotHorizontalSpacing);
    _verticalSpacing = readFloatSlot(record, kSlotVerticalSpacing);
    _rowAlignment = readIntSlot(record, kSlotRowAlignment);
    _itemAlignment = readIntSlot(record, kSlotItemAlignment);
    _blockAlignment = hasSlot(record, kSlotBlockAlignment) ? readIntSlot(record, kSlotBlockAlignment) : 1;
    initHiddenFromBlock();
}

void UIFlowLayoutPanel::onChildCreateComplete() {
    _members.clear();
    for (engine::Node* child : getChildren())
        if (auto* widget = dynamic_cast<UIBase*>(child)) {
            // doLayout computes centres, so a member has to be anchored at its centre.
            widget->setAnchorType(kAnchorCenter);
            _members.push_back(widget);
        }
    // The sort is stable, so members with equal z order keep their order among the children.
    std::stable_sort(_members.begin(), _members.end(),
                     [](const UIBase* a, const UIBase* b) { return a->getUIZOrder() < b->getUIZOrder(); });
    doLayout();
}

void UIFlowLayoutPanel::onFormReadyLogic() {
    UIBase::onFormReadyLogic();
    doLayout();
}

bool UIFlowLayoutPanel::isMember(const UIBase* widget) const {
    return std::find(_members.begin(), _members.end(), widget) != _members.end();
}

void UIFlowLayoutPanel::pushBack(UIBase* widget) {
    if (!widget || isMember(widget)) return;
    // Leaving the old parent may drop the last reference; this one keeps the widget alive until it
    // has been added here.
    const engine::RefPtr<UIBase> keep(widget);
    _members.push_back(widget);
    // A widget whose detach is still queued is still a child and only needs its membership back.
    if (widget->getParent() != this) {
        if (engine::Node* parent = widget->getParent()) parent->removeChild(widget, false);
        addElement(widget);
    }
    widget->setAnchorType(kAnchorCenter);
    if (_autoLayout) doLayout();
}

void UIFlowLayoutPanel::detachNextFrame(UIBase* widget) {
    // The lambda holds raw pointers that may dangle by the time it runs; the life tokens tell
    // whether they can still be used.
    std::weak_ptr<void> panel = lifeToken(), member = widget->lifeToken();
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [this, panel, member, widget] {
            // The tokens are tested first, since isMember reads the panel.
            if (panel.expired() || member.expired() || isMember(widget)) return;
            const engine::RefPtr<UIBase> keep(widget);
            if (engine::Node* parent = widget->getParent()) parent->removeChild(widget, false);
        });
}

void UIFlowLayoutPanel::remove(UIBase* widget) {
    auto it = std::find(_members.begin(), _members.end(), widget);
    if (it == _members.end()) return;
    _members.erase(it);
    detachNextFrame(widget);
    if (_autoLayout) doLayout();
}

void UIFlowLayoutPanel::remove(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(_members.size())) {
        UIBase* widget = _members[static_cast<size_t>(index)];
        _members.erase(_members.begin() + index);
        widget->setVisible(false);
        detachNextFrame(widget);
    }
    if (_autoLayout) doLayout();
}

void UIFlowLayoutPanel::removeAll() {
    const std::vector<UIBase*> former = std::move(_members);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. The queued
    // detaches would skip a widget that was still a member.
    _members.clear();
    for (UIBase* widget : former) detachNextFrame(widget);
}

void UIFlowLayoutPanel::doLayout() {
    if (_members.empty()) return;
    const Size panel = getContentSize();
    const float W = panel.width, H = panel.height;
    const float hs = _horizontalSpacing, vs = _verticalSpacing;
    struct Row {
        size_t begin, end;
        float width, height;
    };
    std::vector<Row> rows;
    size_t begin = 0;
    float x = 0, r = 0;
    for (size_t i = 0; i < _members.size(); ++i) {
        const Size s = _members[i]->getContentSize();
        // x already includes the spacing after the last item. With W = 100, spacing 10 and widths
        // 40, 40, 30, x goes 0, 50, 100; the third item would end at 130, so the first two close a
        // row of width 100 - 10 = 90.
        if (x + s.width <= W) {
            x += s.width + hs;
            r = std::max(r, s.height);
            continue;
        }
        if (i > begin) {
            rows.push_back({begin, i, x - hs, r});
            begin = i;
            x = s.width + hs;
            r = s.height;
        } else {
            // Alone wider than the panel: a row of its own.
            rows.push_back({i, i + 1, s.width, s.height});
            begin = i + 1;
            x = 0;
            r = 0;
        }
    }
    // Closes the row still open. With at least one member there is now at least one row, so
    // rows.size() - 1 below cannot wrap around.
    if (begin < _members.size()) rows.push_back({begin, _members.size(), x - hs, r});

    float total = 0;
    for (const Row& row : rows) total += row.height;
    total += vs * static_cast<float>(rows.size() - 1);

    // top is the upper edge of the rows, measured from the panel's centre. For H = 200 and total =
    // 120 it is 100 at the top, 60 when centred and 20 at the bottom.
    float top = H / 2;
    if (_blockAlignment == 1)
        top = H / 2 - (H - total) / 2;
    else if (_blockAlignment != 0)
        top = H / 2 - (H - total);
    for (const Row& row : rows) {
        float left = W / 2 - row.width;
        if (_rowAlignment == 0)
            left = -W / 2;
        else if (_rowAlignment == 1)
            left = -row.width / 2;
        for (size_t i = row.begin; i < row.end; ++i) {
            const Size s = _members[i]->getContentSize();
            // For a row 40 high with top = 60, an item 20 high gets y = 50 with tops aligned, 40
            // centred and 30 with bottoms aligned.
            float y = top - row.height / 2;
            if (_itemAlignment == 0)
                y = top - s.height / 2;
            else if (_itemAlignment != 1)
                y = top - row.height + s.height / 2;
            const Vec2 p(left + s.width / 2, y);
            _members[i]->setPosition(p);
            _members[i]->setSavedPosition(p);
            left += s.width + hs;
        }
        top -= row.height + vs;
    }
    // The panel grows but is not shrunk again here, so a later layout starts from the grown
    // height.
    if (total > H) setContentSize(Size(W, total));
}

}  // namespace kx
