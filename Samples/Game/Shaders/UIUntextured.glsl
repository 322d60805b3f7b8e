#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
varying lowp vec4 colour;
varying highp vec2 canvasPosition;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor * _Color;
    canvasPosition = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform highp float _UseClipRect;
uniform highp vec4 _ClipRect;
varying lowp vec4 colour;
varying highp vec2 canvasPosition;
void main() {
    lowp vec4 result = colour;
    // The rasterizer shades both sides of a branch: a canvas draws what no clip rect cuts with the
    // unclipped variant, which leaves the test out.
#ifndef UI_UNCLIPPED
    if (_UseClipRect > 0.5) {
        highp vec2 inside = step(_ClipRect.xy, canvasPosition) * step(canvasPosition, _ClipRect.zw);
        result.a *= inside.x * inside.y;
    }
#endif
    gl_FragColor = result;
}
#endif
