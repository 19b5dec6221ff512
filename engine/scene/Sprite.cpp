/*
 * Draws one textured or plain coloured quad. The initialisers lead to initWithTexture, which
 * resets the sprite and fills _quad through setTexture and setTextureRect. Three parts of _quad
 * are kept up to date separately: updatePositions derives the corners from _rect, the content
 * size, the frame offset and the flips; updateTexCoords derives the texture coordinates from
 * _rect, rotation, flips and texture; updateColor writes the vertex colours. A setter must refresh
 * each part that its field feeds, since draw submits _quad as it stands.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {

const char* const kTag = "sprite";

// Owns the sprite until its initialiser has succeeded: on failure it is deleted and the factory
// returns nullptr.
template <class Init>
Sprite* make(Sprite* s, Init init) {
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

}  // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() {
    if (_texture) _texture->release();
    if (_programState) _programState->release();
}

// A subclass reaches the constructor only through its own create, so the
// factories below build plain sprites.
Sprite* Sprite::create() {
    return make(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

// Succeeds with no texture and an empty rectangle, so draw skips the sprite until it is given a
// rectangle with an area. Unlike this, initWithTexture(nullptr) with one argument fails.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        ENGINE_LOGE(kTag, "no sprite: null texture");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Flips and offset are cleared before setTextureRect below, because the positions and texture
    // coordinates it computes depend on them.
    _flippedX = _flippedY = false;
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    _quad = V3F_C4B_T2F_Quad();
    // Comes before setTextureRect because texture coordinates can only be computed once the
    // texture is known. For a null texture it also sets _textureRemoved, which is why that flag is
    // reset afterwards.
    setTexture(texture);
    // Made without texture on purpose: a plain quad in the sprite's colour.
    _textureRemoved = false;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) {
        ENGINE_LOGE(kTag, "no sprite: empty file name");
        return false;
    }
    if (filename[0] == '#') return initWithSpriteFrameName(filename.substr(1));
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        ENGINE_LOGE(kTag, "no sprite: \"%s\" cannot be loaded", filename.c_str());
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

// Unlike the form without a rectangle, this one gives a leading '#' no special meaning: the name
// goes to the texture cache as it is.
bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    if (filename.empty()) {
        ENGINE_LOGE(kTag, "no sprite: empty file name");
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        ENGINE_LOGE(kTag, "no sprite: \"%s\" cannot be loaded", filename.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        ENGINE_LOGE(kTag, "no sprite: null sprite frame");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // initWithTexture takes the kept rectangle as the full size and clears the offset. Applying
    // the frame again adds its offset and untrimmed size, so that a trimmed frame sits where the
    // untrimmed picture would have placed it.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        ENGINE_LOGE(kTag, "no sprite: no sprite frame named \"%s\"", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// --- texture and rectangle ------------------------------------------------

void Sprite::setTexture(Texture2D* texture) {
    // Marks a texture taken away by passing null, which makes draw skip the sprite. Only
    // initWithTexture clears the flag without a texture, so a sprite that loses its picture does
    // not turn into a coloured rectangle.
    _textureRemoved = texture == nullptr;
    if (texture != _texture) {
        // Retain comes before release so that the new texture stays alive even if the old one held
        // the last reference to it.
        if (texture) texture->retain();
        if (_texture) _texture->release();
        _texture = texture;
        updateTexCoords();
    }
    // Runs even when the texture is unchanged, so every call replaces a custom blend function and
    // opacity flag.
    updateBlendFunc();
}

// If loading fails, the old picture stays. A rectangle that is already set is kept and cuts its
// part out of the new texture.
void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        ENGINE_LOGE(kTag, "sprite texture \"%s\" cannot be loaded; unchanged", filename.c_str());
        return;
    }
    setTexture(texture);
    // A sprite without a picture so far shows the whole new one.
    if (_rect.size == Size::ZERO) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

// Untextured sprites draw premultiplied vertex colours.
void Sprite::updateBlendFunc() {
    bool premultiplied = !_texture || _texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setOpacityModifyRGB(premultiplied);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// rect is the part kept in the texture and untrimmedSize the full picture, which becomes the
// content size. Both must be stored before updatePositions, which centres one within the other.
// For a rotated frame, rect.size is still the upright size.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    _rect = rect;
    setContentSize(untrimmedSize);
    updatePositions();
    updateTexCoords();
    updateColor();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        ENGINE_LOGE(kTag, "null sprite frame ignored");
        return;
    }
    // Stored before setTextureRect, whose updatePositions call reads it.
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    // The test is more than a shortcut: setTexture would reset the blend function. Switching
    // between frames of one texture, as an animation does, thus keeps a custom blend.
    if (frame->getTexture() != _texture) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        ENGINE_LOGE(kTag, "no sprite frame named \"%s\"; sprite unchanged", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Builds a frame from the current state on each call, so the result is not the object passed to
// setSpriteFrame. Use isFrameDisplayed to compare, not the pointer. Without a texture the result
// is null.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_texture) return nullptr;
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffsetPositionFromCenter,
                                          getContentSize());
}

// Compares texture, rectangle, offset and rotation by value, so a different frame object with the
// same data counts as displayed. The untrimmed size is not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect &&
           frame->getOffset() == _unflippedOffsetPositionFromCenter && frame->isRotated() == _rectRotated;
}

// The kept rectangle, centred in the content and moved by the frame's
// offset (mirrored with the flips).
void Sprite::updatePositions() {
    // Content 100 by 80, a kept rectangle of 60 by 40 and offset (5, -10) give x1 = 5 + 20 = 25
    // and y1 = -10 + 20 = 10, so the quad runs from (25, 10) to (85, 50). With flippedX, x1 = -5 +
    // 20 = 15 and x2 = 75, the mirror image within the content.
    Vec2 offset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) offset.x = -offset.x;
    if (_flippedY) offset.y = -offset.y;
    const Size& content = getContentSize();
    _offsetPosition = Vec2(offset.x + (content.width - _rect.size.width) / 2,
                           offset.y + (content.height - _rect.size.height) / 2);
    float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bl.vertices = Vec3(x1, y1, 0);
    _quad.br.vertices = Vec3(x2, y1, 0);
    _quad.tl.vertices = Vec3(x1, y2, 0);
    _quad.tr.vertices = Vec3(x2, y2, 0);
}

void Sprite::updateTexCoords() { setTextureCoords(_rect); }

void Sprite::setTextureCoords(const Rect& rect) {
    // Without a texture, or with one of no size, the coordinates stay as they were; the size check
    // below also prevents a division by zero.
    if (!_texture) return;
    float aw = static_cast<float>(_texture->getPixelsWide());
    float ah = static_cast<float>(_texture->getPixelsHigh());
    if (aw <= 0 || ah <= 0) return;
    if (_rectRotated) {
        // Stored a quarter turn clockwise: the picture's top edge runs down
        // the right side of its place in the texture.
        float left = rect.origin.x / aw, right = (rect.origin.x + rect.size.height) / aw;
        // Height runs along the texture's x and width along its y. Origin (10, 20), size 40 by 30
        // and a 100 by 100 texture give left 0.1, right 0.4, top 0.2 and bottom 0.6, so the
        // picture's top left is (0.4, 0.2) and its top right (0.4, 0.6).
        float top = rect.origin.y / ah, bottom = (rect.origin.y + rect.size.width) / ah;
        // The picture's horizontal axis is vertical in the texture, so flipping in x swaps top and
        // bottom, the opposite of the upright case.
        if (_flippedX) std::swap(top, bottom);
        if (_flippedY) std::swap(left, right);
        _quad.bl.texCoords = Tex2F(left, top);
        _quad.br.texCoords = Tex2F(left, bottom);
        _quad.tl.texCoords = Tex2F(right, top);
        _quad.tr.texCoords = Tex2F(right, bottom);
    } else {
        float left = rect.origin.x / aw, right = (rect.origin.x + rect.size.width) / aw;
        float top = rect.origin.y / ah, bottom = (rect.origin.y + rect.size.height) / ah;
        if (_flippedX) std::swap(left, right);
        if (_flippedY) std::swap(top, bottom);
        _quad.bl.texCoords = Tex2F(left, bottom);
        _quad.br.texCoords = Tex2F(right, bottom);
        _quad.tl.texCoords = Tex2F(left, top);
        _quad.tr.texCoords = Tex2F(right, top);
    }
}

// --- flips --------------------------------------------------------------

void Sprite::setFlippedX(bool flipped) {
    // Mirrors the picture by swapping texture coordinates, so the quad keeps its corner order.
    // Positions are refreshed too, because the offset of a trimmed frame changes sign.
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    updatePositions();
    updateTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updatePositions();
    updateTexCoords();
}

// --- drawing state ------------------------------------------------------

void Sprite::setGLProgramState(GLProgramState* state) {
    if (state == _programState) return;
    if (state) state->retain();
    if (_programState) _programState->release();
    _programState = state;
}

// Without a custom state the choice follows the texture: the program for untextured sprites uses
// vertex colour only. It is made on each call, so it changes along with setTexture.
GLProgramState* Sprite::getGLProgramState() const {
    if (_programState) return _programState;
    return GLProgramState::getOrCreateWithGLProgramName(_texture ? GLProgram::SHADER_NAME_SPRITE
                                                                 : GLProgram::SHADER_NAME_POSITION_COLOR);
}

void Sprite::setOpacityModifyRGB(bool modify) {
    if (_opacityModifyRGB == modify) return;
    _opacityModifyRGB = modify;
    updateColor();
}

// With the flag on, colours are scaled by opacity for premultiplied blending: a channel of 100 at
// opacity 51 becomes 100 * 51 / 255 = 20. With it off, opacity goes into alpha alone.
void Sprite::updateColor() {
    Color4B c(_displayedColor, _displayedOpacity);
    if (_opacityModifyRGB) {
        c.r = static_cast<unsigned char>(c.r * _displayedOpacity / 255);
        c.g = static_cast<unsigned char>(c.g * _displayedOpacity / 255);
        c.b = static_cast<unsigned char>(c.b * _displayedOpacity / 255);
    }
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = c;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // A null texture alone does not stop drawing: a sprite made without one is submitted as a
    // coloured quad, while one whose texture was removed is skipped.
    if (!renderer || _textureRemoved || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    if (_texture && !_texture->isValid()) return;
    Material m;
    m.texture = _texture;
    m.programState = _programState;
    m.blend = _blendFunc;
    renderer->addQuadCommand(_globalZOrder, m, &_quad, 1, transform);
}

}  // namespace engine
