#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// Column-major 4x4 matrix, the layout GL expects: m[col * 4 + row].
struct Mat4 {
    float m[16];

    Mat4() { setIdentity(); }
    void setIdentity();
    bool isIdentity() const;

    static Mat4 identity() { return Mat4(); }
    static Mat4 translation(float x, float y, float z = 0);
    static Mat4 scale(float x, float y, float z = 1);
    // Counter-clockwise by `radians` about the given axis.
    static Mat4 rotationX(float radians);
    static Mat4 rotationY(float radians);
    static Mat4 rotationZ(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up);

    Mat4 operator*(const Mat4& o) const;
    Mat4& operator*=(const Mat4& o) { return *this = *this * o; }
    bool operator==(const Mat4& o) const;

    Vec3 transformPoint(const Vec3& p) const;  // w = 1, divided by the result's w
    Vec2 transformPoint(const Vec2& p) const {
        Vec3 r = transformPoint(Vec3(p.x, p.y, 0));
        return {r.x, r.y};
    }
    Vec3 transformVector(const Vec3& v) const;  // w = 0
    // Returns the identity when the matrix is singular.
    Mat4 inverse() const;
};

}  // namespace engine
