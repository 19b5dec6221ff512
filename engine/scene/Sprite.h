#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgramState;
class SpriteFrame;
class Texture2D;

// A textured quad: a rectangle of a texture (or of a sprite frame) drawn at
// the node's size, anchored at its centre.
//
// Geometry: the texture rectangle is in points from the texture's top left.
// The content size is the untrimmed size of the picture; a trimmed frame's
// kept part sits inside it at the frame's offset. A rectangle reaching past
// the texture (negative origin, larger than the texture) maps to texture
// coordinates outside 0..1, which the texture's wrap modes then fill.
//
// Colour: the vertex colour is the displayed colour and opacity. With a
// premultiplied texture the opacity also scales the rgb (isOpacityModifyRGB),
// which is what premultiplied blending needs to fade.
//
// Blend: set from the texture whenever the texture changes (premultiplied
// textures and untextured sprites blend with ALPHA_PREMULTIPLIED, straight
// textures with ALPHA_NON_PREMULTIPLIED); setBlendFunc overrides it until the
// next texture.
// A sprite made without texture (create(), initWithTexture(nullptr, rect))
// draws its rectangle in its colour. A sprite whose texture is then set to
// null (setTexture(nullptr), a frame without texture) draws nothing until
// it is given a texture again.
//
// Creation from a missing file, an unknown frame name or a null frame logs
// a line and returns null.
class Sprite : public Node {
public:
    // No texture and an empty rectangle: draws nothing until given one.
    static Sprite* create();
    // A picture file, or "#name" for a frame of the sprite-frame cache.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    // --- texture and rectangle ------------------------------------------
    // Keeps the rectangle; updates the blend function (see above). Null hides
    // the picture: the sprite draws nothing until it gets a texture.
    virtual void setTexture(Texture2D* texture);
    // Loads through the texture cache; a file that does not load leaves the
    // sprite as it was (logged).
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture; }

    // The content size becomes the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // Texture, rectangle, rotation, offset and untrimmed size of the frame.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // A frame of the cache; an unknown name changes nothing (logged).
    void setSpriteFrame(const std::string& frameName);
    // A new frame (auto-released) of what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // Where the kept rectangle's bottom left sits in the content (trimmed
    // frames, flips).
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    // --- flips ----------------------------------------------------------
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // --- drawing state --------------------------------------------------
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Retained; null goes back to the engine's sprite program.
    virtual void setGLProgramState(GLProgramState* state);
    // The state set, else the shared state of the program the sprite draws
    // with (changing its uniforms changes every sprite that uses it).
    GLProgramState* getGLProgramState() const;
    // The state set with setGLProgramState, or null.
    GLProgramState* getCustomGLProgramState() const { return _programState; }

    void setOpacityModifyRGB(bool modify);
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // The quad as drawn (node space), for tests and subclasses.
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void updateColor() override;

    ~Sprite() override;

protected:
    Sprite();
    void updateBlendFunc();
    void updatePositions();
    void updateTexCoords();
    void setTextureCoords(const Rect& rect);

    Texture2D* _texture = nullptr;            // retained
    GLProgramState* _programState = nullptr;  // retained; null: the default program
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
    bool _textureRemoved = false;  // set to null since init: nothing is drawn

    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffsetPositionFromCenter;  // the frame's offset
    Vec2 _offsetPosition;
    bool _flippedX = false, _flippedY = false;
    V3F_C4B_T2F_Quad _quad;
};

}  // namespace engine
