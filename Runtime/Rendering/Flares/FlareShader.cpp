#include "Runtime/Rendering/Flares/FlareShader.h"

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
uniform sampler2D _FlareTexture;
varying lowp vec4 colour;
varying highp vec2 uv;
void main() {
    gl_FragColor = texture2D(_FlareTexture, uv) * colour;
}
#endif
)glsl";

const char kShaderText[] = R"shader(Shader "Builtin/Flare" {
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Overlay" }
    Cull Off
    Lighting Off
    ZWrite Off
    ZTest Always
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

const EngineShaderSource kFlareShaderSource = {"Builtin/Flare", kProgramText, kShaderText};
