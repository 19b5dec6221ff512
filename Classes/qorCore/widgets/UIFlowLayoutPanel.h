#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace kx {

// Control type 15: lays its member widgets out like words in a paragraph,
// left to right in rows that wrap at the panel's width, rows stacked
// downward, the panel growing in height when the rows need more. Positions
// are relative to the panel's centre (its own position).
//
// Slots: 0 enter action, 1 out action, 2 horizontal spacing (float),
// 3 vertical spacing (float), 4 row alignment (0 left, 1 centred, other
// right), 5 item alignment in a row (0 tops, 1 centres, other bottoms),
// 6 optional: block alignment (0 top, 1 centre, other bottom; default 1).
//
// Removal: a removed member leaves the members at once (and is laid out no
// more) and its parent in the next frame, detached without cleanup so its
// schedules and actions survive; by index it is also hidden at once, by
// widget not. A widget pushed back before its detach ran stays: the queued
// detach skips a member again, and does nothing once the panel or the
// widget is gone.
class UIFlowLayoutPanel : public CreateSimpleT<UIFlowLayoutPanel, UIBase> {
public:
    using FlowHorizontalLayoutType = int32_t;
    using FlowVerticalLayoutType = int32_t;

    UIFlowLayoutPanel(const std::string& formName, const std::string& elementName,
                      const UISourceControlData& record);
    UIFlowLayoutPanel(const engine::Size& size, FlowHorizontalLayoutType rowAlignment,
                      FlowVerticalLayoutType itemAlignment, FlowVerticalLayoutType blockAlignment,
                      int32_t horizontalSpacing, int32_t verticalSpacing);
    ~UIFlowLayoutPanel() override;

    void onFormReadyLogic() override;
    void onChildCreateComplete() override;

    // Appends the widget (anchor type 0) as a member and an element (taken
    // from another parent without cleanup); a member already changes nothing.
    void pushBack(UIBase* widget);
    void remove(UIBase* widget);
    void remove(int32_t index);
    // Empties the members; each former member leaves its parent next frame.
    // No layout runs.
    void removeAll();
    void doLayout();

    const std::vector<UIBase*>& getMembers() const { return _members; }
    void setAutoLayout(bool autoLayout) { _autoLayout = autoLayout; }
    bool isAutoLayout() const { return _autoLayout; }
    float getHorizontalSpacing() const { return _horizontalSpacing; }
    float getVerticalSpacing() const { return _verticalSpacing; }
    FlowHorizontalLayoutType getRowAlignment() const { return _rowAlignment; }
    FlowVerticalLayoutType getItemAlignment() const { return _itemAlignment; }
    FlowVerticalLayoutType getBlockAlignment() const { return _blockAlignment; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    void detachNextFrame(UIBase* widget);
    bool isMember(const UIBase* widget) const;

    FlowHorizontalLayoutType _rowAlignment = 0;
    FlowVerticalLayoutType _itemAlignment = 1;
    FlowVerticalLayoutType _blockAlignment = 1;
    bool _autoLayout = true;
    std::vector<UIBase*> _members;  // children of the panel, in layout order
    float _horizontalSpacing = 0;
    float _verticalSpacing = 0;
};

}  // namespace kx
