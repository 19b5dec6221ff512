/*
 * Wraps an engine scroll view in a widget: children added to the widget go into the inner view,
 * and settings are forwarded to it. The widget also keeps its content in _children, in the order
 * of adding, and doLayout arranges exactly that list in rows or columns. Content has to be added
 * and removed through the widget, or list and view fall out of step.
 */
#include "qorCore/widgets/UIScrollView.h"

#include <algorithm>

namespace kx {

using engine::Size;
using engine::Vec2;

UIScrollView::UIScrollView(const Size& size, Direction direction) {
    init();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _scrollView = engine::ui::ScrollView::create();
    _scrollView->setDirection(direction);
    _scrollView->setInertiaScrollEnabled(true);
    _scrollView->setBounceEnabled(true);
    _scrollView->setSwallowTouches(false);
    _scrollView->setTouchEnabled(true);
    // Straight onto the node: the widget's addChild routes into the view.
    engine::Node::addChild(_scrollView, 0, -1);
    // Comes last so that the size also reaches the inner view, which exists only now.
    setContentSize(size);
}

UIScrollView::~UIScrollView() = default;

void UIScrollView::setContentSize(const Size& size) {
    UIBase::setContentSize(size);
    // The inner view is null until the constructor has made it, and a size may be set before that.
    if (_scrollView) _scrollView->setContentSize(size);
}

void UIScrollView::added(engine::Node* child) {
    // Layout follows this order; the z order has no influence on it.
    _children.push_back(child);
    if (_autoLayout) doLayout();
}

// The null tests here and in the next overload are needed because the child is read before the
// full check further down.
void UIScrollView::addChild(engine::Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void UIScrollView::addChild(engine::Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->getTag() : -1);
}

void UIScrollView::addChild(engine::Node* child, int localZOrder, int tag) {
    // A child that already has a parent is ignored without notice, so detach it before moving it
    // here.
    if (!child || !_scrollView || child == _scrollView || child->getParent()) return;
    _scrollView->addChild(child, localZOrder, tag);
    added(child);
}

void UIScrollView::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    if (!child || !_scrollView || child == _scrollView || child->getParent()) return;
    _scrollView->addChild(child, localZOrder, name);
    added(child);
}

void UIScrollView::removeChild(engine::Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) {
        // Nodes that are not content go to the base class, but the inner view itself cannot be
        // removed this way.
        if (child != _scrollView) UIBase::removeChild(child, cleanup);
        return;
    }
    // Taken off the list first, since the removal may free the child and the layout below must not
    // meet it.
    _children.erase(it);
    _scrollView->removeChild(child, cleanup);
    if (_autoLayout) doLayout();
}

void UIScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Only the content goes; the inner view stays in place for new children.
    _children.clear();
    if (_scrollView) _scrollView->removeAllChildrenWithCleanup(cleanup);
}

void UIScrollView::setSwallowTouches(bool swallow) {
    if (_scrollView) _scrollView->setSwallowTouches(swallow);
}
bool UIScrollView::isSwallowTouches() const { return _scrollView && _scrollView->isSwallowTouches(); }

// This and the forwarders after it use the inner view without a test, so they need a fully built
// widget.
void UIScrollView::setDirection(Direction direction) { _scrollView->setDirection(direction); }
UIScrollView::Direction UIScrollView::getDirection() const { return _scrollView->getDirection(); }
void UIScrollView::setInertiaScrollEnabled(bool enabled) { _scrollView->setInertiaScrollEnabled(enabled); }
bool UIScrollView::isInertiaScrollEnabled() const { return _scrollView->isInertiaScrollEnabled(); }
void UIScrollView::setBounceEnabled(bool enabled) { _scrollView->setBounceEnabled(enabled); }
bool UIScrollView::isBounceEnabled() const { return _scrollView->isBounceEnabled(); }
void UIScrollView::setScrollBarEnabled(bool enabled) { _scrollView->setScrollBarEnabled(enabled); }
bool UIScrollView::isScrollBarEnabled() const { return _scrollView->isScrollBarEnabled(); }
const Size& UIScrollView::getInnerContainerSize() const { return _scrollView->getInnerContainerSize(); }
void UIScrollView::setInnerContainerSize(const Size& size) { _scrollView->setInnerContainerSize(size); }
const Vec2& UIScrollView::getInnerContainerPosition() const {
    return _scrollView->getInnerContainerPosition();
}
void UIScrollView::setInnerContainerPosition(const Vec2& position) {
    _scrollView->setInnerContainerPosition(position);
}

// Splits the children into lines of _perLineCount, rows for a vertical view and columns for any
// other direction, then fits the inner container to them.
void UIScrollView::doLayout() {
    if (!_scrollView) return;
    const Size view = getContentSize();
    const float s = _spacing;
    const bool rows = getDirection() == Direction::VERTICAL;
    // At least 1, since a step of 0 would keep the loop below from ending.
    const size_t perLine = static_cast<size_t>(std::max<int32_t>(1, _perLineCount));
    float lineStart = 0;  // where the current line's leading half-spacing begins
    float total = 0;
    size_t lines = 0;
    for (size_t begin = 0; begin < _children.size(); begin += perLine) {
        const size_t end = std::min(_children.size(), begin + perLine);
        float thickness = 0, used = 0;
        for (size_t i = begin; i < end; ++i) {
            const Size c = _children[i]->getContentSize();
            thickness = std::max(thickness, rows ? c.height : c.width);
            used += rows ? c.width : c.height;
        }
        thickness = static_cast<float>(static_cast<int>(thickness));
        // A line holds at least one child, so the unsigned subtraction cannot wrap. Three children
        // with a spacing of 10 add 20.
        used += s * static_cast<float>(end - begin - 1);
        const float centre = lineStart + s / 2 + thickness / 2;
        if (rows) {
            const float free = view.width - used;
            // x is the right edge of the next child, and the line fills from right to left. A
            // centred line using 200 of 300 starts at 250 and ends at 50.
            float x = _alignment == kAlignStart ? used
                      : _alignment == kAlignEnd ? view.width
                                                : view.width - free / 2;
            for (size_t i = begin; i < end; ++i) {
                const float w = _children[i]->getContentSize().width;
                _children[i]->setPosition(Vec2(x - w / 2, centre));
                x -= w + s;
            }
        } else {
            const float free = view.height - used;
            // y is the top edge of the next child, and the column fills downwards. At the end
            // alignment it starts at the used height, so the last child ends at 0.
            float y = _alignment == kAlignStart ? view.height
                      : _alignment == kAlignEnd ? view.height - free
                                                : view.height - free / 2;
            for (size_t i = begin; i < end; ++i) {
                const float h = _children[i]->getContentSize().height;
                _children[i]->setPosition(Vec2(centre, y - h / 2));
                y -= h + s;
            }
        }
        lineStart += s / 2 + thickness;
        total += thickness;
        ++lines;
    }
    // Half a spacing before, between and after the lines: two lines of 40 with spacing 10 give 95.
    // Without children only one half spacing remains.
    const float length = total + static_cast<float>(lines + 1) * s / 2;
    _scrollView->setInnerContainerSize(rows ? Size(view.width, length) : Size(length, view.height));
}

}  // namespace kx
