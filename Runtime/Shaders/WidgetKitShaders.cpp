#include "Runtime/Shaders/WidgetKitShaders.h"

#include "Runtime/Shaders/EngineShaders.h"

#include <cstring>

// clang-format off
// GLSL ES 1.00 for OpenGL ES 2 and 3; KIT_CLIP is the number of clipping panels (0 to 4). Vertices
// are in the innermost panel's space: each level turns them into its panel's frame, its clip range
// maps that panel's region onto -1..1, and its sharpness turns the distance to the edge into alpha.
// KIT_SINGLE_CLIP is the older one-panel form: the region rides in the main texture's scale and
// offset and the sharpness in a vector of its own, with no turn.
const char kKitTintedProgramText[] = R"glsl(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
varying highp vec2 uv;
highp vec2 ClipPoint(highp vec2 p, highp vec4 range, highp vec4 args) {
    highp vec2 turned = vec2(p.x * args.w - p.y * args.z, p.x * args.z + p.y * args.w);
    return turned * range.zw + range.xy;
}
#if defined(KIT_SINGLE_CLIP)
uniform highp vec4 _MainTex_ST;
varying highp vec2 clip0;
#elif KIT_CLIP >= 1
uniform highp vec4 _ClipRange0;
uniform highp vec4 _ClipArgs0;
varying highp vec2 clip0;
#endif
#if KIT_CLIP >= 2
uniform highp vec4 _ClipRange1;
uniform highp vec4 _ClipArgs1;
varying highp vec2 clip1;
#endif
#if KIT_CLIP >= 3
uniform highp vec4 _ClipRange2;
uniform highp vec4 _ClipArgs2;
varying highp vec2 clip2;
#endif
#if KIT_CLIP >= 4
uniform highp vec4 _ClipRange3;
uniform highp vec4 _ClipArgs3;
varying highp vec2 clip3;
#endif
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
#if defined(KIT_SINGLE_CLIP)
    clip0 = _glesVertex.xy * _MainTex_ST.xy + _MainTex_ST.zw;
#elif KIT_CLIP >= 1
    clip0 = ClipPoint(_glesVertex.xy, _ClipRange0, _ClipArgs0);
#endif
#if KIT_CLIP >= 2
    clip1 = ClipPoint(_glesVertex.xy, _ClipRange1, _ClipArgs1);
#endif
#if KIT_CLIP >= 3
    clip2 = ClipPoint(_glesVertex.xy, _ClipRange2, _ClipArgs2);
#endif
#if KIT_CLIP >= 4
    clip3 = ClipPoint(_glesVertex.xy, _ClipRange3, _ClipArgs3);
#endif
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
varying lowp vec4 colour;
varying highp vec2 uv;
#ifdef KIT_MASK
uniform sampler2D _ClipTex;
#endif
highp float ClipFactor(highp vec2 position, highp vec4 args) {
    highp vec2 factor = (vec2(1.0) - abs(position)) * args.xy;
    return clamp(min(factor.x, factor.y), 0.0, 1.0);
}
#if defined(KIT_SINGLE_CLIP)
uniform highp vec4 _ClipSharpness;
varying highp vec2 clip0;
#elif KIT_CLIP >= 1
uniform highp vec4 _ClipArgs0;
varying highp vec2 clip0;
#endif
#if KIT_CLIP >= 2
uniform highp vec4 _ClipArgs1;
varying highp vec2 clip1;
#endif
#if KIT_CLIP >= 3
uniform highp vec4 _ClipArgs2;
varying highp vec2 clip2;
#endif
#if KIT_CLIP >= 4
uniform highp vec4 _ClipArgs3;
varying highp vec2 clip3;
#endif
void main() {
    lowp vec4 result = texture2D(_MainTex, uv) * colour;
#if defined(KIT_MASK)
    result.a *= texture2D(_ClipTex, clip0 * 0.5 + vec2(0.5)).a;
#elif defined(KIT_SINGLE_CLIP)
    result.a *= ClipFactor(clip0, _ClipSharpness);
#elif KIT_CLIP >= 1
    result.a *= ClipFactor(clip0, _ClipArgs0);
#endif
#if KIT_CLIP >= 2
    result.a *= ClipFactor(clip1, _ClipArgs1);
#endif
#if KIT_CLIP >= 3
    result.a *= ClipFactor(clip2, _ClipArgs2);
#endif
#if KIT_CLIP >= 4
    result.a *= ClipFactor(clip3, _ClipArgs3);
#endif
    gl_FragColor = result;
}
#endif
)glsl";

