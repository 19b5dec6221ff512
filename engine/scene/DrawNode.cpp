/*
 * Turns shapes into flat-coloured triangles and hands the stored list to the renderer when the
 * node is drawn. The shape methods convert the colour to bytes and end in addTriangle(), by way of
 * addQuad() for lines and points, addFilledPolygon() for areas, or a fan for discs. Stored
 * vertices keep the colour as it was given; draw() works tint and premultiplied alpha into a
 * scratch copy, so both can change without the shapes being added again. Shapes pile up in call
 * order until clear().
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Triangles per command: the renderer indexes a batch with 16 bits.
constexpr size_t kMaxChunkVertices = 65535;

unsigned char channel(float v) {
    v = std::min(1.0f, std::max(0.0f, v));
    return static_cast<unsigned char>(std::lround(v * 255.0f));
}

Color4B toBytes(const Color4F& c) { return Color4B(channel(c.r), channel(c.g), channel(c.b), channel(c.a)); }

// Positive when b lies to the left of the direction from o to a, negative to the right, 0 on the
// line. For o (0,0), a (1,0), b (0,1) it is 1, a counter-clockwise turn.
float cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether p lies inside or on the counter-clockwise triangle abc.
bool inTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

DrawNode* DrawNode::create(float defaultLineWidth) {
    auto* node = new DrawNode();
    if (!node->init()) {
        // Plain delete is right here: the node has not been given to the autorelease pool yet.
        delete node;
        return nullptr;
    }
    node->setLineWidth(defaultLineWidth);
    node->autorelease();
    return node;
}

bool DrawNode::init() {
    if (!Node::init()) return false;
    clear();
    return true;
}

void DrawNode::clear() {
    // _indices is left alone: it holds 0, 1, 2, ... whatever the shapes are.
    _vertices.clear();
    _tinted.clear();
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    _vertices.push_back({Vec3(a.x, a.y, 0), color, Tex2F()});
    _vertices.push_back({Vec3(b.x, b.y, 0), color, Tex2F()});
    _vertices.push_back({Vec3(c.x, c.y, 0), color, Tex2F()});
}

// The corners must follow each other round the outline, since the quad is split along the a-c
// diagonal.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4B& color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::addThickLine(const Vec2& from, const Vec2& to, float width, const Color4B& color) {
    if (width <= 0) return;
    Vec2 dir = (to - from).normalized();
    if (dir == Vec2::ZERO) {
        // A zero-length line still shows as a square dot.
        float h = width / 2;
        addQuad(from + Vec2(-h, -h), from + Vec2(h, -h), from + Vec2(h, h), from + Vec2(-h, h), color);
        return;
    }
    // The normal is half the width long and points left of the direction. From (0,0) to (10,0)
    // with width 2 it is (0,1), so the corners are (0,-1), (10,-1), (10,1) and (0,1).
    Vec2 n = Vec2(-dir.y, dir.x) * (width / 2);
    addQuad(from - n, to - n, to + n, from + n, color);
}

void DrawNode::addFilledPolygon(const Vec2* points, size_t count, const Color4B& color) {
    // Repeated neighbours, and a last point equal to the first, are dropped: they make corners
    // with no area, which the convexity test below would refuse as ears.
    std::vector<Vec2> poly;
    poly.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (poly.empty() || !(points[i] == poly.back())) poly.push_back(points[i]);
    while (poly.size() > 1 && poly.front() == poly.back()) poly.pop_back();
    if (poly.size() < 3) return;

    // The sum is twice the signed area, negative for clockwise points. Those are reversed because
    // cross() > 0 means convex, and inTriangle() works, only for counter-clockwise order.
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(poly.begin(), poly.end());

    // Ear clipping: cut off a convex corner with no other point inside,
    // until a triangle is left. A polygon that crosses itself may run out of
    // ears; the rest is then drawn as a fan.
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = 0;
    // A cut resets guard to 0; a whole scan without one adds n, which ends the loop at once. So
    // each round either removes a vertex or is the last.
    while (idx.size() > 3 && guard < idx.size()) {
        size_t n = idx.size();
        bool cut = false;
        for (size_t k = 0; k < n; ++k) {
            const Vec2& a = poly[idx[(k + n - 1) % n]];
            const Vec2& b = poly[idx[k]];
            const Vec2& c = poly[idx[(k + 1) % n]];
            // Reflex and straight corners are passed over; a straight one can become usable after
            // a neighbour is cut.
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                size_t v = idx[j];
                if (v == idx[(k + n - 1) % n] || v == idx[k] || v == idx[(k + 1) % n]) continue;
                if (inTriangle(poly[v], a, b, c)) empty = false;
            }
            if (!empty) continue;
            addTriangle(a, b, c, color);
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(k));
            cut = true;
            break;
        }
        guard = cut ? 0 : guard + n;
    }
    // With three indices left this adds the one closing triangle, so a simple polygon of n points
    // gives n - 2 triangles.
    for (size_t k = 1; k + 1 < idx.size(); ++k)
        addTriangle(poly[idx[0]], poly[idx[k]], poly[idx[k + 1]], color);
}

// --- shapes -------------------------------------------------------------

void DrawNode::drawPoint(const Vec2& point, float pointSize, const Color4F& color) {
    drawPoints(&point, 1, pointSize, color);
}

void DrawNode::drawPoints(const Vec2* points, unsigned int count, float pointSize, const Color4F& color) {
    if (!points || pointSize <= 0) return;
    Color4B c = toBytes(color);
    float h = pointSize / 2;
    for (unsigned int i = 0; i < count; ++i) {
        const Vec2& p = points[i];
        addQuad(p + Vec2(-h, -h), p + Vec2(h, -h), p + Vec2(h, h), p + Vec2(-h, h), c);
    }
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color) {
    drawSolidCircle(center, radius, 0, 24, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    addThickLine(from, to, _lineWidth, toBytes(color));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    addThickLine(from, to, radius * 2, toBytes(color));
    drawSolidCircle(from, radius, 0, 16, color);
    drawSolidCircle(to, radius, 0, 16, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawRect(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4,
                        const Color4F& color) {
    const Vec2 pts[4] = {p1, p2, p3, p4};
    drawPoly(pts, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 pts[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(pts, 4, color);
}

void DrawNode::drawPoly(const Vec2* points, unsigned int count, bool closePolygon, const Color4F& color) {
    if (!points || count < 2) return;
    Color4B c = toBytes(color);
    // The last point gets its line back to the first separately, and not for two points, where it
    // would cover the same segment again.
    for (unsigned int i = 0; i + 1 < count; ++i) addThickLine(points[i], points[i + 1], _lineWidth, c);
    if (closePolygon && count > 2) addThickLine(points[count - 1], points[0], _lineWidth, c);
}

void DrawNode::drawSolidPoly(const Vec2* points, unsigned int count, const Color4F& color) {
    if (!points) return;
    addFilledPolygon(points, count, toBytes(color));
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // The count is signed, so it is checked before the cast to size_t, where a negative one would
    // turn huge. The fill goes in before the border, which then lies over it.
    if (!points || count < 2) return;
    if (fillColor.a > 0) addFilledPolygon(points, static_cast<size_t>(count), toBytes(fillColor));
    if (borderWidth > 0 && borderColor.a > 0) {
        Color4B c = toBytes(borderColor);
        for (int i = 0; i < count; ++i) addThickLine(points[i], points[(i + 1) % count], borderWidth, c);
    }
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, toBytes(color));
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    std::vector<Vec2> pts(segments);
    for (unsigned int i = 0; i < segments; ++i) {
        // The angle is in radians and turns the first point, which is also where the line to the
        // centre ends.
        float a = angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        pts[i] = center + Vec2(std::cos(a), std::sin(a)) * radius;
    }
    drawPoly(pts.data(), segments, true, color);
    if (drawLineToCenter) drawLine(center, pts[0], color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    Color4B c = toBytes(color);
    Vec2 prev = center + Vec2(std::cos(angle), std::sin(angle)) * radius;
    // The loop runs up to and including segments, whose point is back at the start angle and
    // closes the disc.
    for (unsigned int i = 1; i <= segments; ++i) {
        float a = angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 p = center + Vec2(std::cos(a), std::sin(a)) * radius;
        addTriangle(center, prev, p, c);
        prev = p;
    }
}

// --- drawing --------------------------------------------------------------

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || _vertices.empty()) return;
    const std::vector<V3F_C4B_T2F>* source = &_vertices;
    const bool tint = _displayedOpacity != 255 || _displayedColor != Color3B::WHITE;
    const bool premultiply = _blendFunc.src == gl::ONE;
    if (tint || premultiply) {
        // The tint goes into a copy, because multiplying _vertices in place would darken them
        // further at each draw.
        _tinted = _vertices;
        for (V3F_C4B_T2F& v : _tinted) {
            Color4B& c = v.colors;
            c.r = static_cast<unsigned char>(c.r * _displayedColor.r / 255);
            c.g = static_cast<unsigned char>(c.g * _displayedColor.g / 255);
            c.b = static_cast<unsigned char>(c.b * _displayedColor.b / 255);
            // Alpha takes the node's opacity before the colours are multiplied by it. Red 200 with
            // alpha 128 at opacity 128 gives alpha 64, then red 200 * 64 / 255 = 50.
            c.a = static_cast<unsigned char>(c.a * _displayedOpacity / 255);
            if (premultiply) {
                c.r = static_cast<unsigned char>(c.r * c.a / 255);
                c.g = static_cast<unsigned char>(c.g * c.a / 255);
                c.b = static_cast<unsigned char>(c.b * c.a / 255);
            }
        }
        source = &_tinted;
    }
    size_t chunk = std::min(kMaxChunkVertices, source->size());
    if (_indices.size() < chunk) {
        _indices.resize(chunk);
        for (size_t i = 0; i < chunk; ++i) _indices[i] = static_cast<uint16_t>(i);
    }
    Material m;
    m.blend = _blendFunc;
    // The chunk size 65535 is a multiple of 3, so no triangle is split, and each chunk counts its
    // indices from 0 again. 70002 vertices go out as 65535 and 4467.
    for (size_t start = 0; start < source->size(); start += kMaxChunkVertices) {
        size_t n = std::min(kMaxChunkVertices, source->size() - start);
        renderer->addTrianglesCommand(_globalZOrder, m, source->data() + start, n, _indices.data(), n,
                                      transform);
    }
}

}  // namespace engine
