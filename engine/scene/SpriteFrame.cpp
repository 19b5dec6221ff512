/*
 * Creates and copies sprite frames, which share their texture by reference count. The factory
 * functions all end in the five-argument createWithTexture, which refuses a null texture, fills
 * the frame through init and returns it auto-released, so a caller that keeps the frame must
 * retain it. Every texture enters through setTexture, and the destructor gives up the one still
 * held.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        ENGINE_LOGE("sprite", "no sprite frame: the texture \"%s\" cannot be loaded", filename.c_str());
        return nullptr;
    }
    SpriteFrame* frame = createWithTexture(texture, rect, rotated, offset, originalSize);
    // Of the factories only this one records a name; a frame made straight from a texture has an
    // empty one.
    if (frame) frame->_textureFilename = filename;
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (!texture) {
        ENGINE_LOGE("sprite", "no sprite frame without a texture");
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    frame->init(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    setTexture(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

// Going through init gives the copy its own hold on the texture; unlike createWithTexture, it
// accepts a frame whose texture is null.
SpriteFrame* SpriteFrame::clone() const {
    auto* frame = new SpriteFrame();
    frame->init(_texture, _rect, _rotated, _offset, _originalSize);
    frame->_textureFilename = _textureFilename;
    frame->autorelease();
    return frame;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // Retain comes before release, so a new texture that lives only through the old one cannot be
    // destroyed in between.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

}  // namespace engine
