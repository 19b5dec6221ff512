/*
 * Builds a background widget in one pass: placement and enter/out actions come first, then the
 * picture with its texture settings, and the hidden state last. The sprite's texture window is
 * made as large as the block, so the wrap modes decide what shows beyond the picture's edges. If
 * the picture fails to load, the widget stays in place without a child sprite.
 */
#include "qorCore/widgets/UIBGSprite.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "qorCore/widgets/WidgetColor.h"

namespace kx {

namespace {
const char* const kTag = "UIBGSprite";
enum Slot : size_t { kSlotEnter = 0, kSlotOut, kSlotPicture, kSlotWrapS, kSlotWrapT, kSlotBorder };

// Text made only of blanks gives an empty string, which initWith treats as no picture.
std::string trimmed(const std::string& text) {
    const char* const blanks = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
}  // namespace

const uint32_t UIBGSprite::kWrapModes[4] = {engine::gl::REPEAT, engine::gl::MIRRORED_REPEAT,
                                            engine::gl::CLAMP_TO_EDGE, engine::gl::CLAMP_TO_BORDER};

UIBGSprite::UIBGSprite(const std::string& formName, const std::string& elementName,
                       const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIBGSprite::~UIBGSprite() = default;

uint32_t UIBGSprite::wrapMode(int32_t index) const {
    if (index >= 0 && index < 4) return kWrapModes[index];
    ENGINE_LOGW(kTag, "\"%s\": wrap mode %d is not 0-3; it repeats", getElementName().c_str(), index);
    return kWrapModes[0];
}

void UIBGSprite::initWith(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    setAnchorType(kAnchorCenter);
    initZOrderFromBlock();
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    initPlacementFromBlock();

    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    _pictureFile = trimmed(readStringSlot(record, kSlotPicture));
    _wrapS = wrapMode(readIntSlot(record, kSlotWrapS));
    _wrapT = wrapMode(readIntSlot(record, kSlotWrapT));
    _borderColor = colorFromARGB(readUIntSlot(record, kSlotBorder));

    // The empty test comes first, so a blank slot never reaches the file lookup.
    if (!_pictureFile.empty() && engine::FileUtils::getInstance()->isFileExist(_pictureFile))
        _sprite = engine::Sprite::create(_pictureFile);
    if (_sprite && _sprite->getTexture()) {
        const float w = getContentSize().width, h = getContentSize().height;
        engine::Texture2D* texture = _sprite->getTexture();
        const engine::Size t = texture->getContentSize();
        // A 300-wide block over a 100-wide picture starts at -(300 - 100) / 2 = -100 and ends at
        // 200, one copy on each side of the middle one. A block smaller than the picture gets a
        // positive origin and crops it evenly.
        _sprite->setTextureRect(engine::Rect(-(w - t.width) / 2, -(h - t.height) / 2, w, h));
        engine::TexParams params;
        params.minFilter = engine::gl::LINEAR;
        params.magFilter = engine::gl::LINEAR;
        params.wrapS = _wrapS;
        params.wrapT = _wrapT;
        texture->setTexParameters(params);
        // The colour bytes are scaled to 0-1 floats, so 51 becomes 0.2.
        texture->setBorderColor(engine::Color4F(_borderColor.r / 255.0f, _borderColor.g / 255.0f,
                                                _borderColor.b / 255.0f, _borderColor.a / 255.0f));
        _sprite->setPosition(engine::Vec2(w / 2, h / 2));
        addChild(_sprite);
    } else {
        // This also drops a sprite that has no texture, so a non-null _sprite has been added as a
        // child.
        _sprite = nullptr;
        ENGINE_LOGW(kTag, "\"%s\": picture \"%s\" does not load", elementName.c_str(), _pictureFile.c_str());
    }
    initHiddenFromBlock();
}

}  // namespace kx
