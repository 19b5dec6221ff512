/*
 * Builds a text-entry widget from a form record and keeps the engine's edit box laid over the
 * widget's block. The constructor does the setup in one pass: placement from the block, then the
 * box and its settings, then anchor and actions. The later setters change only the anchor or the
 * placeholder, and both cope with a null box. The widget is the box's delegate from the end of
 * construction until its destructor.
 */
#include "qorCore/widgets/UIEditBox.h"

#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/widgets/AnchorPlacement.h"
#include "qorCore/widgets/UILabelBase.h"

namespace kx {

namespace {
// The values are positions in the control's record, so their order is the data format: a name
// inserted in the middle would shift those after it.
enum Slot : size_t {
    kSlotAnchor = 0,
    kSlotEnter,
    kSlotOut,
    kSlotPicture,
    kSlotText,
    kSlotPlaceholder,
    kSlotTextColor,
    kSlotPlaceholderColor,
    kSlotTextSize,
    kSlotPlaceholderSize,
    kSlotMaxLength,
    kSlotInputMode,
    kSlotInputFlag,
    kSlotReturnType,
};

std::string translated(const std::string& key) {
    return SingletonT<MultiLanguageManager>::getInstance()->getString(key, 1, true);
}
}  // namespace

UIEditBox::UIEditBox(const std::string& formName, const std::string& elementName,
                     const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIEditBox::~UIEditBox() {
    // The box may outlive this widget in someone else's hands.
    if (_editBox) _editBox->setDelegate(nullptr);
}

void UIEditBox::initWith(const std::string& formName, const std::string& elementName,
                         const UISourceControlData& record) {
    using engine::ui::EditBox;
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    initPlacementFromBlock();
    const std::string& picture = readStringSlot(record, kSlotPicture);
    if (!picture.empty() && !_editBox) {
        _editBox = EditBox::create(getBlockRect().size, picture, engine::ui::TextureResType::LOCAL);
    }
    if (_editBox) {
        _editBox->setText(readStringSlot(record, kSlotText));
        _editBox->setPlaceHolder(translated(readStringSlot(record, kSlotPlaceholder)));
        _editBox->setFontColor(colorFromARGB(readUIntSlot(record, kSlotTextColor)));
        _editBox->setPlaceholderFontColor(colorFromARGB(readUIntSlot(record, kSlotPlaceholderColor)));
        _editBox->setFontSize(static_cast<float>(readIntSlot(record, kSlotTextSize)));
        _editBox->setPlaceholderFontSize(static_cast<float>(readIntSlot(record, kSlotPlaceholderSize)));
        const int32_t maxLength = readIntSlot(record, kSlotMaxLength);
        // Zero or less sets no limit here and leaves the box's own default.
        if (maxLength > 0) _editBox->setMaxLength(maxLength);
        // Mode, flag and return type are stored as the engine's enum numbers and cast without a
        // range check, so the record must hold valid ones.
        _editBox->setInputMode(static_cast<EditBox::InputMode>(readIntSlot(record, kSlotInputMode)));
        _editBox->setInputFlag(static_cast<EditBox::InputFlag>(readIntSlot(record, kSlotInputFlag)));
        _editBox->setReturnType(
            static_cast<EditBox::KeyboardReturnType>(readIntSlot(record, kSlotReturnType)));
        addChild(_editBox);
    }
    initAnchorFromSlot(record, kSlotAnchor);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    initHiddenFromBlock();
    // Attached after the settings above, so the handlers run only once the widget is set up.
    if (_editBox) _editBox->setDelegate(this);
}

void UIEditBox::setAnchorType(UIAnchorType type) {
    UIBase::setAnchorType(type);
    const engine::Size size = getBlockRect().size;
    setContentSize(size);
    const engine::Vec2 point = anchorPlacementOf(type).point;
    const engine::Vec2 position = anchorPositionOf(*this, point);
    setPosition(position);
    setSavedPosition(position);
    // The box is placed relative to the widget's position, so this offset undoes the anchor: for a
    // 200 x 40 block and the point (1, 0.5) it is (-100, 0), back at the block's centre.
    if (_editBox)
        _editBox->setPosition(engine::Vec2((0.5f - point.x) * size.width, (0.5f - point.y) * size.height));
}

void UIEditBox::editBoxEditingDidBegin(engine::ui::EditBox*) {}
void UIEditBox::editBoxEditingDidEnd(engine::ui::EditBox*) {}
void UIEditBox::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    if (box) box->setText(text);
}
void UIEditBox::editBoxReturn(engine::ui::EditBox*) {}
void UIEditBox::editBoxEditingDidEndWithAction(engine::ui::EditBox*, EditBoxEndAction) {}

void UIEditBox::setPlaceHolder(const std::string& key) {
    if (_editBox) _editBox->setPlaceHolder(translated(key));
}

}  // namespace kx
