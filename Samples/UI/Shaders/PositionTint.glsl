// The local position in the second texture coordinate, over 400 units centred on the pivot, mapped
// to 0..1 on each axis.
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
varying lowp vec4 colour;
varying highp vec2 shade;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor * _Color;
    shade = clamp(0.5 + _glesMultiTexCoord1.xy / 400.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 colour;
varying highp vec2 shade;
void main() {
    gl_FragColor = colour * vec4(shade.x, shade.y, 1.0 - shade.x, 1.0);
}
#endif
