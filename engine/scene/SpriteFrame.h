#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

// A picture inside a texture: the rectangle it occupies (points, origin at the
// top left of the texture, as atlases give it), whether it is stored turned
// a quarter clockwise, and where it sits in its untrimmed original.
//
// Trimmed frames: packing tools cut away transparent borders. `originalSize`
// is the picture before trimming and `offset` how far the kept rectangle's
// centre lies from the original's centre (points, y up). A sprite of the
// frame is as large as the original and draws the kept part where it was.
//
// Rotated frames: the rectangle's size is the picture's own (upright) size;
// in the texture the picture covers `height` x `width` texels from the
// rectangle's origin, turned 90 degrees clockwise.
//
// With the engine's content scale factor of 1 the *InPixels values equal the
// point values; both are offered because callers name either.
class SpriteFrame : public Ref {
public:
    // The texture comes from the texture cache; null when it cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    // Null for a null texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    // A new frame with the same texture and geometry (auto-released).
    SpriteFrame* clone() const;

    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    const Rect& getRectInPixels() const { return _rect; }
    void setRectInPixels(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Vec2& getOffsetInPixels() const { return _offset; }
    void setOffsetInPixels(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }
    const Size& getOriginalSizeInPixels() const { return _originalSize; }
    void setOriginalSizeInPixels(const Size& size) { _originalSize = size; }

    Texture2D* getTexture() const { return _texture; }
    // Retained; null allowed.
    void setTexture(Texture2D* texture);
    // The file the texture was asked for by, when made from a file name.
    const std::string& getTextureFilename() const { return _textureFilename; }

private:
    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    Texture2D* _texture = nullptr;  // retained
    std::string _textureFilename;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
