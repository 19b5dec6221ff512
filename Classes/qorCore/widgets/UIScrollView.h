#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace kx {

// A scrolling container that game code builds with a size and a direction
// (no control type of its own). Every child added goes into an engine scroll
// view, the widget's only direct child (never into itself), and the children
// are laid out in lines of one child each (the per-line count stays 1), the
// scrolled area growing to fit them:
// - vertical: rows upward from the inner container's bottom, each child
//   placed by its centre across by the alignment (0 left, 1 centre, 2 right);
// - horizontal or both: columns rightward from the left, each child's top at
//   the column's top (0), centred (1) or at its bottom (2).
// The first line's centre is spacing/2 + thickness/2 from the origin, each
// next line begins spacing/2 after the previous ends, and the container's
// length becomes the sum of the thicknesses (whole points) plus
// (lines + 1) x spacing/2. Removing a child re-lays the others; removing all
// empties the inner view and keeps it.
class UIScrollView : public CreateT<UIScrollView, UIBase> {
public:
    using Direction = engine::ui::ScrollView::Direction;
    enum Alignment : int32_t { kAlignStart = 0, kAlignCentre = 1, kAlignEnd = 2 };

    // Anchor point (0.5, 0.5), inertia and bounce on, no swallowing.
    UIScrollView(const engine::Size& size, Direction direction);
    ~UIScrollView() override;

    // Also sizes the inner scroll view (the container at least as large).
    void setContentSize(const engine::Size& size) override;
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int localZOrder) override;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setSwallowTouches(bool swallow) override;
    bool isSwallowTouches() const override;

    void setDirection(Direction direction);
    Direction getDirection() const;
    void setInertiaScrollEnabled(bool enabled);
    bool isInertiaScrollEnabled() const;
    void setBounceEnabled(bool enabled);
    bool isBounceEnabled() const;
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const;
    const engine::Size& getInnerContainerSize() const;
    void setInnerContainerSize(const engine::Size& size);
    const engine::Vec2& getInnerContainerPosition() const;
    void setInnerContainerPosition(const engine::Vec2& position);

    void setAutoLayout(bool autoLayout) { _autoLayout = autoLayout; }
    bool isAutoLayout() const { return _autoLayout; }
    void setSpacing(float spacing) { _spacing = spacing; }
    float getSpacing() const { return _spacing; }
    void setAlignment(int32_t alignment) { _alignment = alignment; }
    int32_t getAlignment() const { return _alignment; }
    int32_t getPerLineCount() const { return _perLineCount; }

    void doLayout();
    engine::ui::ScrollView* getScrollView() const { return _scrollView; }
    // The children in the order they were added.
    const std::vector<engine::Node*>& getScrollChildren() const { return _children; }

private:
    void added(engine::Node* child);

    bool _autoLayout = true;
    float _spacing = 0;
    const int32_t _perLineCount = 1;
    engine::ui::ScrollView* _scrollView = nullptr;  // the only direct child
    std::vector<engine::Node*> _children;           // children of the inner view
    int32_t _alignment = kAlignCentre;
};

}  // namespace kx
