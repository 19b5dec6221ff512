#pragma once

namespace engine {
namespace shaders {

// Sources of the built-in programs (GLSL ES 1.00).
//
// Names every program of the engine shares:
//   attributes  a_position (vec4), a_color (vec4, 0..1), a_texCoord (vec2)
//   varyings    v_color, v_texCoord
//   uniforms    u_mvp            view-projection x model-view of the command
//               u_viewProjection the visiting camera's view-projection
//               u_texture        the command's texture (unit 0)
// Quad and triangle commands reach the GPU already in world space (the
// renderer applies their model-view on the CPU, so they batch); for them both
// matrices are the view-projection. Mesh commands keep node-space vertices in
// their buffers and need u_mvp.

// Position, texture coordinate and colour with u_viewProjection: the standard
// vertex stage that custom fragment stages pair with.
extern const char* const positionTextureColorNoMVP_vert;
extern const char* const positionTextureColor_frag;
// The same with u_mvp.
extern const char* const positionTextureColor_vert;
// Colour only.
extern const char* const positionColor_vert;
extern const char* const positionColor_frag;
// Texture only (no vertex colour).
extern const char* const positionTexture_vert;
extern const char* const positionTexture_frag;
// Discards fragments whose texture alpha is not above u_alphaValue (stencils
// drawn with an alpha threshold).
extern const char* const positionTextureColorAlphaTest_frag;
// Alpha-only textures (glyphs): the colour is the vertex colour, the alpha
// the texture's times the vertex alpha (straight alpha: draw with
// BlendFunc::ALPHA_NON_PREMULTIPLIED).
extern const char* const positionTextureA8Color_frag;

}  // namespace shaders
}  // namespace engine
