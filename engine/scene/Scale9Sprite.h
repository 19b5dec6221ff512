#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgramState;
class SpriteFrame;
class Texture2D;

// A picture cut into nine parts by its cap insets and stretched to a
// preferred size: the corners keep their size, the edges stretch along one
// direction, the centre along both.
//
// Cap insets are the centre part as a rectangle in the picture's points
// (origin top left): left = x, top = y, right = width - x - w, bottom =
// height - y - h. Rect::ZERO means the middle third both ways. Insets are
// clamped to the picture where they are used: none is negative and opposite
// ones never overlap (together larger than the picture, they shrink in
// proportion).
// When the preferred size is smaller than two opposite caps, the caps shrink
// in proportion and the middle vanishes.
//
// The preferred size is the content size (setContentSize and
// setPreferredSize are the same). With nine-slicing off (SIMPLE rendering)
// the whole picture is stretched to it as one quad, like a scaled sprite.
//
// Colour, opacity, blend and program state work as for Sprite. Trimmed
// frames are sliced by their kept rectangle.
class Scale9Sprite : public Node {
public:
    enum class RenderingType { SIMPLE, SLICE };

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect::ZERO);

    bool init() override;
    // A file, or "#name" for a frame of the sprite-frame cache. A rectangle of
    // Rect::ZERO means the whole picture.
    virtual bool initWithFile(const std::string& file, const Rect& rect = Rect::ZERO,
                              const Rect& capInsets = Rect::ZERO);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets);

    // Replaces the picture, keeping the preferred size when one was set.
    bool setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    bool setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    const Rect& getTextureRect() const { return _rect; }

    void setCapInsets(const Rect& capInsets);
    // The insets after clamping.
    Rect getCapInsets() const;
    void setInsetLeft(float v);
    void setInsetRight(float v);
    void setInsetTop(float v);
    void setInsetBottom(float v);
    float getInsetLeft() const { return _left; }
    float getInsetRight() const { return _right; }
    float getInsetTop() const { return _top; }
    float getInsetBottom() const { return _bottom; }

    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    // The picture's own size.
    const Size& getOriginalSize() const { return _originalSize; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _renderingType == RenderingType::SLICE; }
    void setRenderingType(RenderingType type);
    RenderingType getRenderingType() const { return _renderingType; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setGLProgramState(GLProgramState* state);
    // The state set, else the shared state of the sprite program.
    GLProgramState* getGLProgramState() const;
    GLProgramState* getCustomGLProgramState() const { return _programState; }

    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool modify);

    // The quads as drawn (node space): 9 when sliced (fewer where a part has
    // no area), 1 when simple.
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void updateColor() override;

    ~Scale9Sprite() override;

protected:
    Scale9Sprite() = default;
    void updateQuads();
    Tex2F texCoordAt(float u, float v) const;

    Texture2D* _texture = nullptr;            // retained
    GLProgramState* _programState = nullptr;  // retained; null: the sprite program
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = true;
    Rect _rect;  // the picture in its texture (points, top left)
    bool _rotated = false;
    Size _originalSize;
    // As given; clamped to the picture only where used (getCapInsets,
    // updateQuads), so the order in which they are set does not matter.
    float _left = 0, _right = 0, _top = 0, _bottom = 0;
    RenderingType _renderingType = RenderingType::SLICE;
    bool _flippedX = false, _flippedY = false;
    bool _initialized = false;
    std::vector<V3F_C4B_T2F_Quad> _quads;
};

}  // namespace engine
