#version 300 es
#ifdef VERTEX
in vec4 in_POSITION0;
in vec3 in_NORMAL0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 normal;
void main() {
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    normal = normalize((_Object2World * vec4(in_NORMAL0, 0.0)).xyz);
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec3 normal;
out lowp vec4 result;
#ifndef FINAL_PASS
void main() {
    result = vec4(normalize(normal) * 0.5 + 0.5, 0.0);
}
#else
uniform vec4 _Color;
uniform lowp sampler2D _LightBuffer;
const vec3 kAmbient = vec3(0.15);
void main() {
    // The buffer holds light as 2^-light, so that lights multiply into it.
    vec4 buffer = texture(_LightBuffer, gl_FragCoord.xy / vec2(textureSize(_LightBuffer, 0)));
    result = vec4(_Color.rgb * (kAmbient - log2(buffer.rgb)), 1.0);
}
#endif
#endif
