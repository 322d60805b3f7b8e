#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _FogDistance;
uniform vec4 _MapFogColor;
varying lowp vec4 colour;
varying highp vec2 uv;
void main() {
    vec4 drawn = texture2D(_MainTex, uv) * colour;
    vec3 fogged = mix(drawn.rgb * _Color.rgb, _MapFogColor.rgb, clamp(_FogDistance, 0.0, 1.0));
    gl_FragColor = vec4(fogged, drawn.a * _Color.a);
}
#endif
