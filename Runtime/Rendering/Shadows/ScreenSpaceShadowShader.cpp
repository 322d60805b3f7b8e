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

float Compare(vec3 coord) {
#ifdef FILTER_5X5
    vec2 texel = 1.0 / vec2(textureSize(_ShadowMapTexture, 0));
    float sum = 0.0;
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            sum += texture(_ShadowMapTexture, vec3(coord.xy + vec2(float(i), float(j)) * texel, coord.z));
    return sum / 25.0;
#else
    return texture(_ShadowMapTexture, coord);
#endif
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
    float lit = 1.0;
    if (dot(weights, vec4(1.0)) > 0.5) {
        vec4 w = vec4(world, 1.0);
        vec4 coord = weights.x * (kestrum_World2Shadow0 * w) + weights.y * (kestrum_World2Shadow1 * w) +
                     weights.z * (kestrum_World2Shadow2 * w) + weights.w * (kestrum_World2Shadow3 * w);
        lit = mix(_LightShadowData.x, 1.0, Compare(vec3(coord.xy, coord.z - 0.003) / coord.w));
        // Faded out over the last fifth of the shadow distance (no fade: w is 1, z is 0).
        vec3 fromCenter = world - kestrum_ShadowFadeCenterAndType.xyz;
        float fadeDistance = kestrum_ShadowFadeCenterAndType.w > 0.5 ? length(fromCenter) : view.z;
        lit = _LightShadowData.z == 0.0 ? lit : max(lit, clamp(fadeDistance * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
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
