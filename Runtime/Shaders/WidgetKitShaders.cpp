#include "Runtime/Shaders/WidgetKitShaders.h"

#include "Runtime/Shaders/EngineShaders.h"

#include <cstring>

// clang-format off
// GLSL ES 1.00 for OpenGL ES 2 and 3. Vertices are in the panel's space; the clip range maps the
// panel's clip region onto -1..1, and the sharpness turns the distance to its edge into alpha.
const char kKitTintedProgramText[] = R"glsl(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
varying highp vec2 uv;
#ifdef KIT_CLIP
uniform highp vec4 _ClipRange0;
varying highp vec2 clipPosition;
#endif
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
#ifdef KIT_CLIP
    clipPosition = _glesVertex.xy * _ClipRange0.zw + _ClipRange0.xy;
#endif
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
varying lowp vec4 colour;
varying highp vec2 uv;
#ifdef KIT_CLIP
uniform highp vec4 _ClipArgs0;
varying highp vec2 clipPosition;
#endif
void main() {
    lowp vec4 result = texture2D(_MainTex, uv) * colour;
#ifdef KIT_CLIP
    highp vec2 factor = (vec2(1.0) - abs(clipPosition)) * _ClipArgs0.xy;
    result.a *= clamp(min(factor.x, factor.y), 0.0, 1.0);
#endif
    gl_FragColor = result;
}
#endif
)glsl";

// Everything after the name, the same for every variant.
const char kKitTintedShaderBody[] = R"shader( {
Properties {
    _MainTex ("Base", 2D) = "white" { }
    _ClipRange0 ("Clip range", Vector) = (0, 0, 1, 1)
    _ClipArgs0 ("Clip sharpness and turn", Vector) = (1000, 1000, 0, 1)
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
const EngineShaderSource kKitShaders[] = {
    {"Kit/Tinted", kKitTintedProgramText, "Shader \"Kit/Tinted\"", EngineShaderSource::kGLSLES100, nullptr,
     kKitTintedShaderBody},
    {"Hidden/Kit/Tinted 1", kKitTintedProgramText, "Shader \"Hidden/Kit/Tinted 1\"", EngineShaderSource::kGLSLES100,
     "#define KIT_CLIP 1\n", kKitTintedShaderBody},
};
}

Shader* GetWidgetKitShader(const char* name)
{
    for (const EngineShaderSource& source : kKitShaders)
        if (std::strcmp(source.name, name) == 0)
            return GetEngineShader(source);
    return nullptr;
}
