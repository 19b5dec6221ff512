/*
 * Holds the GLSL text of the built-in vertex and fragment stages. A vertex stage multiplies the
 * position by one matrix uniform and copies its other attributes into varyings, which the fragment
 * stage reads. Two stages fit together only when the vertex stage writes every varying its partner
 * reads.
 */
#include "engine/render/Shaders.h"

namespace engine {
namespace shaders {

const char* const positionTextureColorNoMVP_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_viewProjection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_viewProjection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTextureColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// GLSL ES gives fragment stages no default float precision, so the float varyings would not
// compile without the precision line.
const char* const positionTextureColor_frag = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const positionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec4 v_color;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
}
)";

const char* const positionColor_frag = R"(
precision mediump float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// Writes no v_color, so it cannot feed a fragment stage that reads one.
const char* const positionTexture_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTexture_frag = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// The test uses the texture's alpha before the vertex colour is applied, so fading the vertices
// leaves the cut-out shape unchanged. With u_alphaValue at 0.5, a texel of alpha 0.5 is discarded
// and one of 0.6 is kept.
const char* const positionTextureColorAlphaTest_frag = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 texColor = texture2D(u_texture, v_texCoord);
    if (texColor.a <= u_alphaValue) discard;
    gl_FragColor = texColor * v_color;
}
)";

// Vertex alpha 0.5 over texel alpha 0.5 gives 0.25, while rgb stays unscaled.
const char* const positionTextureA8Color_frag = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(u_texture, v_texCoord).a);
}
)";

}  // namespace shaders
}  // namespace engine
