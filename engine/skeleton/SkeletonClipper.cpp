#include "engine/skeleton/SkeletonClipper.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

namespace {

constexpr float kEpsilon = 1e-6f;

float cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float signedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) area += p[j].x * p[i].y - p[i].x * p[j].y;
    return area / 2;
}

bool inTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

bool same(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

std::vector<Vec2> SkeletonClipper::triangulate(std::vector<Vec2> p) {
    std::vector<Vec2> out;
    if (p.size() < 3 || std::fabs(signedArea(p)) < kEpsilon) return out;
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    while (idx.size() > 3) {
        const size_t m = idx.size();
        bool cut = false;
        for (size_t i = 0; i < m && !cut; ++i) {
            const Vec2& a = p[idx[(i + m - 1) % m]];
            const Vec2& b = p[idx[i]];
            const Vec2& c = p[idx[(i + 1) % m]];
            const float turn = cross(a, b, c);
            if (std::fabs(turn) <= kEpsilon) {  // a point on a straight edge adds nothing
                idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                cut = true;
                break;
            }
            if (turn < 0) continue;  // reflex corner
            bool blocked = false;
            for (size_t j = 0; j < m && !blocked; ++j) {
                const Vec2& q = p[idx[j]];
                if (same(q, a) || same(q, b) || same(q, c)) continue;
                blocked = inTriangle(q, a, b, c);
            }
            if (blocked) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) {
            // Self-intersecting input has no ear at some point: a fan of what
            // is left is the best there is.
            for (size_t k = 1; k + 1 < idx.size(); ++k)
                out.insert(out.end(), {p[idx[0]], p[idx[k]], p[idx[k + 1]]});
            return out;
        }
    }
    if (idx.size() == 3 && cross(p[idx[0]], p[idx[1]], p[idx[2]]) > kEpsilon)
        out.insert(out.end(), {p[idx[0]], p[idx[1]], p[idx[2]]});
    return out;
}

bool SkeletonClipper::clipStart(const Slot& slot, const ClippingAttachment& clip) {
    clipEnd();
    clip.computeWorldVertices(slot.getBone(), _world);
    std::vector<Vec2> polygon;
    for (size_t i = 0; i + 1 < _world.size(); i += 2) polygon.emplace_back(_world[i], _world[i + 1]);
    _triangles = triangulate(std::move(polygon));
    if (_triangles.empty()) return false;
    _clip = &clip;
    return true;
}

void SkeletonClipper::clipEnd(const Slot& slot) {
    if (_clip && _clip->endSlot == &slot.getData()) clipEnd();
}

void SkeletonClipper::clipEnd() {
    _clip = nullptr;
    _triangles.clear();
}

void SkeletonClipper::clipPolygon(const V3F_C4B_T2F* polygon, size_t count,
                                  std::vector<V3F_C4B_T2F>& vertices, std::vector<uint16_t>& indices) const {
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        _in.assign(polygon, polygon + count);
        for (int e = 0; e < 3 && !_in.empty(); ++e) {
            const Vec2& a = _triangles[t + static_cast<size_t>(e)];
            const Vec2& b = _triangles[t + static_cast<size_t>((e + 1) % 3)];
            _out.clear();
            for (size_t i = 0; i < _in.size(); ++i) {
                const V3F_C4B_T2F& cur = _in[i];
                const V3F_C4B_T2F& prev = _in[(i + _in.size() - 1) % _in.size()];
                const float sc = cross(a, b, Vec2(cur.vertices.x, cur.vertices.y));
                const float sp = cross(a, b, Vec2(prev.vertices.x, prev.vertices.y));
                if ((sc >= 0) != (sp >= 0)) {
                    const float k = sp / (sp - sc);
                    V3F_C4B_T2F v = cur;
                    v.vertices.x = prev.vertices.x + (cur.vertices.x - prev.vertices.x) * k;
                    v.vertices.y = prev.vertices.y + (cur.vertices.y - prev.vertices.y) * k;
                    v.texCoords.u = prev.texCoords.u + (cur.texCoords.u - prev.texCoords.u) * k;
                    v.texCoords.v = prev.texCoords.v + (cur.texCoords.v - prev.texCoords.v) * k;
                    _out.push_back(v);
                }
                if (sc >= 0) _out.push_back(cur);
            }
            _in.swap(_out);
        }
        if (_in.size() < 3 || vertices.size() + _in.size() > 65535) continue;
        const auto base = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), _in.begin(), _in.end());
        for (size_t k = 1; k + 1 < _in.size(); ++k)
            indices.insert(indices.end(),
                           {base, static_cast<uint16_t>(base + k), static_cast<uint16_t>(base + k + 1)});
    }
}

}  // namespace engine::skeleton
