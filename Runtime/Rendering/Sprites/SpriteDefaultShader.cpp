/*
 * Holds the source of the default sprite shader and turns it into a Shader on request. The vertex
 * stage multiplies the vertex colour by _Color, and the fragment stage multiplies that by the
 * texel and then scales rgb by alpha. The blend state depends on this last step, as it adds the
 * source colour unscaled: white at alpha 0.5 goes out as 0.5 and is added to half of the
 * destination.
 */
#include "Runtime/Rendering/Sprites/SpriteDefaultShader.h"

#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/Shader.h"

// clang-format off
// One GLSL ES 1.00 program for OpenGL ES 2 and 3, vertex and fragment stage in one text.
const char kSpriteDefaultProgramText[] = R"glsl(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
varying lowp vec4 colour;
varying highp vec2 uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor * _Color;
    uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
varying lowp vec4 colour;
varying highp vec2 uv;
void main() {
    lowp vec4 result = texture2D(_MainTex, uv) * colour;
    result.rgb *= result.a;
    gl_FragColor = result;
}
#endif
)glsl";

// The pass names its program by its entry in the shader's compiled-program blob.
const char kSpriteDefaultShaderText[] = R"shader(Shader "Sprites/Default" {
Properties {
    [PerRendererData] _MainTex ("Sprite Texture", 2D) = "white" { }
    _Color ("Tint", Color) = (1, 1, 1, 1)
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" "PreviewType"="Plane" "CanUseSpriteAtlas"="True" }
    Cull Off
    Lighting Off
    ZWrite Off
    Blend One OneMinusSrcAlpha
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kSpriteDefaultShaderSource = {"Sprites/Default", kSpriteDefaultProgramText,
                                                       kSpriteDefaultShaderText};

// Keeps no pointer of its own: each call goes to GetEngineShader with the same source record.
Shader* GetBuiltinSpriteDefaultShader()
{
    return GetEngineShader(kSpriteDefaultShaderSource);
}
