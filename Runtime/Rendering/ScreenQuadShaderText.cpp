/*
 * Holds the vertex stage and closing pass as raw strings, which reach the shader text exactly as
 * typed, line breaks included.
 */
#include "Runtime/Rendering/ScreenQuadShaderText.h"

// clang-format off
const char kScreenQuadVertexStage[] = R"glsl(#ifdef VERTEX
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
)glsl";

// The last two braces close blocks opened by the text placed before this one.
const char kScreenQuadPass[] = R"shader(    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on
