// The overlay's blend modes, one per pass: add (no name defined), screen, multiply, overlay and
// alpha blending, each weighted by _Strength.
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
uniform sampler2D _Overlay;
uniform highp vec4 _UvTransform;
uniform float _Strength;
varying highp vec2 uv;
void main() {
    vec4 base = texture2D(_MainTex, uv);
    highp vec2 overlayUv = vec2(dot(uv, _UvTransform.xy), dot(uv, _UvTransform.zw));
    vec4 over = texture2D(_Overlay, overlayUv);
#if defined(OVERLAY_SCREEN)
    vec4 blended = vec4(1.0) - (vec4(1.0) - base) * (vec4(1.0) - over * _Strength);
#elif defined(OVERLAY_MULTIPLY)
    vec4 blended = base * mix(vec4(1.0), over, _Strength);
#elif defined(OVERLAY_OVERLAY)
    vec4 low = 2.0 * base * over;
    vec4 high = vec4(1.0) - 2.0 * (vec4(1.0) - base) * (vec4(1.0) - over);
    vec4 blended = mix(base, mix(low, high, step(0.5, base)), _Strength);
#elif defined(OVERLAY_ALPHA)
    vec4 blended = mix(base, over, over.a * _Strength);
#else
    vec4 blended = base + over * _Strength;
#endif
    gl_FragColor = vec4(blended.rgb, 1.0);
}
#endif
