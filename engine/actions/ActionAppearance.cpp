/*
 * Animates a node's opacity, colour and visibility over time. Fades and tints read the node's
 * value when they start and work out every update from that start and the progress t, so rounding
 * does not build up from frame to frame. Blink saves the visibility instead and puts it back at
 * the end. Each create() returns an autoreleased action, and clones and reverses go through
 * create() with the parameters alone, so they carry no target or saved start.
 */
#include "engine/actions/ActionAppearance.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Clamping comes before the cast, which would otherwise wrap: 300 becomes 255, -20 becomes 0 and
// 127.5 rounds to 128.
uint8_t toByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f))); }

// From 200 with a delta of -100, t = 0.25 gives 175. A sum outside the byte range stops at its
// limit.
uint8_t blend(uint8_t from, float delta, float t) {
    return t == 1.0f ? toByte(from + delta) : toByte(from + delta * t);
}

// Returning nullptr_t lets one helper serve functions of different pointer types. Callers of those
// reverse() functions must expect null.
std::nullptr_t noReverse(const char* name) {
    ENGINE_LOGW("actions", "%s has no reverse", name);
    return nullptr;
}

}  // namespace

// --- fades ------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->_to = opacity;
    a->autorelease();
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so a fade that follows another action begins at the
    // opacity that one left. The target must not be null.
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    // stop() clears the target, so a late update does nothing.
    if (!_target) return;
    _target->setOpacity(blend(_from, static_cast<float>(_to) - _from, t));
}

FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _to); }

FadeTo* FadeTo::reverse() const { return noReverse("FadeTo"); }

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    // Only the end is fixed. The fade starts from the node's current opacity, so a node already at
    // 255 shows no change.
    a->_to = 255;
    a->autorelease();
    return a;
}

FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }

// Fades to 0, not back to the opacity before the fade in: a node that went from 100 to 255 ends at
// 0.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->_to = 0;
    a->autorelease();
    return a;
}

FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// --- tints ------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->_to = color;
    a->autorelease();
    return a;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(blend(_from.r, static_cast<float>(_to.r) - _from.r, t),
                              blend(_from.g, static_cast<float>(_to.g) - _from.g, t),
                              blend(_from.b, static_cast<float>(_to.b) - _from.b, t)));
}

TintTo* TintTo::clone() const { return TintTo::create(_duration, _to); }

TintTo* TintTo::reverse() const { return noReverse("TintTo"); }

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* a = new TintBy();
    a->initWithDuration(duration);
    a->_deltaR = deltaRed;
    a->_deltaG = deltaGreen;
    a->_deltaB = deltaBlue;
    a->autorelease();
    return a;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t) {
    if (!_target) return;
    // Clamping can make the pair with reverse() inexact: red 200 plus 100 stops at 255, and the
    // reverse then ends at 155, not 200.
    _target->setColor(
        Color3B(blend(_from.r, _deltaR, t), blend(_from.g, _deltaG, t), blend(_from.b, _deltaB, t)));
}

TintBy* TintBy::clone() const { return TintBy::create(_duration, _deltaR, _deltaG, _deltaB); }

TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts back.
    return TintBy::create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                          static_cast<int16_t>(-_deltaB));
}

// --- Blink ------------------------------------------------------------------

Blink* Blink::create(float duration, int times) {
    auto* a = new Blink();
    a->initWithDuration(duration);
    if (times < 0) {
        ENGINE_LOGW("actions", "Blink of %d times taken as 0", times);
        // With 0 times update() returns early, so the node keeps its visibility while the duration
        // runs.
        times = 0;
    }
    a->_times = times;
    a->autorelease();
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    // Must come before the base stop(), which clears _target. A blink cut short while hidden would
    // otherwise leave the node invisible.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!_target || _times <= 0) return;
    // The end needs its own case: at t = 1 the remainder below would be about 0, which means
    // hidden.
    if (t >= 1.0f) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Each blink is hidden for the first half of its slice and visible for the second. With 2
    // times the slice is 0.5: t = 0.1 hides, 0.3 shows and 0.6 hides again.
    const float slice = 1.0f / static_cast<float>(_times);
    const float within = std::fmod(std::max(t, 0.0f), slice);
    _target->setVisible(within >= slice / 2);
}

Blink* Blink::clone() const { return Blink::create(_duration, _times); }

Blink* Blink::reverse() const { return Blink::create(_duration, _times); }

}  // namespace engine
