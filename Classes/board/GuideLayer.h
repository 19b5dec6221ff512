#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class ClippingNode;
class LayerColor;
}  // namespace engine
namespace kx {
class UIBase;
class UILabelBase;
}  // namespace kx

// The overlay of a guided game: the form "guide" (texts "tb1" and "tb2",
// the skip button "bt1", the button "bt2", the decorations "or1", "or6",
// "or11" and the controls whose places get holes) over a screen dimmed by a
// black layer at half opacity. The dim layer sits inside an inverted
// clipping node whose stencil holds one sprite per hole, so the screen shows
// undimmed wherever a hole sprite is opaque; a hole is the picture given
// for it, stretched over the control of the same name.
//
// The classic board puts one on every board layer; the daily challenge's
// tutorial uses one too. A control the form lacks is logged and skipped.
class GuideLayer : public engine::Layer {
public:
    static constexpr const char* kFormName = "guide";
    static constexpr int kFormZOrder = 1;
    static constexpr int kDimOpacity = 128;
    static constexpr float kHoleAlphaThreshold = 0.5f;
    static constexpr int kTileBgActionId = 95;  // editor action that takes "or1" away

    // Built from the form "guide" (an overlay without a form when the UI
    // data lacks it, logged). Auto-released.
    static GuideLayer* create();
    ~GuideLayer() override;

    // The overlay hidden; "bt1" and "bt2" hidden and taking no touch.
    void hide();
    // Every hole taken away, then one per control name with the picture of
    // the same position (a name without a picture is logged and skipped).
    void showMask(const std::vector<std::string>& controls, const std::vector<std::string>& pictures);
    // A hole over the control: `picture` + ".png" stretched over the
    // control's content size at its world position. Nothing when the hole is
    // there already.
    void addMask(const std::string& control, const std::string& picture);
    void removeMask(const std::string& control);
    bool hasMask(const std::string& control) const;
    // The world position of a control of the form; (0, 0) when it has none.
    engine::Vec2 getUIBaseWorldPos(const std::string& control) const;
    // "or1" fades out and hides (editor action 95).
    void hideTileBg();

    // A control of the form, or null (logged) when it has none.
    kx::UIBase* getControl(const std::string& name) const;
    // The same without a log line, for controls the form may leave out.
    kx::UIBase* findControl(const std::string& name) const;
    bool hasControl(const std::string& name) const { return findControl(name) != nullptr; }
    // Shows or hides a control of the form (nothing when it has none).
    void setControlVisible(const std::string& name, bool visible);
    // A label's text (the key of a base-language text); logged when the
    // form has no such label.
    void setText(const std::string& label, const std::string& key);

    kx::UIBase* getForm() const { return _form; }
    engine::Node* getStencil() const { return _stencil; }
    engine::ClippingNode* getClipper() const { return _clipper; }
    engine::LayerColor* getDim() const { return _dim; }

protected:
    GuideLayer() = default;
    bool init() override;

private:
    // All children of this layer (or of the clipping node), not retained.
    kx::UIBase* _form = nullptr;  // z 1; null when the UI data has no form "guide"
    kx::UILabelBase* _tb1 = nullptr;
    kx::UILabelBase* _tb2 = nullptr;
    kx::UIBase* _bt1 = nullptr;  // the skip button
    kx::UIBase* _bt2 = nullptr;
    kx::UIBase* _or1 = nullptr;        // the tile background
    engine::Node* _stencil = nullptr;  // one sprite per hole, named after its control; kept by the clipper
    engine::ClippingNode* _clipper = nullptr;  // z 0: inverted, threshold 0.5
    engine::LayerColor* _dim = nullptr;        // in the clipper at z -1: black, opacity 128, the screen
};
