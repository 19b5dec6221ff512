/*
 * Draws a progress bar with two child renderers, a plain sprite and a nine-slice, of which at most
 * one is visible. A picture comes in through loadTexture or a clone, is checked and retained by
 * usePicture, and reaches both renderers in setupTexture. From then on a change of size runs
 * through barRendererScaleChangedWithSize, and a change of percent or direction ends in
 * updateProgressBar, which either cuts the sprite's texture rectangle or resizes the nine-slice.
 * Without a picture, percent, direction and mode are only remembered, and both renderers stay
 * hidden.
 */
#include "engine/ui/LoadingBar.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {
namespace ui {
namespace {
const char* const kTag = "LoadingBar";
}  // namespace

LoadingBar::LoadingBar() = default;

LoadingBar::~LoadingBar() {
    // The renderers are children of this node, so only the reference taken in usePicture is given
    // back here.
    if (_barTexture) _barTexture->release();
}

LoadingBar* LoadingBar::create() {
    auto* bar = new LoadingBar();
    if (!bar->init()) {
        // Deleted directly, because the bar has not been handed to the autorelease pool yet.
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    // The result is not checked: a picture that fails to load still yields a bar, just an empty
    // one that keeps its percent for a later picture.
    bar->loadTexture(textureName, texType);
    bar->setPercent(percentage);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    _barRenderer = Sprite::create();
    _scale9Renderer = Scale9Sprite::create();
    if (!_barRenderer || !_scale9Renderer) return false;
    // Both stay hidden until setupTexture has a picture to give them.
    _barRenderer->setVisible(false);
    _scale9Renderer->setVisible(false);
    addChild(_barRenderer);
    addChild(_scale9Renderer);
    layoutForDirection();
    return true;
}

// --- picture --------------------------------------------------------------

bool LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    if (texture.empty()) {
        ENGINE_LOGW(kTag, "empty picture name; the bar keeps its picture");
        return false;
    }
    if (texType == TextureResType::PLIST) {
        // The '#' is dropped for the cache lookup only; _textureFile below keeps the name as the
        // caller wrote it.
        std::string name = texture[0] == '#' ? texture.substr(1) : texture;
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame || !frame->getTexture()) {
            ENGINE_LOGE(kTag, "no sprite frame named \"%s\"; the bar keeps its picture", name.c_str());
            return false;
        }
        // The name and type are recorded only once the picture is accepted, so after a failure the
        // getters still describe the picture being shown.
        if (!usePicture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
        _textureFile = texture;
        _texType = texType;
        return true;
    }
    Texture2D* tex = TextureCache::getInstance()->addImage(texture);
    if (!tex) {
        ENGINE_LOGE(kTag, "picture \"%s\" cannot be loaded; the bar keeps its picture", texture.c_str());
        return false;
    }
    if (!usePicture(tex, Rect(Vec2::ZERO, tex->getContentSize()), false)) return false;
    _textureFile = texture;
    _texType = TextureResType::LOCAL;
    return true;
}

bool LoadingBar::loadTexture(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) {
        ENGINE_LOGE(kTag, "null sprite frame; the bar keeps its picture");
        return false;
    }
    if (!usePicture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // A frame passed in directly has no name to report, so getTextureFile returns an empty string
    // while the type says PLIST.
    _textureFile.clear();
    _texType = TextureResType::PLIST;
    return true;
}

bool LoadingBar::usePicture(Texture2D* texture, const Rect& rect, bool rotated) {
    // Checked before anything changes, so a refused picture leaves the old one intact. It also
    // keeps the divisions by the picture's size in barRendererScaleChangedWithSize away from zero.
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        ENGINE_LOGE(kTag, "picture of size %gx%g has nothing to show; the bar keeps its picture",
                    rect.size.width, rect.size.height);
        return false;
    }
    // Retained before the old one is released: when both are the same texture, the other order
    // could free it in between.
    texture->retain();
    if (_barTexture) _barTexture->release();
    _barTexture = texture;
    _barTextureRect = rect;
    _barTextureRotated = rotated;
    _barRendererTextureSize = rect.size;
    setupTexture();
    return true;
}

void LoadingBar::setupTexture() {
    _barRenderer->setTexture(_barTexture);
    _barRenderer->setTextureRect(_barTextureRect, _barTextureRotated, _barTextureRect.size);
    // A frame without offset: the cut shows exactly the kept rectangle.
    SpriteFrame* frame = SpriteFrame::createWithTexture(_barTexture, _barTextureRect, _barTextureRotated,
                                                        Vec2::ZERO, _barTextureRect.size);
    // The insets are passed again with each new frame, which is why setCapInsets also stores them.
    if (frame) _scale9Renderer->setSpriteFrame(frame, _capInsets);
    _barRenderer->setVisible(!_scale9Enabled);
    _scale9Renderer->setVisible(_scale9Enabled);
    // In plain mode the widget is as large as its picture; a nine-slice bar
    // keeps the size it was given (or takes the picture's when it has none).
    if (!_scale9Enabled || _contentSize.width <= 0 || _contentSize.height <= 0)
        setContentSize(_barRendererTextureSize);
    else
        onSizeChanged();
}

// --- layout ---------------------------------------------------------------

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    barRendererScaleChangedWithSize();
}

void LoadingBar::barRendererScaleChangedWithSize() {
    // Must be set before updateProgressBar below, since setScale9Scale measures the percent
    // against it.
    _totalLength = _contentSize.width;
    // Plain mode stretches the sprite by the ratio of widget to picture: a 200 point wide picture
    // in a 400 point widget gets a scale of 2, so a cut of 50 points at 25 percent is drawn 100
    // points wide. The nine-slice gets its size from setScale9Scale instead, so no scale is needed
    // there.
    if (_barTexture && !_scale9Enabled) {
        float sx = _contentSize.width / _barRendererTextureSize.width;
        float sy = _contentSize.height / _barRendererTextureSize.height;
        _barRenderer->setScale(sx, sy);
    } else {
        _barRenderer->setScale(1.0f);
    }
    layoutForDirection();
    updateProgressBar();
}

