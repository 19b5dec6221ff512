#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

// Shapes drawn in node space: lines, rectangles, polygons, circles, dots.
//
// Everything becomes coloured triangles kept until clear(), drawn as one
// triangle command with the position-colour program, so a draw node batches
// with its neighbours like a sprite. Lines are quads `lineWidth` points wide
// centred on the segment (no device line widths, which drivers cap).
// Filled polygons may be concave (simple, not self-crossing): they are cut
// into triangles by ear clipping.
//
// Colours are given with straight alpha; the node's displayed colour and
// opacity tint them when drawn. With a premultiplied blend (source factor
// ONE, the default) they are premultiplied as they are drawn, so the alpha
// left in a render texture is right; other blends get them straight.
class DrawNode : public Node {
public:
    static DrawNode* create(float defaultLineWidth = 2.0f);
    bool init() override;

    void setLineWidth(float width) { _lineWidth = width > 0 ? width : 0; }
    float getLineWidth() const { return _lineWidth; }

    // A square of `pointSize` points centred on the point.
    void drawPoint(const Vec2& point, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* points, unsigned int count, float pointSize, const Color4F& color);
    // A filled circle.
    void drawDot(const Vec2& center, float radius, const Color4F& color);

    // `lineWidth` wide.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // 2 x radius wide, with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // The outline of the axis-aligned rectangle with these opposite corners.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // An outline through the points, closed back to the first when asked.
    void drawPoly(const Vec2* points, unsigned int count, bool closePolygon, const Color4F& color);
    void drawSolidPoly(const Vec2* points, unsigned int count, const Color4F& color);
    // Filled, with a border `borderWidth` wide (none when 0).
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                    bool drawLineToCenter, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                         const Color4F& color);

    void clear();
    bool isEmpty() const { return _vertices.empty(); }
    // Triangles kept (three vertices each).
    size_t getTriangleCount() const { return _vertices.size() / 3; }
    const std::vector<V3F_C4B_T2F>& getVertices() const { return _vertices; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    DrawNode() = default;
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4B& color);
    void addThickLine(const Vec2& from, const Vec2& to, float width, const Color4B& color);
    void addFilledPolygon(const Vec2* points, size_t count, const Color4B& color);

    float _lineWidth = 2.0f;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V3F_C4B_T2F> _vertices;  // a triangle list, node space
    std::vector<V3F_C4B_T2F> _tinted;    // scratch: the vertices as drawn (tinted, premultiplied)
    std::vector<uint16_t> _indices;      // 0, 1, 2, ... as long as the largest chunk
};

}  // namespace engine
