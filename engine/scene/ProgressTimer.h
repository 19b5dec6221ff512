#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite by a percentage (0 to 100).
//
// RADIAL: a sweep around the midpoint (a point of the sprite in 0..1 units,
// the centre by default), starting straight up and turning clockwise, or
// counter-clockwise when the direction is reversed; 25% shows the quarter
// from 12 to 3 o'clock. Angles are those of the picture squeezed to a
// square, so 12.5% always reaches the top-right corner.
//
// BAR: a rectangle that grows from the midpoint. The bar-change rate says
// along which axes it grows: (1, 0) grows in width only (the full height is
// always shown), (0, 1) in height, (1, 1) both. A midpoint on an edge grows
// from that edge: midpoint (0, y) with rate (1, 0) fills left to right.
// Reversed, the bar grows from the mirrored midpoint (right to left for the
// example).
//
// The sprite is not a child: the timer draws its texture, rectangle, flips,
// blend and program state itself, at the timer's size (the sprite's content
// size). The vertex colour is the timer's displayed colour and opacity times
// the sprite's own colour and opacity.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null (logged) for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    virtual bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;

    Type getType() const { return _type; }
    void setType(Type type);
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    Sprite* getSprite() const { return _sprite; }
    // Retained; the timer takes its content size.
    void setSprite(Sprite* sprite);

    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
    // Clamped to 0..1 on both axes.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Clamped to 0..1 on both axes.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }

    // The triangles as drawn (node space, three vertices each).
    const std::vector<V3F_C4B_T2F>& getVertices() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ProgressTimer() = default;
    void rebuild() const;
    // A vertex at (u, v) of the sprite's quad (0..1 from its bottom left).
    V3F_C4B_T2F vertexAt(float u, float v, const Color4B& color) const;
    Color4B vertexColor() const;

    Sprite* _sprite = nullptr;  // retained
    Type _type = Type::RADIAL;
    float _percentage = 0;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverseDirection = false;

    // Rebuilt from the sprite's quad on every draw and query: the sprite may
    // change its rectangle or flips at any time, and the shape is a handful
    // of vertices.
    mutable std::vector<V3F_C4B_T2F> _vertices;
    mutable std::vector<uint16_t> _indices;
};

}  // namespace engine
