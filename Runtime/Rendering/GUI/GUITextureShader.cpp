/*
 * Supplies the source of a built-in shader that tints a texture by the vertex colour: the fragment
 * stage and the render state are written here, and one record joins them with the vertex stage and
 * pass text from the screen-quad header.
 */
#include "Runtime/Rendering/GUI/GUITextureShader.h"

#include "Runtime/Rendering/ScreenQuadShaderText.h"
#include "Runtime/Shaders/EngineShaders.h"

namespace
{
// clang-format off
const char kProgramText[] = R"glsl(#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
varying lowp vec4 colour;
varying highp vec2 uv;
void main() {
    gl_FragColor = texture2D(_MainTex, uv) * colour;
}
#endif
)glsl";

const char kShaderText[] = R"shader(Shader "Builtin/ScreenTexture" {
Properties {
    _MainTex ("Texture", 2D) = "white" { }
}
SubShader {
    Tags { "ForceSupported"="True" }
    Cull Off
    Lighting Off
    ZWrite Off
    ZTest Always
    Blend SrcAlpha OneMinusSrcAlpha
)shader";
// clang-format on
}

const EngineShaderSource kScreenTextureShaderSource = {
    "Builtin/ScreenTexture",        kProgramText,           kShaderText,
    EngineShaderSource::kGLSLES100, kScreenQuadVertexStage, kScreenQuadPass};
