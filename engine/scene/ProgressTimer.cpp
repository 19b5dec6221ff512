/*
 * Turns a percentage into triangles cut out of a sprite's quad and queues them on the renderer.
 * The setters for percentage, type, midpoint, rate and direction only store values, so they can
 * come in any order; rebuild() makes a shape of them on the unit square and has vertexAt() map its
 * points onto the quad. Both draw() and getVertices() rebuild first, so the sprite may change
 * between calls. The content size, though, is read only when setSprite() takes a new sprite.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958f;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Angle of the direction from `m` to `p`, clockwise from straight up, in 0..2pi.
float angleTo(const Vec2& m, const Vec2& p) {
    // Passing x before y swaps the usual axes, so 0 is up and angles grow clockwise: a point to
    // the right gives pi/2, one to the left -pi/2, which the next line turns into 3pi/2.
    float a = std::atan2(p.x - m.x, p.y - m.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from `m` at `angle` (clockwise from up) leaves the unit square.
Vec2 boundaryHit(const Vec2& m, float angle) {
    Vec2 d(std::sin(angle), std::cos(angle));
    // The nearest edge ahead of the ray wins. The 1e-6 limits keep near-zero sines and cosines out
    // of the divisors. From the centre at pi/4 both candidates are 0.5 / 0.707, about 0.707, and
    // the hit is the corner (1, 1).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    if (t > 1e8f) t = 0;
    return Vec2(clamp01(m.x + d.x * t), clamp01(m.y + d.y * t));
}

unsigned char scale(unsigned char a, unsigned char b) { return static_cast<unsigned char>(a * b / 255); }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        ENGINE_LOGE("sprite", "no progress timer without a sprite");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _percentage = 0;
    _type = Type::RADIAL;
    _midpoint = Vec2(0.5f, 0.5f);
    _barChangeRate = Vec2(1, 1);
    _reverseDirection = false;
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
}

void ProgressTimer::setType(Type type) { _type = type; }

void ProgressTimer::setPercentage(float percentage) {
    _percentage = std::isnan(percentage) ? 0 : std::min(100.0f, std::max(0.0f, percentage));
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    // Retaining first matters if the old sprite holds the last other reference to the new one.
    // Null is accepted: the timer keeps its size and draws nothing.
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    if (_sprite) setContentSize(_sprite->getContentSize());
}

void ProgressTimer::setReverseDirection(bool reverse) { _reverseDirection = reverse; }

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y));
}

Color4B ProgressTimer::vertexColor() const {
    const Color3B& own = _sprite->getColor();
    Color4B c(scale(_displayedColor.r, own.r), scale(_displayedColor.g, own.g),
              scale(_displayedColor.b, own.b), scale(_displayedOpacity, _sprite->getOpacity()));
    if (_sprite->isOpacityModifyRGB()) {
        c.r = scale(c.r, c.a);
        c.g = scale(c.g, c.a);
        c.b = scale(c.b, c.a);
    }
    return c;
}

V3F_C4B_T2F ProgressTimer::vertexAt(float u, float v, const Color4B& color) const {
    const V3F_C4B_T2F_Quad& q = _sprite->getQuad();
    V3F_C4B_T2F out;
    out.vertices = Vec3(q.bl.vertices.x + (q.br.vertices.x - q.bl.vertices.x) * u,
                        q.bl.vertices.y + (q.tl.vertices.y - q.bl.vertices.y) * v, 0);
    // Bilinear over the corners, so flipped and quarter-turned pictures map right.
    float wbl = (1 - u) * (1 - v), wbr = u * (1 - v), wtl = (1 - u) * v, wtr = u * v;
    out.texCoords = Tex2F(
        q.bl.texCoords.u * wbl + q.br.texCoords.u * wbr + q.tl.texCoords.u * wtl + q.tr.texCoords.u * wtr,
        q.bl.texCoords.v * wbl + q.br.texCoords.v * wbr + q.tl.texCoords.v * wtl + q.tr.texCoords.v * wtr);
    out.colors = color;
    return out;
}

void ProgressTimer::rebuild() const {
    _vertices.clear();
    if (!_sprite || _percentage <= 0) return;
    const float alpha = _percentage / 100.0f;
    const Color4B color = vertexColor();
    // Shapes are worked out on the sprite's unit square. A reversed sweep is
    // the mirror image of a forward one about the midpoint's vertical; a
    // reversed bar grows from the mirrored midpoint.
    std::vector<Vec2> fan;  // RADIAL: centre, then the rim in order
    Vec2 lo, hi;            // BAR
    if (_type == Type::RADIAL) {
        Vec2 m = _midpoint;
        // The whole fan is mirrored back below, midpoint included, so mirroring it first leaves it
        // where it was set: 0.3 becomes 0.7, then 0.3 again.
        if (_reverseDirection) m.x = 1 - m.x;
        const float sweep = alpha * kTwoPi;
        fan.push_back(m);
        fan.push_back(boundaryHit(m, 0));
        struct Corner {
            Vec2 p;
            float angle;
        };
        std::vector<Corner> corners;
        for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)})
            if (c != m) corners.push_back({c, angleTo(m, c)});
        // The clockwise order depends on the midpoint: from (0, 0) the remaining corners, as
        // listed, lie at 45, 90 and 0 degrees. The one at 0 is then skipped, being already in the
        // fan as its start.
        std::sort(corners.begin(), corners.end(),
                  [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
        for (const Corner& c : corners)
            if (c.angle > 0 && c.angle < sweep) fan.push_back(c.p);
        fan.push_back(alpha >= 1 ? fan[1] : boundaryHit(m, sweep));
        if (_reverseDirection)
            for (Vec2& p : fan) p.x = 1 - p.x;
        // At 30% from the centre the sweep is 108 degrees, so only the corner at 45 joins the
        // start and end points: two triangles. At 100% all four corners join and there are five.
        for (size_t i = 1; i + 1 < fan.size(); ++i) {
            _vertices.push_back(vertexAt(fan[0].x, fan[0].y, color));
            _vertices.push_back(vertexAt(fan[i].x, fan[i].y, color));
            _vertices.push_back(vertexAt(fan[i + 1].x, fan[i + 1].y, color));
        }
    } else {
        Vec2 m = _reverseDirection ? Vec2(1 - _midpoint.x, 1 - _midpoint.y) : _midpoint;
        // An axis with rate 0 keeps its full extent, one with rate 1 follows the percentage. Rate
        // (1, 0.5) at 40% gives halves of 0.2 and 0.35, a bar 40% wide and 70% high.
        Vec2 half(((1 - _barChangeRate.x) + alpha * _barChangeRate.x) * 0.5f,
                  ((1 - _barChangeRate.y) + alpha * _barChangeRate.y) * 0.5f);
        lo = m - half;
        hi = m + half;
        // A bar that would reach past an edge grows from that edge instead.
        if (lo.x < 0) hi.x -= lo.x, lo.x = 0;
        // Both ends shift by the same amount, so the width is kept: midpoint x 1 at 40% with rate
        // 1 spans 0.8 to 1.2 and becomes 0.6 to 1.
        if (hi.x > 1) lo.x -= hi.x - 1, hi.x = 1;
        if (lo.y < 0) hi.y -= lo.y, lo.y = 0;
        if (hi.y > 1) lo.y -= hi.y - 1, hi.y = 1;
        lo = Vec2(clamp01(lo.x), clamp01(lo.y));
        hi = Vec2(clamp01(hi.x), clamp01(hi.y));
        if (hi.x <= lo.x || hi.y <= lo.y) return;
        const Vec2 pts[4] = {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)};
        for (int i : {0, 1, 2, 0, 2, 3}) _vertices.push_back(vertexAt(pts[i].x, pts[i].y, color));
    }
}

const std::vector<V3F_C4B_T2F>& ProgressTimer::getVertices() const {
    rebuild();
    return _vertices;
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || !_sprite) return;
    rebuild();
    if (_vertices.empty()) return;
    // Indices just count up from 0, so a list made for a larger shape still serves a smaller one
    // and is not shrunk.
    if (_indices.size() < _vertices.size()) {
        _indices.resize(_vertices.size());
        for (size_t i = 0; i < _indices.size(); ++i) _indices[i] = static_cast<uint16_t>(i);
    }
    Material m;
    m.texture = _sprite->getTexture();
    m.programState = _sprite->getCustomGLProgramState();
    m.blend = _sprite->getBlendFunc();
    renderer->addTrianglesCommand(_globalZOrder, m, _vertices.data(), _vertices.size(), _indices.data(),
                                  _vertices.size(), transform);
}

}  // namespace engine
