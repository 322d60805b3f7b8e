#include "Runtime/Rendering/Halos/HaloShader.h"

#include "Runtime/Shaders/EngineShaders.h"

namespace
{
// clang-format off
const char kProgramText[] = R"glsl(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 colour;
varying highp vec2 uv;
void main() {
    highp float edge = clamp(1.0 - 2.0 * length(uv - vec2(0.5, 0.5)), 0.0, 1.0);
    gl_FragColor = colour * (edge * edge);
}
#endif
)glsl";

const char kShaderText[] = R"shader(Shader "Builtin/Halo" {
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
    Cull Off
    Lighting Off
    ZWrite Off
    Blend One One
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on
}

const EngineShaderSource kHaloShaderSource = {"Builtin/Halo", kProgramText, kShaderText};
