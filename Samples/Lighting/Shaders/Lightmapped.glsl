#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 kestrum_LightmapST;
varying highp vec2 lightmapUV;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    lightmapUV = _glesMultiTexCoord0.xy * kestrum_LightmapST.xy + kestrum_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform vec4 _Color;
uniform sampler2D kestrum_Lightmap;
uniform vec4 kestrum_Lightmap_HDR;
varying highp vec2 lightmapUV;
void main() {
    vec4 baked = texture2D(kestrum_Lightmap, lightmapUV);
    vec3 light = kestrum_Lightmap_HDR.x * pow(baked.a, kestrum_Lightmap_HDR.y) * baked.rgb;
    gl_FragColor = vec4(_Color.rgb * light, 1.0);
}
#endif
