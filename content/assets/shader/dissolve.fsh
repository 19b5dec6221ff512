// Dissolve: fragments whose noise value lies below the threshold are cut
// away; those just above it are tinted with _Color (its alpha is the tint's
// strength), so a rising threshold eats the picture with a glowing rim.
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D _DissolveMap;
uniform float _DissolveThreshold;
uniform vec4 _Color;

void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    float noise = texture2D(_DissolveMap, v_texCoord).r;
    if (noise < _DissolveThreshold) discard;
    float rim = 1.0 - smoothstep(0.0, 0.1, noise - _DissolveThreshold);
    color.rgb = mix(color.rgb, _Color.rgb * color.a, rim * _Color.a);
    gl_FragColor = color;
}
