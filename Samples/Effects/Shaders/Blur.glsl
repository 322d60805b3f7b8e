// The blur's passes: without a name defined the reducing pass (four bilinear taps half a texel
// away on the diagonals), with one a seven-tap blur along its axis, the taps spread over
// _Parameter.x texels of the working size.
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Parameter;
varying highp vec2 uv;
#if defined(BLUR_VERTICAL)
const highp vec2 kAxis = vec2(0.0, 1.0);
#elif defined(BLUR_HORIZONTAL)
const highp vec2 kAxis = vec2(1.0, 0.0);
#elif defined(BLUR_RISING)
const highp vec2 kAxis = vec2(0.7071, 0.7071);
#elif defined(BLUR_FALLING)
const highp vec2 kAxis = vec2(0.7071, -0.7071);
#endif
void main() {
    highp vec2 texel = abs(_MainTex_TexelSize.xy);
#ifdef BLUR_VERTICAL
#define BLUR_ALONG_AXIS 1
#endif
#ifdef BLUR_HORIZONTAL
#define BLUR_ALONG_AXIS 1
#endif
#ifdef BLUR_RISING
#define BLUR_ALONG_AXIS 1
#endif
#ifdef BLUR_FALLING
#define BLUR_ALONG_AXIS 1
#endif
#ifdef BLUR_ALONG_AXIS
    highp vec2 stride = kAxis * texel * (_Parameter.x / 3.0);
    vec4 sum = texture2D(_MainTex, uv) * 0.324;
    sum += (texture2D(_MainTex, uv + stride) + texture2D(_MainTex, uv - stride)) * 0.232;
    sum += (texture2D(_MainTex, uv + 2.0 * stride) + texture2D(_MainTex, uv - 2.0 * stride)) * 0.0855;
    sum += (texture2D(_MainTex, uv + 3.0 * stride) + texture2D(_MainTex, uv - 3.0 * stride)) * 0.0205;
    gl_FragColor = sum;
#else
    highp vec2 half_texel = texel * 0.5;
    gl_FragColor = 0.25 * (texture2D(_MainTex, uv + half_texel) + texture2D(_MainTex, uv - half_texel) +
                           texture2D(_MainTex, uv + vec2(half_texel.x, -half_texel.y)) +
                           texture2D(_MainTex, uv + vec2(-half_texel.x, half_texel.y)));
#endif
}
#endif
