/*
 * Builds the engine's slider from the record's slots and places it as a child of the widget. After
 * construction the only logic left here is keeping the touch switch of the base class and of the
 * slider in step.
 */
#include "qorCore/widgets/UISlider.h"

#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"

namespace kx {

namespace {
enum Slot : size_t {
    kSlotAnchor = 0,
    kSlotEnter,
    kSlotOut,
    kSlotBar,
    kSlotBarTint,
    kSlotProgress,
    kSlotBall,
    kSlotPercent,
    kSlotMaxPercent,
};
}  // namespace

UISlider::UISlider(const std::string& formName, const std::string& elementName,
                   const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UISlider::~UISlider() = default;

void UISlider::initWith(const std::string& formName, const std::string& elementName,
                        const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    initPlacementFromBlock();
    initAnchorFromSlot(record, kSlotAnchor);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);

    _slider = engine::ui::Slider::create();
    _slider->loadBarTexture(readStringSlot(record, kSlotBar));
    _slider->setCascadeColorEnabled(true);
    _slider->setCascadeOpacityEnabled(true);
    const uint32_t tint = readUIntSlot(record, kSlotBarTint);
    if (engine::ui::LoadingBar* bar = _slider->getBarRenderer()) {
        // Only a tint of exactly 0 hides the bar; 0x00FF0000 leaves it visible, coloured red with
        // opacity 0.
        if (tint == 0) {
            bar->setVisible(false);
        } else {
            bar->setColor(engine::Color3B(static_cast<uint8_t>(tint >> 16), static_cast<uint8_t>(tint >> 8),
                                          static_cast<uint8_t>(tint)));
            bar->setOpacity(static_cast<uint8_t>(tint >> 24));
        }
    }
    _slider->loadBallTextures(readStringSlot(record, kSlotBall), "", "");
    _slider->loadProgressBarTexture(readStringSlot(record, kSlotProgress));
    // The maximum goes first because the start percent is clamped against it: a maximum of 50 with
    // a start of 80 gives 50.
    _slider->setMaxPercent(readIntSlot(record, kSlotMaxPercent));
    _slider->setPercent(readIntSlot(record, kSlotPercent));
    addChild(_slider);
    initHiddenFromBlock();
}

void UISlider::setEnableUserTouch(bool enable) {
    UIBase::setEnableUserTouch(enable);
    // The slider handles its own touches, so the base class's switch alone would leave the ball
    // draggable.
    if (_slider) _slider->setTouchEnabled(enable);
}

}  // namespace kx
