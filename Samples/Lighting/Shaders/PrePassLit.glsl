#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 normal;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec3 normal;
#ifndef FINAL_PASS
void main() {
    gl_FragColor = vec4(normalize(normal) * 0.5 + 0.5, 0.0);
}
#else
uniform vec4 _Color;
uniform vec4 _ScreenParams;
uniform lowp sampler2D _LightBuffer;
const vec3 kAmbient = vec3(0.15);
void main() {
    // The buffer holds light as 2^-light, so that lights multiply into it.
    vec4 buffer = texture2D(_LightBuffer, gl_FragCoord.xy / _ScreenParams.xy);
    gl_FragColor = vec4(_Color.rgb * (kAmbient - log2(buffer.rgb)), 1.0);
}
#endif
#endif
