#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _Object2World;
varying highp vec3 world;
varying highp vec3 normal;
varying highp float depth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    world = (_Object2World * _glesVertex).xyz;
    normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    depth = -(glstate_matrix_modelview0 * _glesVertex).z;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform vec4 kestrum_4LightPosX0;
uniform vec4 kestrum_4LightPosY0;
uniform vec4 kestrum_4LightPosZ0;
uniform vec4 kestrum_4LightAtten0;
uniform vec4 kestrum_LightColor0;
uniform vec4 kestrum_LightColor1;
uniform vec4 kestrum_LightColor2;
uniform vec4 kestrum_LightColor3;
uniform vec4 kestrum_SHAr;
uniform vec4 kestrum_SHAg;
uniform vec4 kestrum_SHAb;
uniform vec4 kestrum_FogParams;
uniform vec4 kestrum_FogColor;
varying highp vec3 world;
varying highp vec3 normal;
varying highp float depth;
void main() {
    vec3 n = normalize(normal);
    vec4 n1 = vec4(n, 1.0);
    vec3 light = max(vec3(dot(kestrum_SHAr, n1), dot(kestrum_SHAg, n1), dot(kestrum_SHAb, n1)), vec3(0.0));
    light += _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
    vec4 dx = kestrum_4LightPosX0 - world.x;
    vec4 dy = kestrum_4LightPosY0 - world.y;
    vec4 dz = kestrum_4LightPosZ0 - world.z;
    vec4 d2 = dx * dx + dy * dy + dz * dz;
    vec4 lambert = max(vec4(0.0), (dx * n.x + dy * n.y + dz * n.z) * inversesqrt(max(d2, vec4(1e-6))));
    vec4 k = lambert / (vec4(1.0) + d2 * kestrum_4LightAtten0);
    light += kestrum_LightColor0.rgb * k.x + kestrum_LightColor1.rgb * k.y + kestrum_LightColor2.rgb * k.z +
             kestrum_LightColor3.rgb * k.w;
    vec3 lit = _Color.rgb * light;
    float f = kestrum_FogParams.x * depth;
    float visible = kestrum_FogParams.z != 0.0 ? clamp(depth * kestrum_FogParams.z + kestrum_FogParams.w, 0.0, 1.0)
                                               : exp2(-f * f);
    gl_FragColor = vec4(mix(kestrum_FogColor.rgb, lit, visible), 1.0);
}
#endif
