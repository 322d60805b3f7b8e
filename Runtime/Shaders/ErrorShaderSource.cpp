/*
 * Holds the program and shader text of the error shader, which transforms vertices by one matrix
 * and fills with a constant colour.
 */
#include "Runtime/Shaders/ErrorShaderSource.h"

#include "Runtime/Shaders/EngineShaders.h"

namespace
{
// clang-format off
const char kErrorProgramText[] = R"glsl(#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
#endif
)glsl";

const char kErrorShaderText[] = R"shader(Shader "Hidden/InternalErrorShader" {
SubShader {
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

// The remaining fields keep their defaults: GLSL ES 1.00, no keywords, no further programs. The
// blob thus has just entries 0 and 1.
const EngineShaderSource kErrorShaderSource = {"Hidden/InternalErrorShader", kErrorProgramText, kErrorShaderText};
