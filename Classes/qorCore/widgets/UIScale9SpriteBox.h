#pragma once

#include <cstdint>
#include <string>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
class LayerColor;
class Scale9Sprite;
class Touch;
}  // namespace engine

namespace kx {

// Control type 18: a nine-slice picture stretched to its block, optionally
// over a colour layer that dims the whole screen, optionally with the
// dissolve shader, and optionally a touch target: a tap area, or a modal
// area that takes every touch and runs an editor action when a touch ends
// outside its block.
//
// Slots: 0 enter action, 1 out action, 2 picture file, 3-6 left, right,
// top and bottom insets, 7 dimming colour 0xAARRGGBB (0: none), 8 touch
// mode (0 none, 1 tap area, 2 modal), 9 the modal box's outside action
// (negative: none).
class UIScale9SpriteBox : public CreateSimpleT<UIScale9SpriteBox, UIBase> {
public:
    enum TouchMode : int32_t { kTouchNone = 0, kTouchTapArea = 1, kTouchModal = 2 };
    static constexpr const char* kDissolveShader = "shader/dissolve.fsh";
    static constexpr const char* kDissolveMap = "CodeUse/dissolve.png";

    UIScale9SpriteBox(const std::string& formName, const std::string& elementName,
                      const UISourceControlData& record);
    ~UIScale9SpriteBox() override;

    // Adapt modes 1-3 scale the block by the UI manager's screen factors.
    void onFormReadyLogic() override;
    // The nine-slice sprite's program state; null without a sprite.
    engine::GLProgramState* getBaseGLProgramState() const override;

    // Null when the picture file does not exist.
    engine::Scale9Sprite* getScale9Sprite() const { return _sprite; }
    // Null without a dimming colour.
    engine::LayerColor* getDimLayer() const { return _dimLayer; }
    int32_t getBoxTouchMode() const { return _touchMode; }
    int32_t getOutsideActionID() const { return _outsideActionId; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    void initTouch();

    engine::Scale9Sprite* _sprite = nullptr;  // a child; null without picture
    engine::LayerColor* _dimLayer = nullptr;  // a child; null without dimming
    int32_t _touchMode = kTouchNone;
    int32_t _outsideActionId = -1;
};

}  // namespace kx
