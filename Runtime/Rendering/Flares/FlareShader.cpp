/*
 * Supplies a built-in flare shader as constant text: a fragment stage and a render state, tied to
 * the shared screen quad vertex stage and pass.
 */
#include "Runtime/Rendering/Flares/FlareShader.h"

#include "Runtime/Rendering/ScreenQuadShaderText.h"
#include "Runtime/Shaders/EngineShaders.h"

namespace
{
// clang-format off
const char kProgramText[] = R"glsl(#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _FlareTexture;
varying lowp vec4 colour;
varying highp vec2 uv;
void main() {
    gl_FragColor = texture2D(_FlareTexture, uv) * colour;
}
#endif
)glsl";

// Blend One One adds the source unweighted by its alpha, so black texels leave the image as it
// was.
const char kShaderText[] = R"shader(Shader "Builtin/Flare" {
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Overlay" }
    Cull Off
    Lighting Off
    ZWrite Off
    ZTest Always
    Blend One One
)shader";
// clang-format on
}

const EngineShaderSource kFlareShaderSource = {
    "Builtin/Flare",        kProgramText,   kShaderText, EngineShaderSource::kGLSLES100,
    kScreenQuadVertexStage, kScreenQuadPass};
