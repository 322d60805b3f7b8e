/*
 * Holds the halo shader's source, whose squared fall-off gives 1 at the centre, 0.25 halfway and 0
 * from the rim out to the quad's corners.
 */
#include "Runtime/Rendering/Halos/HaloShader.h"

#include "Runtime/Rendering/ScreenQuadShaderText.h"
#include "Runtime/Shaders/EngineShaders.h"

namespace
{
// clang-format off
const char kProgramText[] = R"glsl(#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 colour;
varying highp vec2 uv;
void main() {
    highp float edge = clamp(1.0 - 2.0 * length(uv - vec2(0.5, 0.5)), 0.0, 1.0);
    gl_FragColor = colour * (edge * edge);
}
#endif
)glsl";

// A halo has 21 vertices, an odd number, so neighbours in the strip wind opposite ways and culling
// has to stay off.
const char kShaderText[] = R"shader(Shader "Builtin/Halo" {
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
    Cull Off
    Lighting Off
    ZWrite Off
    Blend One One
)shader";
// clang-format on
}

const EngineShaderSource kHaloShaderSource = {
    "Builtin/Halo", kProgramText, kShaderText, EngineShaderSource::kGLSLES100, kScreenQuadVertexStage, kScreenQuadPass};
