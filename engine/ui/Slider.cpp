/*
 * Keeps a bounded whole-number value and shows it as a ball on a bar, turning finger positions
 * into that value. The touch handlers pass the finger's point to slideTo, which gets a value from
 * percentAtPoint, stores it with setPercent and reports it through fire when it differs. Changes
 * of value, range or size end in layout, which places both bars and the ball from _percent,
 * _maxPercent and _contentSize. The loaders remember a file name and type only after a successful
 * load, so a clone can replay them. init must have succeeded first, because the other methods
 * dereference the child renderers.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"

namespace engine {
namespace ui {
namespace {
const char* const kTag = "Slider";
}  // namespace

Slider::Slider() = default;
Slider::~Slider() = default;

Slider* Slider::create() {
    auto* s = new Slider();
    if (!s->init()) {
        // autorelease has not been called yet, so nothing else will free the half-built slider.
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Slider* Slider::create(const std::string& barTexture, const std::string& normalBallTexture,
                       TextureResType texType) {
    Slider* s = create();
    if (!s) return nullptr;
    s->loadBarTexture(barTexture, texType);
    s->loadBallTextureNormal(normalBallTexture, texType);
    return s;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    _barRenderer = LoadingBar::create();
    _progressBarRenderer = LoadingBar::create();
    _ballRenderer = Node::create();
    _ballNormal = Sprite::create();
    _ballPressed = Sprite::create();
    _ballDisabled = Sprite::create();
    if (!_barRenderer || !_progressBarRenderer || !_ballRenderer || !_ballNormal || !_ballPressed ||
        !_ballDisabled)
        return false;
    _barRenderer->setPercent(100);
    // The bars sit at order -1 and the ball at 1, so the ball is drawn over them whichever was
    // added first.
    addChild(_barRenderer, -1);
    addChild(_progressBarRenderer, -1);
    addChild(_ballRenderer, 1);
    // The ball pictures hang under a plain holder node; without cascading here a tint or fade of
    // the slider would stop at the holder and leave them unchanged.
    _ballRenderer->setCascadeColorEnabled(true);
    _ballRenderer->setCascadeOpacityEnabled(true);
    _ballRenderer->addChild(_ballNormal);
    _ballRenderer->addChild(_ballPressed);
    _ballRenderer->addChild(_ballDisabled);
    setTouchEnabled(true);
    showBall();
    layout();
    return true;
}

// --- pictures -------------------------------------------------------------

void Slider::loadBarTexture(const std::string& fileName, TextureResType texType) {
    // An empty name is a quiet no-op, which copySpecialProperties relies on when the model never
    // had a bar picture.
    if (fileName.empty()) return;
    if (!_barRenderer->loadTexture(fileName, texType)) return;  // logged
    _barFile = fileName;
    _barType = texType;
    // A plain slider, or a nine-slice one that still has a zero side, takes the picture's size.
    // With nine-slicing on and a size of 300x20, loading a 100x10 picture keeps 300x20; with it
    // off the widget becomes 100x10. The setContentSize branch reaches layout through
    // onSizeChanged.
    if (!_scale9Enabled || _contentSize.width <= 0 || _contentSize.height <= 0)
        setContentSize(_barRenderer->getVirtualRendererSize());
    else
        layout();
}

void Slider::loadProgressBarTexture(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) return;
    if (!_progressBarRenderer->loadTexture(fileName, texType)) return;
    _progressFile = fileName;
    _progressType = texType;
    layout();
}

// Does the work for all three ball pictures. stored and loaded point at the members of the picture
// being set and are written only after the sprite has changed, so a failed load leaves the old
// name and flag standing.
void Slider::loadBall(Sprite* sprite, const std::string& fileName, TextureResType texType,
                      std::string* stored, bool* loaded) {
    if (fileName.empty()) return;
    if (texType == TextureResType::PLIST) {
        // A leading '#' is dropped for the lookup only: "#ball.png" searches for "ball.png", while
        // the name remembered keeps its '#'.
        std::string name = fileName[0] == '#' ? fileName.substr(1) : fileName;
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) {
            ENGINE_LOGE(kTag, "no sprite frame named \"%s\" for the ball", name.c_str());
            return;
        }
        sprite->setSpriteFrame(frame);
    } else {
        Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
        if (!texture) {
            ENGINE_LOGE(kTag, "ball picture \"%s\" cannot be loaded", fileName.c_str());
            return;
        }
        sprite->setTexture(texture);
        // The rectangle is set to the whole new texture so that one chosen for an earlier picture
        // is not carried over.
        sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    }
    *stored = fileName;
    *loaded = true;
    _ballType = texType;
    showBall();
}

void Slider::loadBallTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureResType texType) {
    loadBallTextureNormal(normal, texType);
    loadBallTexturePressed(pressed, texType);
    loadBallTextureDisabled(disabled, texType);
}

void Slider::loadBallTextureNormal(const std::string& fileName, TextureResType texType) {
    loadBall(_ballNormal, fileName, texType, &_ballNormalFile, &_ballNormalLoaded);
}

void Slider::loadBallTexturePressed(const std::string& fileName, TextureResType texType) {
    loadBall(_ballPressed, fileName, texType, &_ballPressedFile, &_ballPressedLoaded);
}

void Slider::loadBallTextureDisabled(const std::string& fileName, TextureResType texType) {
    loadBall(_ballDisabled, fileName, texType, &_ballDisabledFile, &_ballDisabledLoaded);
}

// Exactly one ball picture is visible afterwards: pressed needs _enabled and disabled needs its
// opposite, so they exclude each other, and normal covers the rest.
void Slider::showBall() {
    bool pressed = _enabled && _highlighted && _ballPressedLoaded;
    bool disabled = !_enabled && _ballDisabledLoaded;
    _ballPressed->setVisible(pressed);
    _ballDisabled->setVisible(disabled);
    _ballNormal->setVisible(!pressed && !disabled);
}

// The three hooks can share one method because Widget updates _enabled and _highlighted before it
// calls them.
void Slider::onPressStateChangedToNormal() { showBall(); }
void Slider::onPressStateChangedToPressed() { showBall(); }
void Slider::onPressStateChangedToDisabled() { showBall(); }

// --- layout ---------------------------------------------------------------

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    layout();
}

void Slider::layout() {
    if (!_barRenderer) return;  // during Widget::init
    Vec2 middle(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
    for (LoadingBar* bar : {_barRenderer, _progressBarRenderer}) {
        bar->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        bar->setPosition(middle);
        bar->setContentSize(_contentSize);
    }
    // Starting from a float avoids integer division, and setMaxPercent keeps the divisor at 1 or
    // more. With a width of 200 and 25 of 50, the progress bar is set to 50 and the ball stands at
    // x 100.
    _progressBarRenderer->setPercent(100.0f * _percent / _maxPercent);
    _ballRenderer->setPosition(Vec2(_contentSize.width * _percent / _maxPercent, middle.y));
}

// --- value ----------------------------------------------------------------

void Slider::setPercent(int percent) {
    // Clamping comes before the comparison, so at 100 of 100 a call with 150 becomes 100 and
    // returns without a new layout.
    if (percent < 0) percent = 0;
    if (percent > _maxPercent) percent = _maxPercent;
    if (percent == _percent) return;
    _percent = percent;
    layout();
}

void Slider::setMaxPercent(int maxPercent) {
    if (maxPercent < 1) {
        ENGINE_LOGW(kTag, "maximum percent %d taken as 1", maxPercent);
        maxPercent = 1;
    }
    _maxPercent = maxPercent;
    // Lowering the maximum to 50 pulls a percent of 80 down to 50, without an event. Raising it
    // from 100 to 200 leaves a percent of 50 alone, but the ball moves from the middle to a
    // quarter of the bar.
    if (_percent > _maxPercent) _percent = _maxPercent;
    layout();
}

int Slider::percentAtPoint(const Vec2& worldPoint) const {
    if (_contentSize.width <= 0) return 0;
    float ratio = convertToNodeSpace(worldPoint).x / _contentSize.width;
    if (!(ratio > 0)) ratio = 0;  // also NaN
    if (ratio > 1) ratio = 1;
    // With a width of 200 and a maximum of 10, x 47 gives 2.35 and so 2, while x 50 gives 2.5 and
    // so 3, as lround rounds halves away from zero.
    return static_cast<int>(std::lround(ratio * _maxPercent));
}

// --- nine-slice -----------------------------------------------------------

void Slider::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    _progressBarRenderer->setScale9Enabled(enabled);
    // Switching nine-slicing off drops a stretched size and returns to the picture's own; with no
    // picture size to return to, the present size stays.
    if (!enabled && _barRenderer->getVirtualRendererSize().width > 0)
        setContentSize(_barRenderer->getVirtualRendererSize());
    else
        layout();
}

void Slider::setCapInsets(const Rect& capInsets) {
    setCapInsetsBarRenderer(capInsets);
    setCapInsetProgressBarRenderer(capInsets);
}

void Slider::setCapInsetsBarRenderer(const Rect& capInsets) { _barRenderer->setCapInsets(capInsets); }

void Slider::setCapInsetProgressBarRenderer(const Rect& capInsets) {
    _progressBarRenderer->setCapInsets(capInsets);
}

// --- touch ----------------------------------------------------------------

bool Slider::hitTest(const Vec2& worldPoint) const {
    // At either end half of the ball hangs outside the widget's rectangle, so it is tested
    // separately. The normal sprite's box is used whichever picture is showing, and the point is
    // taken into the holder's space because that box is in parent coordinates.
    if (Widget::hitTest(worldPoint)) return true;
    Vec2 inBall = _ballRenderer->convertToNodeSpace(worldPoint);
    return _ballNormal->getBoundingBox().containsPoint(inBall);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    // The base calls the virtual hitTest, so a touch on the overhanging ball is accepted too.
    if (!Widget::onTouchBegan(touch, event)) return false;
    fire(EventType::SLIDE_BEGAN);
    slideTo(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event*) {
    // The base handler is not called, since it would drop the highlight, and with it the pressed
    // ball, once the finger left the widget.
    RefPtr<Slider> keep(this);
    // The ball stays held wherever the finger goes.
    _touchMovePosition = touch->getLocation();
    fireTouchEvent(TouchEventType::MOVED);
    slideTo(_touchMovePosition);
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    // The base clears the highlight and sends its own touch event first; SLIDE_ENDED comes after
    // that.
    Widget::onTouchEnded(touch, event);
    fire(EventType::SLIDE_ENDED);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    fire(EventType::SLIDE_CANCELLED);
}

void Slider::slideTo(const Vec2& worldPoint) {
    int percent = percentAtPoint(worldPoint);
    // percentAtPoint stays within the range, so setPercent stores this value as it is. The event
    // follows the store and the layout, so a callback reading getPercent gets the new value.
    if (percent == _percent) return;
    setPercent(percent);
    fire(EventType::PERCENT_CHANGED);
}

void Slider::fire(EventType type) {
    if (!_eventCallback) return;
    auto cb = _eventCallback;  // the callback may replace itself
    cb(this, type);
}

// --- clone ----------------------------------------------------------------

Widget* Slider::createCloneInstance() { return Slider::create(); }

void Slider::copySpecialProperties(Widget* model) {
    auto* s = dynamic_cast<Slider*>(model);
    if (!s) return;
    Size size = s->getContentSize();
    // The mode is set before the pictures because loadBarTexture chooses the size by it.
    setScale9Enabled(s->_scale9Enabled);
    setCapInsetsBarRenderer(s->_barRenderer->getCapInsets());
    setCapInsetProgressBarRenderer(s->_progressBarRenderer->getCapInsets());
    loadBarTexture(s->_barFile, s->_barType);
    loadProgressBarTexture(s->_progressFile, s->_progressType);
    loadBallTextures(s->_ballNormalFile, s->_ballPressedFile, s->_ballDisabledFile, s->_ballType);
    // Loading the bar picture may have resized the clone, so the model's size is put back
    // afterwards.
    setContentSize(size);
    // The maximum goes first: a model at 150 of 200 would otherwise have its percent clamped to
    // the clone's default of 100.
    setMaxPercent(s->_maxPercent);
    setPercent(s->_percent);
    _eventCallback = s->_eventCallback;
}

}  // namespace ui
}  // namespace engine
