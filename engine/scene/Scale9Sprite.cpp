/*
 * Builds and draws a picture as up to nine textured quads. The factories run an initialiser
 * through make, and the initialisers all lead to initWithTexture, which stores texture, rectangle,
 * raw insets and size and then calls updateQuads. Setters that affect the geometry change one of
 * these fields and call updateQuads again, which rebuilds _quads from scratch and finishes with
 * updateColor. Until _initialized is set, updateQuads does nothing, so a half-filled sprite is not
 * laid out. draw only hands the finished _quads to the renderer.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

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

// Runs the given initialiser on a new sprite. A failed one is deleted here, so the factories
// return either a usable, autoreleased sprite or nullptr, and callers must expect the latter.
template <class Init>
Scale9Sprite* make(Scale9Sprite* s, Init init) {
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// Two opposite insets inside a length: each within 0..length, and shrunk in
// proportion when together they exceed it.
void fit(float length, float a, float b, float* outA, float* outB) {
    // Clamping each inset first limits how far one oversized value can squeeze the other. Length
    // 30 with insets 20 and 40 gives 20 and 30 after clamping, then k = 0.6 and the result 12 and
    // 18.
    a = std::max(0.0f, std::min(a, length));
    b = std::max(0.0f, std::min(b, length));
    // The second test keeps the division below from running with a zero sum.
    if (a + b > length && a + b > 0) {
        float k = length / (a + b);
        a *= k;
        // Taken as the remainder rather than b * k, so that rounding cannot make the two insets
        // add up to more than the length.
        b = length - a;
    }
    *outA = a;
    *outB = b;
}

// Where three parts of a source length land in a destination length: the
// caps keep their size while they fit, else shrink in proportion.
void spans(float dest, float capA, float capB, float out[4]) {
    // With caps 20 and 30, a destination of 100 gives 0, 20, 70, 100.
    if (dest >= capA + capB) {
        out[0] = 0;
        out[1] = capA;
        out[2] = dest - capB;
        out[3] = dest;
    } else {
        // With caps 20 and 40, a destination of 30 gives k = 0.5 and the boundaries 0, 10, 10, 30.
        // The two equal inner boundaries make a middle of no width, which updateQuads skips.
        float k = capA + capB > 0 ? dest / (capA + capB) : 0;
        out[0] = 0;
        out[1] = capA * k;
        out[2] = capA * k;
        out[3] = dest;
    }
}

}  // namespace

// Gives back the references taken in setTexture and setGLProgramState; either pointer may still be
// null.
Scale9Sprite::~Scale9Sprite() {
    if (_texture) _texture->release();
    if (_programState) _programState->release();
}

Scale9Sprite* Scale9Sprite::create() {
    return make(new Scale9Sprite(), [](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return make(new Scale9Sprite(), [&](Scale9Sprite* s) { return s->initWithFile(file); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect) {
    return make(new Scale9Sprite(), [&](Scale9Sprite* s) { return s->initWithFile(file, rect); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return make(new Scale9Sprite(), [&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

// The zero rectangle makes initWithTexture use the whole texture, so the insets are measured
// against the full picture.
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return make(new Scale9Sprite(),
                [&](Scale9Sprite* s) { return s->initWithFile(file, Rect::ZERO, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make(new Scale9Sprite(),
                [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return make(new Scale9Sprite(),
                [&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

// Succeeds without a texture: the sprite has size zero and no quads until setSpriteFrame supplies
// a picture.
bool Scale9Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false, Rect::ZERO); }

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    if (file.empty()) {
        ENGINE_LOGE(kTag, "no nine-slice sprite: empty file name");
        return false;
    }
    // The rect argument is dropped on this path, because a sprite frame brings its own rectangle.
    if (file[0] == '#') return initWithSpriteFrameName(file.substr(1), capInsets);
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        ENGINE_LOGE(kTag, "no nine-slice sprite: \"%s\" cannot be loaded", file.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        ENGINE_LOGE(kTag, "no nine-slice sprite: null sprite frame");
        return false;
    }
    return initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated(), capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ENGINE_LOGE(kTag, "no nine-slice sprite: no sprite frame named \"%s\"", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

// The shared end of the initialisers. A null texture is accepted; a rectangle of zero size is
// replaced, origin included, by the whole texture when there is one.
bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                   const Rect& capInsets) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Turns the updateQuads calls made by setTexture and setCapInsets below into no-ops, so the
    // quads are built once, at the end, from a complete set of fields. It also matters when a
    // sprite is initialised a second time.
    _initialized = false;
    setTexture(texture);
    _rect = rect;
    if (texture && rect.size == Size::ZERO) _rect = Rect(Vec2::ZERO, texture->getContentSize());
    _rotated = rotated;
    // Must be set before setCapInsets, which derives the right and bottom insets from it.
    _originalSize = _rect.size;
    setCapInsets(capInsets);
    Node::setContentSize(_originalSize);
    _initialized = true;
    updateQuads();
    return true;
}

// Swaps in another frame. Insets from before are not carried over: without a capInsets argument
// the new picture is cut into thirds. A null frame leaves the sprite as it was.
bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        ENGINE_LOGE(kTag, "null sprite frame ignored");
        return false;
    }
    Size preferred = getContentSize();
    // Has to be read before _originalSize is overwritten below. A sprite that had no picture takes
    // the size of the frame instead of keeping its content size.
    bool hadPicture = _originalSize != Size::ZERO;
    setTexture(frame->getTexture());
    _rect = frame->getRect();
    _rotated = frame->isRotated();
    _originalSize = _rect.size;
    setCapInsets(capInsets);
    Node::setContentSize(hadPicture ? preferred : _originalSize);
    // setTexture and setCapInsets have already rebuilt the quads from partly updated fields; this
    // last call replaces them using the final rectangle, insets and size.
    updateQuads();
    return true;
}

// Leaves _rect and _originalSize alone, so a sprite made without a picture still has no quads
// after this call. The blend function and the opacity flag are chosen anew even for the same
// texture, which overrides an earlier setBlendFunc or setOpacityModifyRGB.
bool Scale9Sprite::setTexture(Texture2D* texture) {
    if (texture != _texture) {
        // The new texture is retained before the old one is released, so that dropping the old
        // reference cannot destroy something the new one depends on.
        if (texture) texture->retain();
        if (_texture) _texture->release();
        _texture = texture;
    }
    bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _opacityModifyRGB = premultiplied;
    updateQuads();
    return true;
}

// --- insets ---------------------------------------------------------------

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    // For a picture 90 wide, an inset rectangle with x = 20 and width 50 gives left 20 and right
    // 90 - 20 - 50 = 20; Rect::ZERO gives 30 and 30. A rectangle reaching past the picture gives a
    // negative right or bottom here, which fit later raises to 0.
    const Size& s = _originalSize;
    if (capInsets == Rect::ZERO) {
        _left = _right = s.width / 3;
        _top = _bottom = s.height / 3;
    } else {
        _left = capInsets.origin.x;
        _top = capInsets.origin.y;
        _right = s.width - capInsets.origin.x - capInsets.size.width;
        _bottom = s.height - capInsets.origin.y - capInsets.size.height;
    }
    updateQuads();
}

// Computed from the four stored insets, so it need not equal what setCapInsets received: after
// Rect::ZERO on a 90 by 90 picture it returns (30, 30, 30, 30).
Rect Scale9Sprite::getCapInsets() const {
    float l, r, t, b;
    fit(_originalSize.width, _left, _right, &l, &r);
    fit(_originalSize.height, _top, _bottom, &t, &b);
    return Rect(l, t, _originalSize.width - l - r, _originalSize.height - t - b);
}

// The four inset setters each move one cut and leave the other three, so the centre part grows or
// shrinks. The value is stored unchecked, and the getter returns it unclamped.
void Scale9Sprite::setInsetLeft(float v) {
    _left = v;
    updateQuads();
}

void Scale9Sprite::setInsetRight(float v) {
    _right = v;
    updateQuads();
}

void Scale9Sprite::setInsetTop(float v) {
    _top = v;
    updateQuads();
}

void Scale9Sprite::setInsetBottom(float v) {
    _bottom = v;
    updateQuads();
}

// Negative sizes become 0, and a zero width or height leaves the sprite without quads. Callers
// inside this class that want to set the size without a rebuild use Node::setContentSize directly.
void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(Size(std::max(0.0f, size.width), std::max(0.0f, size.height)));
    updateQuads();
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    setRenderingType(enabled ? RenderingType::SLICE : RenderingType::SIMPLE);
}

void Scale9Sprite::setRenderingType(RenderingType type) {
    if (_renderingType == type) return;
    _renderingType = type;
    updateQuads();
}

void Scale9Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    updateQuads();
}

void Scale9Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateQuads();
}

// --- geometry -------------------------------------------------------------

// The texture coordinate of a point of the picture (points from its top
// left), for upright and quarter-turned frames alike.
Tex2F Scale9Sprite::texCoordAt(float u, float v) const {
    // For a turned frame, u runs down the texture and v runs leftwards, while _rect.size stays the
    // upright size. With origin (10, 20) and size 40 by 30, the top left (0, 0) maps to (40, 20)
    // and the bottom right (40, 30) to (10, 60), before division by the texture size. The caller
    // must ensure that _texture is set and not empty.
    float aw = static_cast<float>(_texture->getPixelsWide());
    float ah = static_cast<float>(_texture->getPixelsHigh());
    if (_rotated) return Tex2F((_rect.origin.x + _rect.size.height - v) / aw, (_rect.origin.y + u) / ah);
    return Tex2F((_rect.origin.x + u) / aw, (_rect.origin.y + v) / ah);
}

void Scale9Sprite::updateQuads() {
    if (!_initialized) return;
    // Cleared before the checks below, so that an early return leaves nothing to draw instead of
    // the previous picture.
    _quads.clear();
    if (!_texture || _texture->getPixelsWide() <= 0 || _texture->getPixelsHigh() <= 0) return;
    const Size& dest = getContentSize();
    const float w = _originalSize.width, h = _originalSize.height;
    if (dest.width <= 0 || dest.height <= 0 || w <= 0 || h <= 0) return;

    // Source columns (u, from the left) and rows (v, from the top) of the
    // picture; destination columns (x) and rows (y, from the bottom).
    float su[4], sv[4], dx[4], dy[4];
    int parts = 1;
    if (_renderingType == RenderingType::SLICE) {
        float l, r, t, b;
        fit(w, _left, _right, &l, &r);
        fit(h, _top, _bottom, &t, &b);
        su[0] = 0, su[1] = l, su[2] = w - r, su[3] = w;
        sv[0] = 0, sv[1] = t, sv[2] = h - b, sv[3] = h;
        spans(dest.width, l, r, dx);
        float up[4];
        spans(dest.height, t, b, up);  // from the top
        // Rows are measured from the top but node space has y upwards. Height 100 with caps 20 and
        // 30 gives up = 0, 20, 70, 100 and dy = 100, 80, 30, 0, so dy falls as the row index
        // rises.
        for (int i = 0; i < 4; ++i) dy[i] = dest.height - up[i];
        parts = 3;
    } else {
        su[0] = 0, su[1] = w;
        sv[0] = 0, sv[1] = h;
        dx[0] = 0, dx[1] = dest.width;
        dy[0] = dest.height, dy[1] = 0;
    }

    // Flips mirror the positions and leave the texture coordinates alone, so each part moves to
    // the opposite side together with its cap size. With one flip on, the tl corner of a quad is
    // therefore no longer its top left on screen.
    auto px = [&](float x) { return _flippedX ? dest.width - x : x; };
    auto py = [&](float y) { return _flippedY ? dest.height - y : y; };
    Color4B none;
    for (int row = 0; row < parts; ++row) {
        for (int col = 0; col < parts; ++col) {
            float x0 = dx[col], x1 = dx[col + 1];
            float yTop = dy[row], yBottom = dy[row + 1];
            // Tests the unflipped boundaries, so mirroring does not drop parts. Only the
            // destination counts: when the insets use up the whole picture, a middle with room to
            // fill is still drawn, stretched from a source strip of no width.
            if (x1 - x0 <= 0 || yTop - yBottom <= 0) continue;
            float u0 = su[col], u1 = su[col + 1], v0 = sv[row], v1 = sv[row + 1];
            V3F_C4B_T2F_Quad q;
            q.tl = {Vec3(px(x0), py(yTop), 0), none, texCoordAt(u0, v0)};
            q.bl = {Vec3(px(x0), py(yBottom), 0), none, texCoordAt(u0, v1)};
            q.tr = {Vec3(px(x1), py(yTop), 0), none, texCoordAt(u1, v0)};
            q.br = {Vec3(px(x1), py(yBottom), 0), none, texCoordAt(u1, v1)};
            _quads.push_back(q);
        }
    }
    // The quads were filled with a placeholder colour, so this must follow every rebuild.
    updateColor();
}

// --- drawing state --------------------------------------------------------

void Scale9Sprite::setGLProgramState(GLProgramState* state) {
    if (state == _programState) return;
    if (state) state->retain();
    if (_programState) _programState->release();
    _programState = state;
}

// The fallback is looked up on each call and not stored, so getCustomGLProgramState still returns
// null.
GLProgramState* Scale9Sprite::getGLProgramState() const {
    if (_programState) return _programState;
    return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_SPRITE);
}

void Scale9Sprite::setOpacityModifyRGB(bool modify) {
    if (_opacityModifyRGB == modify) return;
    _opacityModifyRGB = modify;
    updateColor();
}

// Writes one colour to all corners of the existing quads. With the flag on, RGB is scaled by
// opacity to match premultiplied blending: red 200 at opacity 128 becomes 200 * 128 / 255 = 100,
// truncated. Alpha is not scaled again.
void Scale9Sprite::updateColor() {
    Color4B c(_displayedColor, _displayedOpacity);
    if (_opacityModifyRGB) {
        c.r = static_cast<unsigned char>(c.r * _displayedOpacity / 255);
        c.g = static_cast<unsigned char>(c.g * _displayedOpacity / 255);
        c.b = static_cast<unsigned char>(c.b * _displayedOpacity / 255);
    }
    for (V3F_C4B_T2F_Quad& q : _quads) q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = c;
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // A sprite without a texture draws nothing here, whereas Sprite can draw a plain coloured
    // quad.
    if (!renderer || _quads.empty() || !_texture || !_texture->isValid()) return;
    Material m;
    m.texture = _texture;
    // Passes the custom state, which may be null, and not the fallback from getGLProgramState.
    m.programState = _programState;
    m.blend = _blendFunc;
    renderer->addQuadCommand(_globalZOrder, m, _quads.data(), _quads.size(), transform);
}

}  // namespace engine
