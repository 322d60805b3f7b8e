#version 300 es
// BASE_SHADOWED: the base pass reading the main light's map; BASE_SCREEN: the base pass reading
// the main light's shadow gathered on screen (strength and fade already in it); ADD, ADD_SPOT_SHADOWED,
// ADD_POINT_SHADOWED: the additive pass of one spot or point light; CASTER, CASTER_CUBE: the
// shadow-caster pass.
#if defined(ADD_SPOT_SHADOWED) || defined(ADD_POINT_SHADOWED)
#define ADD 1
#endif
#if defined(CASTER_CUBE)
#define CASTER 1
#endif
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _Object2World;
out highp vec3 world;
out highp vec3 normal;
out highp float depth;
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
uniform highp mat4 _LightMatrix0;
uniform vec4 kestrum_SHAr;
uniform vec4 kestrum_SHAg;
uniform vec4 kestrum_SHAb;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _LightPositionRange;
uniform highp mat4 kestrum_World2Shadow0;
uniform highp mat4 kestrum_World2Shadow1;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 kestrum_ShadowSplitSpheres0;
#if defined(BASE_SHADOWED) || defined(ADD_SPOT_SHADOWED)
uniform highp sampler2DShadow _ShadowMapTexture;
#endif
#ifdef BASE_SCREEN
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ScreenParams;
#endif
#ifdef ADD_POINT_SHADOWED
uniform highp samplerCube _ShadowMapTexture;
#endif
in highp vec3 world;
in highp vec3 normal;
in highp float depth;
out vec4 result;

// The distance to the light over its range, stored in the cube map's four 8-bit channels.
vec4 EncodeDistance(float v) {
    vec4 e = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * min(v, 0.999));
    return e - e.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
float DecodeDistance(vec4 e) {
    return dot(e, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
}

// 1 lit, down to 1 - strength in the shadow.
float Attenuated(float lit) {
    return mix(_LightShadowData.x, 1.0, lit);
}

void main() {
#if defined(CASTER)
#if defined(CASTER_CUBE)
    result = EncodeDistance(length(world - _LightPositionRange.xyz) * _LightPositionRange.w);
#else
    result = vec4(0.0);
#endif
#else
    vec3 n = normalize(normal);
#if defined(ADD)
    vec3 toLight = _WorldSpaceLightPos0.xyz - world;
    vec4 lightSpace = _LightMatrix0 * vec4(world, 1.0);
    float falloff = max(0.0, 1.0 - dot(lightSpace.xyz, lightSpace.xyz));
    // A spot light's matrix gives w > 0 in front of it, x / w and y / w within 0.5 inside its cone.
    if (lightSpace.w != 1.0) {
        vec2 cone = lightSpace.xy / max(lightSpace.w, 1e-4);
        falloff *= lightSpace.w > 0.0 ? clamp((0.5 - length(cone)) * 8.0, 0.0, 1.0) : 0.0;
    }
    float shadow = 1.0;
#if defined(ADD_SPOT_SHADOWED)
    vec4 coord = kestrum_World2Shadow0 * vec4(world, 1.0);
    shadow = Attenuated(texture(_ShadowMapTexture, vec3(coord.xy / coord.w, coord.z / coord.w - 0.0015)));
#endif
#if defined(ADD_POINT_SHADOWED)
    vec3 fromLight = world - _LightPositionRange.xyz;
    float stored = DecodeDistance(texture(_ShadowMapTexture, fromLight));
    shadow = Attenuated(length(fromLight) * _LightPositionRange.w - 0.01 < stored ? 1.0 : 0.0);
#endif
    vec3 lit = _Color.rgb * _LightColor0.rgb * falloff * max(0.0, dot(n, normalize(toLight))) * shadow;
    result = vec4(lit, 1.0);
#else
    vec4 n1 = vec4(n, 1.0);
    vec3 ambient = max(vec3(dot(kestrum_SHAr, n1), dot(kestrum_SHAg, n1), dot(kestrum_SHAb, n1)), vec3(0.0));
    float shadow = 1.0;
#if defined(BASE_SHADOWED)
    // The first cascade holds what lies inside its split sphere (stable fit), or nearer than its
    // split distance (close fit, where the spheres are empty).
    vec3 toSphere = world - kestrum_ShadowSplitSpheres0.xyz;
    bool first = kestrum_ShadowSplitSpheres0.w > 0.0 ? dot(toSphere, toSphere) < kestrum_ShadowSplitSpheres0.w
                                                     : depth < _LightSplitsFar.x;
    vec4 coord = first ? kestrum_World2Shadow0 * vec4(world, 1.0) : kestrum_World2Shadow1 * vec4(world, 1.0);
    shadow = Attenuated(texture(_ShadowMapTexture, vec3(coord.xy / coord.w, coord.z / coord.w - 0.003)));
#endif
#if defined(BASE_SCREEN)
    shadow = texture(_ShadowMapTexture, gl_FragCoord.xy / _ScreenParams.xy).r;
#endif
    vec3 direct = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * shadow;
    result = vec4(_Color.rgb * (ambient + direct), 1.0);
#endif
#endif
}
#endif
