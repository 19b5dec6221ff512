#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Values of the GL enums the engine passes around (blend factors, filters,
// wrap modes). They are spelled out here so that scene code can name them
// without including a GL header: engine/scene never calls GL itself.
namespace gl {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;

constexpr uint32_t NEAREST = 0x2600;
constexpr uint32_t LINEAR = 0x2601;
constexpr uint32_t NEAREST_MIPMAP_NEAREST = 0x2700;
constexpr uint32_t LINEAR_MIPMAP_NEAREST = 0x2701;
constexpr uint32_t NEAREST_MIPMAP_LINEAR = 0x2702;
constexpr uint32_t LINEAR_MIPMAP_LINEAR = 0x2703;

constexpr uint32_t REPEAT = 0x2901;
constexpr uint32_t MIRRORED_REPEAT = 0x8370;
constexpr uint32_t CLAMP_TO_EDGE = 0x812F;
constexpr uint32_t CLAMP_TO_BORDER = 0x812D;

// Stencil functions and operations.
constexpr uint32_t NEVER = 0x0200;
constexpr uint32_t LESS = 0x0201;
constexpr uint32_t EQUAL = 0x0202;
constexpr uint32_t LEQUAL = 0x0203;
constexpr uint32_t GREATER = 0x0204;
constexpr uint32_t NOTEQUAL = 0x0205;
constexpr uint32_t GEQUAL = 0x0206;
constexpr uint32_t ALWAYS = 0x0207;
constexpr uint32_t KEEP = 0x1E00;
constexpr uint32_t REPLACE = 0x1E01;
constexpr uint32_t INCR = 0x1E02;
constexpr uint32_t DECR = 0x1E03;
constexpr uint32_t INVERT = 0x150A;
}  // namespace gl

struct Tex2F {
    float u = 0, v = 0;
    constexpr Tex2F() = default;
    constexpr Tex2F(float u_, float v_) : u(u_), v(v_) {}
    constexpr bool operator==(const Tex2F& o) const { return u == o.u && v == o.v; }
};

// The vertex of quads and triangle meshes: position, colour, texture
// coordinate; 24 bytes, laid out as the built-in programs read it.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};
static_assert(sizeof(V3F_C4B_T2F) == 24, "vertex layout must stay packed");

// Corners in the order the quad index pattern expects: 4k, 4k+1, 4k+2 and
// 4k+3, 4k+2, 4k+1 draw (tl, bl, tr) and (br, tr, bl).
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl, bl, tr, br;
};
static_assert(sizeof(V3F_C4B_T2F_Quad) == 96, "quad layout must stay packed");

// Source and destination blend factors (GL values, see engine::gl).
struct BlendFunc {
    uint32_t src = gl::ONE;
    uint32_t dst = gl::ONE_MINUS_SRC_ALPHA;

    constexpr BlendFunc() = default;
    constexpr BlendFunc(uint32_t s, uint32_t d) : src(s), dst(d) {}
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // (ONE, ZERO): blending off.
    constexpr bool isDisabled() const { return src == gl::ONE && dst == gl::ZERO; }

    static const BlendFunc DISABLE;
    // For textures whose colours are already multiplied by their alpha.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // For straight-alpha textures and plain vertex colours.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // (SRC_ALPHA, ONE): light that adds up.
    static const BlendFunc ADDITIVE;
};
inline constexpr BlendFunc BlendFunc::DISABLE{gl::ONE, gl::ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{gl::ONE, gl::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{gl::SRC_ALPHA, gl::ONE};

enum class PixelFormat {
    RGBA8888,
    RGB888,
    RGBA4444,
    RGB565,
    A8,
    I8,
    AI88,
};
// Bytes per pixel of the format's tightly packed rows.
int bytesPerPixel(PixelFormat format);
const char* pixelFormatName(PixelFormat format);

struct TexParams {
    uint32_t minFilter = gl::LINEAR;
    uint32_t magFilter = gl::LINEAR;
    uint32_t wrapS = gl::CLAMP_TO_EDGE;
    uint32_t wrapT = gl::CLAMP_TO_EDGE;
    bool operator==(const TexParams& o) const {
        return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS && wrapT == o.wrapT;
    }
};

enum class PrimitiveType { POINTS, LINES, LINE_STRIP, TRIANGLES, TRIANGLE_STRIP, TRIANGLE_FAN };

enum class BufferUsage { STATIC, DYNAMIC, STREAM };

// One vertex attribute read from a vertex buffer.
struct VertexAttribute {
    enum class Type { FLOAT, UNSIGNED_BYTE };
    std::string name;  // the attribute's name in the program
    int components = 4;
    Type type = Type::FLOAT;
    bool normalized = false;
    size_t offset = 0;
};

struct VertexLayout {
    std::vector<VertexAttribute> attributes;
    size_t stride = 0;

    // a_position (3 floats), a_color (4 normalised bytes), a_texCoord (2
    // floats): the layout of V3F_C4B_T2F.
    static const VertexLayout& positionColorTexture();
};

// A uniform value as programs take it. Texture samplers are set through the
// program state, which binds the texture to a unit and passes the unit here.
struct UniformValue {
    enum class Type { INT, FLOAT, VEC2, VEC3, VEC4, MAT4 };
    Type type = Type::FLOAT;
    int i = 0;
    float f[16] = {};
};

// Stencil state for clipping.
struct StencilState {
    bool enabled = false;
    uint32_t func = gl::ALWAYS;
    int ref = 0;
    uint32_t valueMask = 0xFF;
    uint32_t writeMask = 0xFF;
    uint32_t stencilFail = gl::KEEP;
    uint32_t depthFail = gl::KEEP;
    uint32_t depthPass = gl::KEEP;
};

}  // namespace engine
