/*
 * Builds and combines 4x4 transforms for column vectors. The factories start from the identity
 * that the constructor writes and fill in the entries that differ, with translation in m[12] to
 * m[14]; perspective clears the matrix first because its last diagonal entry must be zero.
 * Products apply the right-hand matrix first, and the transform methods and inverse read the same
 * layout.
 */
#include "engine/base/Mat4.h"

#include <cmath>
#include <cstring>

namespace engine {

void Mat4::setIdentity() {
    std::memset(m, 0, sizeof(m));
    m[0] = m[5] = m[10] = m[15] = 1;
}

bool Mat4::isIdentity() const { return *this == Mat4(); }

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scale(float x, float y, float z) {
    Mat4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// The y axis turns towards z: a quarter turn takes (0, 1, 0) to (0, 0, 1).
Mat4 Mat4::rotationX(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

// The sine signs are mirrored compared with X and Z because the turn runs from z towards x: a
// quarter turn takes (0, 0, 1) to (1, 0, 0).
Mat4 Mat4::rotationY(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

Mat4 Mat4::rotationZ(float a) {
    Mat4 r;
    float c = std::cos(a), s = std::sin(a);
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

// Maps the box to -1..1 on each axis. With l = 0 and rt = 800, m[0] is 0.0025 and m[12] is -1, so
// x = 800 lands on 1. The viewer looks down -z, hence the minus in m[10]. The two bounds of each
// pair must differ, as their difference is a divisor.
Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2 / (rt - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
    Mat4 r;
    // Cotangent of half the field of view, converted from degrees: 90 degrees gives 1.
    float t = 1.0f / std::tan(fovY * 0.5f * 3.14159265358979f / 180.0f);
    std::memset(r.m, 0, sizeof(r.m));
    r.m[0] = t / aspect;
    r.m[5] = t;
    r.m[10] = (f + n) / (n - f);
    // Copies -z into w, so the divide in transformPoint shrinks distant points. With n = 1 and f =
    // 3, m[10] is -2 and m[14] is -3: z = -1 ends at -1, and z = -3 gives 3 / 3 = 1.
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
}

// Builds the view matrix from three perpendicular axes and moves the eye to the origin. The eye
// and target must differ and up must not be parallel to the view direction, or the cross product
// is zero and there is no side axis.
Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    Vec3 fw = (target - eye).normalized();
    Vec3 side = fw.cross(up).normalized();
    Vec3 u = side.cross(fw);
    Mat4 r;
    // The rows of the matrix stand in columns.
    // clang-format off
    r.m[0] = side.x; r.m[4] = side.y; r.m[8] = side.z;
    r.m[1] = u.x;    r.m[5] = u.y;    r.m[9] = u.z;
    r.m[2] = -fw.x;  r.m[6] = -fw.y;  r.m[10] = -fw.z;
    // clang-format on
    r.m[12] = -side.dot(eye);
    r.m[13] = -u.dot(eye);
    // The view looks down -z, so the forward axis is stored negated and its translation is
    // positive. From eye (0, 0, 5) towards the origin, fw is (0, 0, -1), this entry is -5 and the
    // origin lands at z = -5.
    r.m[14] = fw.dot(eye);
    return r;
}

// The result goes into a separate matrix because both operands are read until the last entry is
// done; operator*= relies on that. translation(10, 0) * scale(2, 2) takes (1, 1) to (12, 2),
// scaling before moving.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// Compares bytes, not numbers: 0.0 and -0.0 count as different, and there is no tolerance for
// rounding.
bool Mat4::operator==(const Mat4& o) const { return std::memcmp(m, o.m, sizeof(m)) == 0; }

Vec3 Mat4::transformPoint(const Vec3& p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Affine matrices give w = 1 and skip the division. A point with w = 0 has no finite image, so
    // its x, y and z are returned undivided.
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

Vec3 Mat4::transformVector(const Vec3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Divides the transposed cofactor matrix by the determinant. For scale(2, 4) the determinant is 8
// and inv[0] is 4, so the first entry becomes 0.5.
Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    // One cofactor a line.
    // clang-format off
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // clang-format on
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The test is for exactly zero, so a nearly singular matrix is still inverted and gives very
    // large entries.
    if (det == 0) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

}  // namespace engine
