#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine {

class Scale9Sprite;
class Sprite;
class SpriteFrame;
class Texture2D;

namespace ui {

// A bar showing a share from 0 to 100 percent of its picture, growing from
// one side.
//
// Plain mode (the default): the bar shows the first `percent` of its picture
// along its direction by cutting the picture's texture rectangle, so the
// picture stays put and is revealed, never squeezed. The widget takes the
// picture's size when a picture is loaded; a content size set afterwards
// stretches the whole picture to it (the cut then applies to the stretched
// picture).
//
// Nine-slice mode: the picture is a nine-slice drawn at `percent` of the
// widget's width and its full height; the cap insets keep their size while
// the width follows the percent (a bar shorter than its two side caps
// shrinks them in proportion).
//
// Direction LEFT grows from the left edge, RIGHT from the right edge: at 25
// percent a RIGHT bar shows the right quarter of its picture, at the right
// end of the widget.
//
// Subclasses change how the bar is placed and cut through the virtual
// hooks: setupTexture (a new picture), barRendererScaleChangedWithSize
// (a new widget size), updateProgressBar (a new percent), setScale9Scale
// (the nine-slice size).
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    // A picture file; the percent is clamped to 0..100.
    static LoadingBar* create(const std::string& textureName, float percentage = 0);
    static LoadingBar* create(const std::string& textureName, TextureResType texType, float percentage = 0);
    bool init() override;
    ~LoadingBar() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    // A file through the texture cache, or a sprite-frame name (with or
    // without a leading '#'). A picture that does not load is logged and the
    // bar keeps the picture it had (and false comes back).
    bool loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    bool loadTexture(SpriteFrame* frame);
    const std::string& getTextureFile() const { return _textureFile; }
    TextureResType getTextureResType() const { return _texType; }

    // Clamped to 0..100; NaN is ignored (logged).
    void setPercent(float percent);
    float getPercent() const { return _percent; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // The nine-slice's centre rectangle, in the picture's points (origin top
    // left); Rect::ZERO is the middle third both ways.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }

    // The node drawing the bar now: the plain sprite or the nine-slice.
    Node* getVirtualRenderer() const;
    // The loaded picture's size (zero without one).
    const Size& getVirtualRendererSize() const { return _barRendererTextureSize; }
    Sprite* getBarSprite() const { return _barRenderer; }
    Scale9Sprite* getBarScale9() const { return _scale9Renderer; }

protected:
    LoadingBar();

    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // A new picture is in _barTexture/_barTextureRect: hand it to the renderers.
    virtual void setupTexture();
    // The widget size changed: fit the renderers to it.
    virtual void barRendererScaleChangedWithSize();
    // Show _percent of the picture.
    virtual void updateProgressBar();
    // Size the nine-slice for _percent.
    virtual void setScale9Scale();
    // Anchor and place the renderers for the direction.
    virtual void layoutForDirection();

    // The part of the picture `percent` shows in plain mode, in the texture's
    // points (follows the picture's rotation in its atlas).
    Rect cutRect(float percent) const;

    Direction _direction = Direction::LEFT;
    float _percent = 0;  // 0..100
    bool _scale9Enabled = false;
    Rect _capInsets;
    std::string _textureFile;
    TextureResType _texType = TextureResType::LOCAL;

    Texture2D* _barTexture = nullptr;  // retained; null without a picture
    Rect _barTextureRect;              // the picture in its texture (points, top left)
    bool _barTextureRotated = false;
    Size _barRendererTextureSize;  // the picture's upright size
    float _totalLength = 0;        // the widget's width: the length at 100 percent

    Sprite* _barRenderer = nullptr;           // child; shown in plain mode
    Scale9Sprite* _scale9Renderer = nullptr;  // child; shown in nine-slice mode

private:
    bool usePicture(Texture2D* texture, const Rect& rect, bool rotated);
};

}  // namespace ui
}  // namespace engine
