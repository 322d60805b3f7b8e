#include "Runtime/Rendering/Shadows/ScreenSpaceShadowShader.h"

#include "Runtime/Shaders/EngineShaders.h"

#include <string>

namespace
{
// clang-format off
// Shared by both subshaders; the soft one defines FILTER_5X5 before this text.
const char kCollectStages[] = R"glsl(
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
out highp vec3 ray;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = _glesMultiTexCoord0.xy;
    ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 kestrum_World2Shadow0;
uniform highp mat4 kestrum_World2Shadow1;
uniform highp mat4 kestrum_World2Shadow2;
uniform highp mat4 kestrum_World2Shadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 kestrum_ShadowSplitSpheres0;
uniform highp vec4 kestrum_ShadowSplitSpheres1;
uniform highp vec4 kestrum_ShadowSplitSpheres2;
uniform highp vec4 kestrum_ShadowSplitSpheres3;
uniform highp vec4 kestrum_ShadowSplitSqRadii;
uniform highp vec4 kestrum_ShadowFadeCenterAndType;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 kestrum_OrthoParams;
in highp vec2 uv;
in highp vec3 ray;
out lowp vec4 result;

// Which cascade holds the point: one weight 1, or none beyond the last.
vec4 CascadeWeights(vec3 world, float viewDepth) {
    if (kestrum_ShadowFadeCenterAndType.w > 0.5) {
        vec3 d0 = world - kestrum_ShadowSplitSpheres0.xyz;
        vec3 d1 = world - kestrum_ShadowSplitSpheres1.xyz;
        vec3 d2 = world - kestrum_ShadowSplitSpheres2.xyz;
        vec3 d3 = world - kestrum_ShadowSplitSpheres3.xyz;
        vec4 inside = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)),
                                    kestrum_ShadowSplitSqRadii));
        inside.yzw = clamp(inside.yzw - inside.xyz, 0.0, 1.0);
        inside.zw = clamp(inside.zw - inside.xx, 0.0, 1.0);
        inside.w = clamp(inside.w - inside.y, 0.0, 1.0);
        return inside;
    }
    return vec4(greaterThanEqual(vec4(viewDepth), _LightSplitsNear)) *
           vec4(lessThan(vec4(viewDepth), _LightSplitsFar));
}

// The 5 x 5 filter moves each tap's reference depth along the receiver's plane in the map (from
// the screen derivatives of the coordinate), so that a sloped receiver does not shadow itself.
float Compare(vec3 coord, vec2 depthSlope) {
#ifdef FILTER_5X5
    vec2 texel = 1.0 / vec2(textureSize(_ShadowMapTexture, 0));
    float sum = 0.0;
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
            vec2 offset = vec2(float(i), float(j)) * texel;
            float along = clamp(dot(offset, depthSlope), -0.01, 0.01);
            sum += texture(_ShadowMapTexture, vec3(coord.xy + offset, coord.z + along));
        }
    }
    return sum / 25.0;
#else
    return texture(_ShadowMapTexture, coord);
#endif
}

// How the map depth changes per unit of map coordinate across the receiver.
vec2 ReceiverDepthSlope(vec3 coord) {
    vec3 dx = dFdx(coord);
    vec3 dy = dFdy(coord);
    float det = dx.x * dy.y - dx.y * dy.x;
    if (abs(det) < 1e-12)
        return vec2(0.0);
    return vec2(dy.y * dx.z - dx.y * dy.z, dx.x * dy.z - dy.x * dx.z) / det;
}

void main() {
    float raw = texture(_CameraDepthTexture, uv).r;
    vec3 view;
    if (kestrum_OrthoParams.w > 0.5)
        view = vec3(ray.xy, mix(_ProjectionParams.y, _ProjectionParams.z, raw));
    else
        view = ray * (1.0 / (_ZBufferParams.x * raw + _ZBufferParams.y));
    vec3 world = (_CameraToWorld * vec4(view, 1.0)).xyz;
    vec4 weights = CascadeWeights(world, view.z);
    vec4 w = vec4(world, 1.0);
    vec4 coord = weights.x * (kestrum_World2Shadow0 * w) + weights.y * (kestrum_World2Shadow1 * w) +
                 weights.z * (kestrum_World2Shadow2 * w) + weights.w * (kestrum_World2Shadow3 * w);
    vec3 mapCoord = vec3(coord.xy, coord.z - 0.003) / max(coord.w, 1e-6);
    // Outside the control flow below: derivatives need every pixel of the quad. Where the quad
    // straddles two cascades the derivatives mix both maps: those pixels take one comparison.
    vec2 depthSlope = ReceiverDepthSlope(mapCoord);
    bool straddles = fwidth(dot(weights, vec4(1.0, 2.0, 3.0, 4.0))) > 0.0;
    float lit = 1.0;
    if (dot(weights, vec4(1.0)) > 0.5) {
        lit = mix(_LightShadowData.x, 1.0, straddles ? texture(_ShadowMapTexture, mapCoord) : Compare(mapCoord, depthSlope));
        // Faded out over the last fifth of the shadow distance (no fade: w is 1, z is 0).
        vec3 fromCenter = world - kestrum_ShadowFadeCenterAndType.xyz;
        float fadeDistance = kestrum_ShadowFadeCenterAndType.w > 0.5 ? length(fromCenter) : view.z;
        if (_LightShadowData.z != 0.0)
            lit = max(lit, clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
    }
    result = vec4(lit, lit, lit, 1.0);
}
#endif
)glsl";
// clang-format on

const std::string kSoftCollectProgram = std::string("#version 300 es\n#define FILTER_5X5 1\n") + kCollectStages;
const char* const kSoftCollectPrograms[] = {kSoftCollectProgram.c_str()};

// The subshader of the soft filter takes the program pair after the first.
const char kCollectShaderText[] = R"shader(Shader "Builtin/PrePassCollectShadows" {
SubShader {
    Tags { "ForceSupported"="True" }
    Cull Off
    ZWrite Off
    ZTest Always
    Pass {
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
}
SubShader {
    Tags { "ShadowmapFilter"="PCF_5x5" "ForceSupported"="True" }
    Cull Off
    ZWrite Off
    ZTest Always
    Pass {
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 2 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 3 } }
    }
}
Fallback Off
}
)shader";
}

const EngineShaderSource kCollectShadowsShaderSource = {"Builtin/PrePassCollectShadows",
                                                        kCollectStages,
                                                        kCollectShaderText,
                                                        EngineShaderSource::kGLSLES300,
                                                        "#version 300 es\n",
                                                        nullptr,
                                                        nullptr,
                                                        kSoftCollectPrograms,
                                                        1};