// Both renderers are anchored on the edge the bar grows from, so a narrower cut or nine-slice
// pulls in at the far end while this edge stays put. In a widget 300 points wide, RIGHT puts the
// anchor (1, 0.5) at x = 300. The position depends on the content size, so this has to run again
// after each size change.
void LoadingBar::layoutForDirection() {
    bool left = _direction == Direction::LEFT;
    Vec2 anchor(left ? 0.0f : 1.0f, 0.5f);
    Vec2 position(left ? 0.0f : _contentSize.width, _contentSize.height * 0.5f);
    _barRenderer->setAnchorPoint(anchor);
    _barRenderer->setPosition(position);
    _scale9Renderer->setAnchorPoint(anchor);
    _scale9Renderer->setPosition(position);
}

void LoadingBar::setDirection(Direction direction) {
    // A value cast from a number can lie outside the enum; it is replaced before the comparison
    // below so that _direction holds nothing but LEFT or RIGHT.
    if (direction != Direction::LEFT && direction != Direction::RIGHT) {
        ENGINE_LOGW(kTag, "unknown direction %d taken as LEFT", static_cast<int>(direction));
        direction = Direction::LEFT;
    }
    if (_direction == direction) return;
    _direction = direction;
    layoutForDirection();
    updateProgressBar();
}

// --- percent --------------------------------------------------------------

void LoadingBar::setPercent(float percent) {
    // NaN fails both range checks below and would be stored as it is, so it is caught first.
    // Infinities need no such care, as the clamps turn them into 0 or 100.
    if (std::isnan(percent)) {
        ENGINE_LOGW(kTag, "percent NaN ignored");
        return;
    }
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    if (percent == _percent) return;
    _percent = percent;
    updateProgressBar();
}

// Returns the kept part at full height, with the origin moved past the hidden part for RIGHT. For
// a 200x20 picture at (10, 30) and 25 percent, length is 50 and skipped is 150: LEFT keeps the
// origin (10, 30), RIGHT starts at (160, 30), and a rotated RIGHT picture at (10, 180). The size
// is given upright in either case.
Rect LoadingBar::cutRect(float percent) const {
    const Rect& r = _barTextureRect;
    float length = r.size.width * percent / 100.0f;
    float skipped = r.size.width - length;
    bool fromRight = _direction == Direction::RIGHT;
    // A picture stored turned a quarter clockwise has its upright left
    // edge along the top of its texture area: cutting the width there cuts
    // texture rows.
    Vec2 origin = r.origin;
    if (fromRight) {
        if (_barTextureRotated)
            origin.y += skipped;
        else
            origin.x += skipped;
    }
    return Rect(origin, Size(length, r.size.height));
}

void LoadingBar::updateProgressBar() {
    // The percent is already stored by now; setupTexture leads back here once a picture arrives.
    if (!_barTexture) return;
    if (_scale9Enabled) {
        setScale9Scale();
        return;
    }
    Rect cut = cutRect(_percent);
    // The cut's own size is passed as the sprite's size, so the sprite shrinks with the cut
    // instead of stretching it over the full length.
    _barRenderer->setTextureRect(cut, _barTextureRotated, cut.size);
}

void LoadingBar::setScale9Scale() {
    // A widget 200 points wide at 30 percent gives a nine-slice 60 points wide, always at the
    // widget's full height.
    float width = _totalLength * _percent / 100.0f;
    _scale9Renderer->setPreferredSize(Size(width, _contentSize.height));
}

// --- nine-slice -----------------------------------------------------------

void LoadingBar::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    bool hasPicture = _barTexture != nullptr;
    // Without a picture neither renderer is shown, whichever mode is chosen; setupTexture sets the
    // visibility when one is loaded.
    _barRenderer->setVisible(hasPicture && !enabled);
    _scale9Renderer->setVisible(hasPicture && enabled);
    // Back to plain: the widget takes its picture's size again.
    if (!enabled && hasPicture)
        setContentSize(_barRendererTextureSize);
    else
        onSizeChanged();
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    _scale9Renderer->setCapInsets(capInsets);
}

Node* LoadingBar::getVirtualRenderer() const {
    if (_scale9Enabled) return _scale9Renderer;
    return _barRenderer;
}

// --- clone ----------------------------------------------------------------

Widget* LoadingBar::createCloneInstance() { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(Widget* model) {
    auto* bar = dynamic_cast<LoadingBar*>(model);
    if (!bar) return;
    // Direction, mode and insets are set before usePicture, because setupTexture reads them to
    // pick the visible renderer and to build the nine-slice.
    _direction = bar->_direction;
    _scale9Enabled = bar->_scale9Enabled;
    _capInsets = bar->_capInsets;
    _scale9Renderer->setCapInsets(_capInsets);
    // Taken from the model and applied after usePicture, which in plain mode resets the widget to
    // the picture's size and would otherwise lose a stretched size.
    Size size = bar->getContentSize();
    if (bar->_barTexture) {
        // The copy shares the texture but holds its own reference to it.
        usePicture(bar->_barTexture, bar->_barTextureRect, bar->_barTextureRotated);
        _textureFile = bar->_textureFile;
        _texType = bar->_texType;
    }
    setContentSize(size);
    // Assigned directly rather than through setPercent, which would return early on an equal
    // value; the redraw below then happens in any case.
    _percent = bar->_percent;
    updateProgressBar();
}

}  // namespace ui
}  // namespace engine
