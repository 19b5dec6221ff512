/*
 * Holds what the text widgets share: sizing and placing the widget from its block, showing
 * looked-up text and reading an ARGB colour. A derived widget calls readBlock first, then builds
 * its engine label and hands it to setInnerLabel, then sets the anchor, which aligns that label.
 * The node tree holds the label as a child; _label is just a pointer to it and is tested for null
 * before use.
 */
#include "qorCore/widgets/UILabelBase.h"

#include "engine/scene/Label.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/widgets/AnchorPlacement.h"

namespace kx {

// Each cast keeps the low eight bits: 0x80FF4000 gives red 255, green 64, blue 0, alpha 128.
engine::Color4B colorFromARGB(uint32_t argb) {
    return engine::Color4B(static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                           static_cast<unsigned char>(argb), static_cast<unsigned char>(argb >> 24));
}

UILabelBase::UILabelBase() = default;
UILabelBase::~UILabelBase() = default;

void UILabelBase::setAnchorType(UIAnchorType type) {
    UIBase::setAnchorType(type);
    setContentSize(getBlockRect().size);
    if (!_label) return;
    const AnchorPlacement placement = anchorPlacementOf(type);
    _label->setAlignment(placement.hAlignment, placement.vAlignment);
    _label->setAnchorPoint(placement.point);
    const engine::Vec2 position = anchorPositionOf(*this, placement.point);
    setPosition(position);
    setSavedPosition(position);
}

void UILabelBase::setString(const std::string& key) {
    if (!_label) return;
    _label->setString(SingletonT<MultiLanguageManager>::getInstance()->getString(key, 1, true));
}

void UILabelBase::setString(int value) { setString(std::to_string(value)); }

const std::string& UILabelBase::getString() const {
    static const std::string empty;
    return _label ? _label->getString() : empty;
}

void UILabelBase::updateContent() {
    if (_label) _label->updateContent();
}

engine::Size UILabelBase::getInnerLabelContentSize() const {
    return _label ? _label->getContentSize() : engine::Size::ZERO;
}

void UILabelBase::updateContentSize() { setContentSize(getInnerLabelContentSize()); }

void UILabelBase::readBlock() {
    initZOrderFromBlock();
    initPlacementFromBlock();
}

// Needs readBlock to have run, because the z order set last comes from the block.
void UILabelBase::setInnerLabel(engine::Label* label) {
    _label = label;
    if (_label) addChild(_label);
    setLocalZOrder(getUIZOrder());
}

}  // namespace kx
