// The rotation blit's twirl: inside the ellipse of _CentreRadius (centre x, y, radius x, y) the
// frame turns by up to _Angle radians, most at the centre, not at all at the rim.
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform highp vec4 _CentreRadius;
uniform highp float _Angle;
varying highp vec2 uv;
void main() {
    highp vec2 offset = uv - _CentreRadius.xy;
    highp float reach = 1.0 - length(offset / _CentreRadius.zw);
    highp float turn = reach > 0.0 ? _Angle * reach * reach : 0.0;
    highp float c = cos(turn);
    highp float s = sin(turn);
    highp vec2 turned = vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y);
    gl_FragColor = texture2D(_MainTex, _CentreRadius.xy + turned);
}
#endif
