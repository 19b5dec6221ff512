#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
class ClippingNode;
class LayerColor;
class Sprite;
}  // namespace engine

namespace kx {

// Control type 20: shows its member widgets only through the shape of a
// stencil picture (or only outside it, when inverted), optionally over a
// coloured rectangle of the block's size.
//
// Members are the controls placed inside its block in the form. One frame
// after the box's children are built each is moved under the clipping node
// (held across the move, detached without cleanup, so its timers and
// running actions survive) and runs its enter action (only while the box
// is on stage: a form closed in the frame it was built would leave the
// paused action holding the member). Moved members leave
// the box's elements: a form's runOutAction and findChildByName no longer
// reach them, and their enter action runs once more after the form's.
//
// Slots: 0 alpha threshold, 1 background colour 0xAARRGGBB (0: none),
// 2 enter action, 3 out action, 4 stencil picture, 5 inverted when 1.
class UIClipBox : public CreateSimpleT<UIClipBox, UIBase> {
public:
    UIClipBox(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    ~UIClipBox() override;

    // Queues the move of every widget child under the clipping node.
    void onChildCreateComplete() override;

    engine::ClippingNode* getClippingNode() const { return _clippingNode; }
    // Null for a colour of 0.
    engine::LayerColor* getColorLayer() const { return _colorLayer; }
    // Null when the picture does not load (nothing then shows through).
    engine::Sprite* getStencil() const { return _stencil; }
    const engine::Color4B& getBackgroundColor() const { return _backgroundColor; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    float _alphaThreshold = 0;
    bool _inverted = false;
    engine::Color4B _backgroundColor{0, 0, 0, 0};
    engine::ClippingNode* _clippingNode = nullptr;  // a child
    engine::LayerColor* _colorLayer = nullptr;      // a child of the clipping node; null for colour 0
    engine::Sprite* _stencil = nullptr;             // held by the clipping node; may be null
    int32_t _blockWidth = 0, _blockHeight = 0;
};

}  // namespace kx
