#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 kestrum_DynamicLightmapST;
varying highp vec2 lightmapUV;
void main() {
    lightmapUV = _glesMultiTexCoord0.xy * kestrum_DynamicLightmapST.xy + kestrum_DynamicLightmapST.zw;
#ifdef META_PASS
    // The albedo render places each surface point at its texel of the system's lightmap.
    gl_Position = glstate_matrix_mvp * vec4(lightmapUV, 0.0, 1.0);
#else
    gl_Position = glstate_matrix_mvp * _glesVertex;
#endif
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform vec4 _Color;
uniform sampler2D kestrum_DynamicLightmap;
uniform vec4 kestrum_DynamicLightmap_HDR;
varying highp vec2 lightmapUV;
void main() {
#ifdef META_PASS
    gl_FragColor = vec4(_Color.rgb, 1.0);
#else
    vec4 solved = texture2D(kestrum_DynamicLightmap, lightmapUV);
    vec3 light = kestrum_DynamicLightmap_HDR.x * pow(solved.a, kestrum_DynamicLightmap_HDR.y) * solved.rgb;
    gl_FragColor = vec4(_Color.rgb * light, 1.0);
#endif
}
#endif
