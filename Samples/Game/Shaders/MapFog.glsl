#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform vec4 _Color;
uniform float _FogDistance;
uniform vec4 _MapFogColor;
varying lowp vec4 colour;
void main() {
    vec3 fogged = mix(colour.rgb * _Color.rgb, _MapFogColor.rgb, clamp(_FogDistance, 0.0, 1.0));
    gl_FragColor = vec4(fogged, colour.a * _Color.a);
}
#endif
