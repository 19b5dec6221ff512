/*
 * Shows a translated text in a TrueType or system font, styled from a record. buildLabel turns a
 * record into an engine label and serves both the widget and the static creator, which passes zero
 * sizes in place of a block. The widget then stores the label's font settings, and each setString
 * derives the current language's font from that stored copy.
 */
#include "qorCore/widgets/UILabelTTF.h"

#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"

namespace kx {

namespace {
// Positions in the record, counted from 0 by declaration order, so a name added in the middle
// shifts every later slot. Wrap is 21 and shrink is 25.
enum Slot : size_t {
    kSlotAnchor = 0,
    kSlotEnter,
    kSlotOut,
    kSlotText,
    kSlotFont,
    kSlotSize,
    kSlotColor,
    kSlotBold,
    kSlotItalics,
    kSlotGlow,
    kSlotGlowColor,
    kSlotOutline,
    kSlotOutlineColor,
    kSlotOutlineSize,
    kSlotShadow,
    kSlotShadowColor,
    kSlotShadowX,
    kSlotShadowY,
    kSlotShadowBlur,
    kSlotStrikethrough,
    kSlotUnderline,
    kSlotWrap,
    kSlotKerning,
    kSlotLineSpacing,
    kSlotSystemFont,
    kSlotShrink,
};

// Exactly 1 switches an option on; any other value leaves it off.
bool flag(const UISourceControlData& record, size_t slot) { return UIBase::readIntSlot(record, slot) == 1; }
}  // namespace

// Read whenever a label is built or its text set, not just once. It adds to a widget's own system
// font setting and cannot turn that off.
bool UILabelTTF::globalUseSystemFont = false;

UILabelTTF::UILabelTTF(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UILabelTTF::~UILabelTTF() = default;

// The text goes in untranslated; a widget replaces it through setString once the label is
// attached. The caller receives a label without a parent and has to add it to a node.
engine::Label* UILabelTTF::buildLabel(const UISourceControlData& record, const engine::Size& wrapBlock,
                                      const engine::Size& shrinkBlock) {
    const std::string& text = readStringSlot(record, kSlotText);
    const float size = static_cast<float>(readIntSlot(record, kSlotSize));
    engine::Label* label = nullptr;
    if (flag(record, kSlotSystemFont) || globalUseSystemFont) {
        label = engine::Label::createWithSystemFont(
            text, "", size, engine::Size::ZERO, engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    } else {
        label = engine::Label::createWithTTF(engine::TTFConfig(readStringSlot(record, kSlotFont), size), text,
                                             engine::TextHAlignment::LEFT, 0);
    }
    if (!label) return nullptr;
    if (flag(record, kSlotBold)) label->enableBold();
    if (flag(record, kSlotItalics)) label->enableItalics();
    if (flag(record, kSlotGlow)) label->enableGlow(colorFromARGB(readUIntSlot(record, kSlotGlowColor)));
    if (flag(record, kSlotOutline))
        label->enableOutline(colorFromARGB(readUIntSlot(record, kSlotOutlineColor)),
                             readIntSlot(record, kSlotOutlineSize));
    if (flag(record, kSlotShadow))
        label->enableShadow(colorFromARGB(readUIntSlot(record, kSlotShadowColor)),
                            engine::Size(static_cast<float>(readIntSlot(record, kSlotShadowX)),
                                         static_cast<float>(readIntSlot(record, kSlotShadowY))),
                            readIntSlot(record, kSlotShadowBlur));
    if (flag(record, kSlotUnderline))
        label->enableUnderline();
    else if (flag(record, kSlotStrikethrough))
        label->enableStrikethrough();
    label->setTextColor(colorFromARGB(readUIntSlot(record, kSlotColor)));
    // A height of 0 leaves the height free, so the text wraps at the width and grows downward line
    // by line.
    if (flag(record, kSlotWrap)) label->setDimensions(wrapBlock.width, 0);
    // Comes after wrapping because it replaces those dimensions: shrinking needs both sides fixed.
    // A block with either side at 0 is never shrunk into, and the wrap setting stands.
    if (shrinkBlock.width > 0 && shrinkBlock.height > 0) {
        label->setDimensions(shrinkBlock.width, shrinkBlock.height);
        label->setOverflow(engine::Label::Overflow::SHRINK);
    }
    label->setAdditionalKerning(readFloatSlot(record, kSlotKerning));
    label->setLineSpacing(readFloatSlot(record, kSlotLineSpacing));
    return label;
}

engine::Label* UILabelTTF::CreateLabelTTFWithUISourceControlData(const UISourceControlData& record) {
    return buildLabel(record, engine::Size::ZERO, engine::Size::ZERO);
}

void UILabelTTF::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    readBlock();
    // Must be known before usesSystemFont is asked below, both here and inside setString.
    _systemFont = flag(record, kSlotSystemFont);
    const engine::Size block = getBlockRect().size;
    setInnerLabel(buildLabel(record, block, flag(record, kSlotShrink) ? block : engine::Size::ZERO));
    initAnchorFromSlot(record, kSlotAnchor);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    // Has to come before setString, which starts from these settings. With a system font there is
    // no font file to remember.
    if (_label && !usesSystemFont()) _ttfSettings = _label->getTTFConfig();
    setString(readStringSlot(record, kSlotText));
    initHiddenFromBlock();
}

void UILabelTTF::setString(const std::string& key) {
    if (!_label) return;
    MultiLanguageManager* languages = SingletonT<MultiLanguageManager>::getInstance();
    const std::string text = languages->getString(key, 1, true);
    if (!usesSystemFont()) {
        // Works on a copy of the stored settings, not on the label's current ones. After two
        // language changes the font is still mapped from the base font, not from the font of the
        // previous language.
        engine::TTFConfig config = _ttfSettings;
        config.fontFilePath = languages->getCurrentLanguageFontPath(_ttfSettings.fontFilePath);
        _label->setTTFConfig(config);
    }
    _label->setString(text);
    _label->getContentSize();
}

// The digits pass through the key overload, so they are looked up like any text and get the
// current language's font too.
void UILabelTTF::setString(int value) { setString(std::to_string(value)); }

}  // namespace kx
