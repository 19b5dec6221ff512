/*
 * Builds a nine-slice picture box from a UI record, with an optional dimming layer behind it and
 * an optional touch listener. The picture, the layer and the listener are independent, so a box
 * without a picture can still dim and take touches. Once the form is ready, onFormReadyLogic may
 * scale the block by the screen factors, replacing the position and size set at construction.
 */
#include "qorCore/widgets/UIScale9SpriteBox.h"

#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/shader/ShaderManager.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/AreaTouch.h"

namespace kx {

namespace {
enum Slot : size_t {
    kSlotEnter = 0,
    kSlotOut,
    kSlotPicture,
    kSlotLeft,
    kSlotRight,
    kSlotTop,
    kSlotBottom,
    kSlotDimColor,
    kSlotTouchMode,
    kSlotOutsideAction,
};
// The dimming layer is the window's size scaled this much, so it covers
// any screen wherever the box sits.
constexpr float kDimScale = 10000.0f;
}  // namespace

UIScale9SpriteBox::UIScale9SpriteBox(const std::string& formName, const std::string& elementName,
                                     const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIScale9SpriteBox::~UIScale9SpriteBox() = default;

void UIScale9SpriteBox::initWith(const std::string& formName, const std::string& elementName,
                                 const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();

    // Alpha is the top byte: 0x80FF0000 is red at alpha 128. Only a value of 0 as a whole means no
    // layer.
    const uint32_t dim = readUIntSlot(record, kSlotDimColor);
    if (dim != 0) {
        const engine::Color4B color(static_cast<unsigned char>(dim >> 16),
                                    static_cast<unsigned char>(dim >> 8), static_cast<unsigned char>(dim),
                                    static_cast<unsigned char>(dim >> 24));
        _dimLayer = engine::LayerColor::create(color);
        _dimLayer->setCascadeColorEnabled(true);
        _dimLayer->setCascadeOpacityEnabled(true);
        _dimLayer->setScale(kDimScale);
        // The negative order draws the layer behind the picture, which is added with the default
        // order.
        addChild(_dimLayer, -1);
    }

    _touchMode = readIntSlot(record, kSlotTouchMode);
    _outsideActionId = hasSlot(record, kSlotOutsideAction) ? readIntSlot(record, kSlotOutsideAction) : -1;
    // Any other value is stored but adds no listener. Both _touchMode and _outsideActionId must be
    // read before this call, as initTouch passes them on.
    if (_touchMode == kTouchTapArea || _touchMode == kTouchModal) initTouch();

    initPlacementFromBlock();
    setAnchorType(kAnchorCenter);
    setContentSize(getContentSize());
    initActionsFromSlots(record, kSlotEnter, kSlotOut);

    const std::string& picture = readStringSlot(record, kSlotPicture);
    // With a missing file _sprite stays null, and later uses have to test it.
    if (!picture.empty() && engine::FileUtils::getInstance()->isFileExist(picture)) {
        _sprite = engine::Scale9Sprite::create(picture);
    }
    if (_sprite) {
        _sprite->setInsetLeft(readFloatSlot(record, kSlotLeft));
        _sprite->setInsetRight(readFloatSlot(record, kSlotRight));
        _sprite->setInsetTop(readFloatSlot(record, kSlotTop));
        _sprite->setInsetBottom(readFloatSlot(record, kSlotBottom));
        _sprite->setContentSize(getContentSize());
        _sprite->setCascadeColorEnabled(true);
        _sprite->setCascadeOpacityEnabled(true);
        if (getBlockData(UIManager::kDissolve) == 1) {
            engine::GLProgramState* state =
                SingletonT<ShaderManager>::getInstance()->getOrCreateWithGLProgram(kDissolveShader, false);
            // Without a program state the sprite keeps its normal drawing. The threshold starts at
            // 0, and getBaseGLProgramState hands out this state for later changes.
            if (state) {
                state->setUniformTexture("_DissolveMap",
                                         engine::TextureCache::getInstance()->addImage(kDissolveMap));
                state->setUniformFloat("_DissolveThreshold", 0.0f);
                state->setUniformVec4("_Color", engine::Vec4{});
                _sprite->setGLProgramState(state);
            }
        }
        addChild(_sprite);
    }
    initHiddenFromBlock();
}

void UIScale9SpriteBox::initTouch() {
    setTouchListener(addAreaTouchListener(this, _touchMode, _outsideActionId, false));
}

engine::GLProgramState* UIScale9SpriteBox::getBaseGLProgramState() const {
    return _sprite ? _sprite->getGLProgramState() : nullptr;
}

void UIScale9SpriteBox::onFormReadyLogic() {
    const int mode = getBlockData(UIManager::kAdaptMode);
    if (mode < 1 || mode > 3) return;
    const engine::Vec2& f = SingletonT<UIManager>::getInstance()->getScreenFactors();
    // Scaling starts from the manager's block, not from the widget's own rectangle, which is
    // overwritten below with the scaled one.
    const engine::Rect block =
        SingletonT<UIManager>::getInstance()->getBlockRect(getFormName(), getElementName());
    // Each value is cut to a whole number: 33 at a factor of 1.5 becomes 49.
    const float x = static_cast<float>(static_cast<int>(block.origin.x * f.x));
    const float y = static_cast<float>(static_cast<int>(block.origin.y * f.y));
    const float w = static_cast<float>(static_cast<int>(block.size.width * f.x));
    const float h = static_cast<float>(static_cast<int>(block.size.height * f.y));
    setBlockRect(engine::Rect(x, y, w, h));
    const float designHeight = SingletonT<GlobleConfig>::getInstance()->designSize.height;
    // Turns the block's top-down y into the centre's bottom-up y: with a design height of 640, y
    // 100 and h 40 give 520. A parent then needs the point in its own space.
    engine::Vec2 position(x + w / 2, designHeight - (y + h / 2));
    if (getParent()) position = getParent()->convertToNodeSpace(position);
    setPosition(position);
    setSavedPosition(position);
    // Mode 1 moves the box but leaves the sizes of box and picture alone.
    if (mode == 1) return;
    setContentSize(engine::Size(w, h));
    if (!_sprite) return;
    if (mode == 2) {
        _sprite->setContentSize(engine::Size(w, h));
    } else {
        // Mode 3 keeps the picture's proportions by using the larger factor on both sides. With
        // factors 1.5 and 1, a 200x100 block gives a 300x100 box with a 300x150 picture, where
        // mode 2 gives 300x100 for both.
        const float m = std::max(f.x, f.y);
        _sprite->setContentSize(engine::Size(m * block.size.width, m * block.size.height));
    }
}

}  // namespace kx
