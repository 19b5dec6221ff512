/*
 * Draws a progress bar along either axis by overriding the base bar's layout and drawing hooks. A
 * new direction goes through barRendererScaleChangedWithSize, which lets the base measure, picks
 * the length for the axis and then redraws the filled part. That redraw sizes the nine-slice or
 * cuts the texture rectangle, both from _percent. Anchor, position and opacity are given to both
 * renderers, whichever is in use.
 */
#include "qorCore/widgets/LoadingBarExtend.h"

#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace kx {

namespace {
const char* const kTag = "LoadingBarExtend";
}  // namespace

LoadingBarExtend* LoadingBarExtend::create() {
    auto* bar = new LoadingBarExtend();
    // On failure the only reference is dropped, and both longer overloads pass the null on.
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

LoadingBarExtend* LoadingBarExtend::create(const std::string& textureName, float percentage) {
    return create(textureName, engine::ui::TextureResType::LOCAL, percentage);
}

LoadingBarExtend* LoadingBarExtend::create(const std::string& textureName, engine::ui::TextureResType texType,
                                           float percentage) {
    LoadingBarExtend* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(textureName, texType);
    // Only the lower end is limited here: -5 becomes 0, while a larger value goes to setPercent as
    // it came.
    bar->setPercent(percentage < 0 ? 0 : percentage);
    return bar;
}

LoadingBarExtend::~LoadingBarExtend() = default;

bool LoadingBarExtend::init() {
    if (!engine::ui::LoadingBar::init()) return false;
    setCascadeColorEnabled(true);
    return true;
}

void LoadingBarExtend::setDirection(int32_t direction) {
    if (direction < kLeftToRight || direction > kBottomToTop) {
        ENGINE_LOGW(kTag, "direction %d is not 0-3; taken as 0", direction);
        direction = kLeftToRight;
    }
    // Compared after the range check, so 7 on a left-to-right bar is logged and changes nothing.
    if (direction == _direction) return;
    _direction = direction;
    // The direction decides which side counts as the length, so the length has to be measured
    // again before the redraw.
    barRendererScaleChangedWithSize();
}

void LoadingBarExtend::setOpacity(uint8_t opacity) {
    _barRenderer->setOpacity(opacity);
    _scale9Renderer->setOpacity(opacity);
}

uint8_t LoadingBarExtend::getOpacity() const { return _barTexture ? _barRenderer->getOpacity() : 255; }

void LoadingBarExtend::handleSpriteFlip() {
    // Both flips are written on every call, so going from direction 1 to 3 also clears the
    // horizontal one.
    _barRenderer->setFlippedX(!_scale9Enabled && _direction == kRightToLeft);
    _barRenderer->setFlippedY(!_scale9Enabled && _direction == kBottomToTop);
}

void LoadingBarExtend::setupTexture() {
    engine::ui::LoadingBar::setupTexture();
    handleSpriteFlip();
}

void LoadingBarExtend::barRendererScaleChangedWithSize() {
    // The base goes first because it sets _totalLength from the width, which the assignment below
    // replaces. A vertical bar of 20 by 200 ends with a length of 200.
    engine::ui::LoadingBar::barRendererScaleChangedWithSize();
    // The base measures the width; a vertical bar's length is its height.
    _totalLength = vertical() ? _contentSize.height : _contentSize.width;
    // Comes last because setScale9Scale reads _totalLength.
    updateProgressBar();
}

void LoadingBarExtend::layoutForDirection() {
    const float w = _contentSize.width, h = _contentSize.height;
    // Anchor and start point share the edge the bar grows from, so that edge stays put as the size
    // changes. In direction 1 a bar of 200 by 20 is anchored by its right edge at (200, 10); at 50
    // percent it covers x from 100 to 200. Direction 0 keeps these initial values through the
    // default branch.
    engine::Vec2 anchor(0, 0.5f), start(0, h / 2);
    switch (_direction) {
        case kRightToLeft:
            anchor = engine::Vec2(1, 0.5f), start = engine::Vec2(w, h / 2);
            break;
        case kTopToBottom:
            anchor = engine::Vec2(0.5f, 1), start = engine::Vec2(w / 2, h);
            break;
        case kBottomToTop:
            anchor = engine::Vec2(0.5f, 0), start = engine::Vec2(w / 2, 0);
            break;
        default:
            break;
    }
    _barRenderer->setAnchorPoint(anchor);
    _barRenderer->setPosition(start);
    _scale9Renderer->setAnchorPoint(anchor);
    _scale9Renderer->setPosition(start);
    handleSpriteFlip();
}

void LoadingBarExtend::updateProgressBar() {
    if (!_barTexture) return;
    if (_scale9Enabled) {
        setScale9Scale();
        return;
    }
    if (!vertical()) {
        const engine::Rect cut = cutRect(_percent);  // the base's direction stays LEFT: the first share
        // The cut's size is also passed as the sprite's size, so the anchor works on the visible
        // share and not on the whole picture.
        _barRenderer->setTextureRect(cut, _barTextureRotated, cut.size);
        return;
    }
    // The top share of the upright picture. Stored a quarter turn clockwise,
    // the upright top lies along the right of its texture area.
    const engine::Rect& r = _barTextureRect;
    const float length = r.size.height * _percent / 100.0f;
    engine::Vec2 origin = r.origin;
    // For a height of 100 at 30 percent the length is 30, so the cut starts 70 further right and
    // ends at the area's right edge. The size stays in upright terms; the rotated argument tells
    // the sprite that the sides are swapped in the texture.
    if (_barTextureRotated) origin.x += r.size.height - length;
    const engine::Rect cut(origin, engine::Size(r.size.width, length));
    _barRenderer->setTextureRect(cut, _barTextureRotated, cut.size);
}

void LoadingBarExtend::setScale9Scale() {
    const float length = _totalLength * _percent / 100.0f;
    // Only the growing side follows the percentage: a length of 200 at 25 percent gives 50, and
    // the other side keeps the full content size.
    _scale9Renderer->setPreferredSize(vertical() ? engine::Size(_contentSize.width, length)
                                                 : engine::Size(length, _contentSize.height));
}

// The clone has this same class, so it has a direction for copySpecialProperties to set.
engine::ui::Widget* LoadingBarExtend::createCloneInstance() { return LoadingBarExtend::create(); }

void LoadingBarExtend::copySpecialProperties(engine::ui::Widget* model) {
    engine::ui::LoadingBar::copySpecialProperties(model);
    // A model that is some other widget gives no direction or opacity, and this bar keeps its own.
    if (auto* bar = dynamic_cast<LoadingBarExtend*>(model)) {
        setDirection(bar->_direction);
        setOpacity(bar->getOpacity());
    }
}

}  // namespace kx