// Everything after the name, the same for every variant.
const char kKitTintedShaderBody[] = R"shader( {
Properties {
    _MainTex ("Base", 2D) = "white" { }
    _ClipTex ("Clip mask", 2D) = "white" { }
    _ClipRange0 ("Clip range 1", Vector) = (0, 0, 1, 1)
    _ClipArgs0 ("Clip sharpness and turn 1", Vector) = (1000, 1000, 0, 1)
    _ClipRange1 ("Clip range 2", Vector) = (0, 0, 1, 1)
    _ClipArgs1 ("Clip sharpness and turn 2", Vector) = (1000, 1000, 0, 1)
    _ClipRange2 ("Clip range 3", Vector) = (0, 0, 1, 1)
    _ClipArgs2 ("Clip sharpness and turn 3", Vector) = (1000, 1000, 0, 1)
    _ClipRange3 ("Clip range 4", Vector) = (0, 0, 1, 1)
    _ClipArgs3 ("Clip sharpness and turn 4", Vector) = (1000, 1000, 0, 1)
    _ClipSharpness ("Single clip sharpness", Vector) = (1000, 1000, 0, 0)
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
    Cull Off
    Lighting Off
    ZWrite Off
    Blend SrcAlpha OneMinusSrcAlpha
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

namespace
{
// The plain shader and one variant per clip count, each named as the draw calls look them up.
const EngineShaderSource kKitShaders[] = {
    {"Kit/Tinted", kKitTintedProgramText, "Shader \"Kit/Tinted\"", EngineShaderSource::kGLSLES100,
     "#define KIT_CLIP 0\n", kKitTintedShaderBody},
    {"Hidden/Kit/Tinted 1", kKitTintedProgramText, "Shader \"Hidden/Kit/Tinted 1\"", EngineShaderSource::kGLSLES100,
     "#define KIT_CLIP 1\n", kKitTintedShaderBody},
    {"Hidden/Kit/Tinted 2", kKitTintedProgramText, "Shader \"Hidden/Kit/Tinted 2\"", EngineShaderSource::kGLSLES100,
     "#define KIT_CLIP 2\n", kKitTintedShaderBody},
    {"Hidden/Kit/Tinted 3", kKitTintedProgramText, "Shader \"Hidden/Kit/Tinted 3\"", EngineShaderSource::kGLSLES100,
     "#define KIT_CLIP 3\n", kKitTintedShaderBody},
    {"Hidden/Kit/Tinted 4", kKitTintedProgramText, "Shader \"Hidden/Kit/Tinted 4\"", EngineShaderSource::kGLSLES100,
     "#define KIT_CLIP 4\n", kKitTintedShaderBody},
    // The clip region mapped onto a mask texture whose alpha cuts the widgets.
    {"Hidden/Kit/Tinted (Mask)", kKitTintedProgramText, "Shader \"Hidden/Kit/Tinted (Mask)\"",
     EngineShaderSource::kGLSLES100, "#define KIT_CLIP 1\n#define KIT_MASK 1\n", kKitTintedShaderBody},
    // The older one-panel soft clip, for materials made before the counted variants.
    {"Kit/Tinted (SoftClip)", kKitTintedProgramText, "Shader \"Kit/Tinted (SoftClip)\"", EngineShaderSource::kGLSLES100,
     "#define KIT_CLIP 1\n#define KIT_SINGLE_CLIP 1\n", kKitTintedShaderBody},
};
}

Shader* GetWidgetKitShader(const char* name)
{
    for (const EngineShaderSource& source : kKitShaders)
        if (std::strcmp(source.name, name) == 0)
            return GetEngineShader(source);
    return nullptr;
}

std::span<const EngineShaderSource> GetWidgetKitShaderSources()
{
    return kKitShaders;
}
