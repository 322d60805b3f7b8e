/*
 * Holds the UI shader as two texts, a GLSL ES program and the shader description that refers to
 * it, and joins them in one source record that the functions at the end work with. The pass
 * numbers its programs in pairs, vertex even and fragment odd: 0 and 1 plain, 2 and 3 alpha clip,
 * 4 and 5 unclipped, 6 and 7 unclipped alpha-only. A new variant needs its keyword in the program
 * text, the pass and the record alike. Clip edges count as inside: with _ClipRect (0, 0, 100, 50),
 * x 100 keeps its alpha and x 101 gets zero.
 */
#include "Runtime/UICanvas/UIDefaultShader.h"

#include "Runtime/Shaders/EngineShaders.h"

// clang-format off
// One GLSL ES 1.00 program for OpenGL ES 2 and 3, vertex and fragment stage in one text. The
// vertices are in canvas space, so the clip rect compares their positions directly.
const char kUIDefaultProgramText[] = R"glsl(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 canvasPosition;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor * _Color;
    uv = _glesMultiTexCoord0.xy;
    canvasPosition = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _TextureSampleAdd;
uniform highp float _UseClipRect;
uniform highp vec4 _ClipRect;
uniform highp float _UseUIAlphaClip;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 canvasPosition;
void main() {
    // The rasterizer shades both sides of a branch, so a canvas draws what no clip rect cuts with
    // an unclipped variant, which leaves the test out. It knows what a canvas adds to the sample:
    // nothing to a colour texture's, white to an alpha-only texture's, whose sample is black.
#if defined(UI_UNCLIPPED_ALPHA8)
    gl_FragColor = vec4(colour.rgb, texture2D(_MainTex, uv).a * colour.a);
#elif defined(UI_UNCLIPPED)
    gl_FragColor = texture2D(_MainTex, uv) * colour;
#else
    lowp vec4 result = (texture2D(_MainTex, uv) + _TextureSampleAdd) * colour;
    if (_UseClipRect > 0.5) {
        highp vec2 inside = step(_ClipRect.xy, canvasPosition) * step(canvasPosition, _ClipRect.zw);
        result.a *= inside.x * inside.y;
    }
    // A mask's shape writes stencil bits only where it is visible. Only the alpha-clip variant
    // holds the discard: the rasterizer shades every program that may discard more slowly.
#ifdef UI_ALPHACLIP
    if (_UseUIAlphaClip > 0.5 && result.a < 0.001)
        discard;
#endif
    gl_FragColor = result;
#endif
}
#endif
)glsl";

// The passes name their program by its entry in the shader's compiled-program blob.
// `_TextureSampleAdd` is declared so that a font's material, which sets it to white for its
// alpha-only glyphs, reaches the program outside a canvas; a canvas sets it per batch.
const char kUIDefaultShaderText[] = R"shader(Shader "UI/Default" {
Properties {
    [PerRendererData] _MainTex ("Sprite Texture", 2D) = "white" { }
    _Color ("Tint", Color) = (1, 1, 1, 1)
    [HideInInspector] _TextureSampleAdd ("Added to the texture sample", Vector) = (0, 0, 0, 0)
    _StencilComp ("Stencil Comparison", Float) = 8
    _Stencil ("Stencil ID", Float) = 0
    _StencilOp ("Stencil Operation", Float) = 0
    _StencilWriteMask ("Stencil Write Mask", Float) = 255
    _StencilReadMask ("Stencil Read Mask", Float) = 255
    _ColorMask ("Color Mask", Float) = 15
    _UseUIAlphaClip ("Use Alpha Clip", Float) = 0
}
SubShader {
    Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" "PreviewType"="Plane" "CanUseSpriteAtlas"="True" }
    Stencil {
        Ref [_Stencil]
        Comp [_StencilComp]
        Pass [_StencilOp]
        ReadMask [_StencilReadMask]
        WriteMask [_StencilWriteMask]
    }
    Cull Off
    Lighting Off
    ZWrite Off
    ZTest [kestrum_GUIZTestMode]
    Blend SrcAlpha OneMinusSrcAlpha
    ColorMask [_ColorMask]
    Pass {
        Name "Default"
        Program "vp" {
            SubProgram "gles gles3 " { GpuProgramIndex 0 }
            SubProgram "gles gles3 " { Keywords { "UI_ALPHACLIP" } GpuProgramIndex 2 }
            SubProgram "gles gles3 " { Keywords { "UI_UNCLIPPED" } GpuProgramIndex 4 }
            SubProgram "gles gles3 " { Keywords { "UI_UNCLIPPED_ALPHA8" } GpuProgramIndex 6 }
        }
        Program "fp" {
            SubProgram "gles gles3 " { GpuProgramIndex 1 }
            SubProgram "gles gles3 " { Keywords { "UI_ALPHACLIP" } GpuProgramIndex 3 }
            SubProgram "gles gles3 " { Keywords { "UI_UNCLIPPED" } GpuProgramIndex 5 }
            SubProgram "gles gles3 " { Keywords { "UI_UNCLIPPED_ALPHA8" } GpuProgramIndex 7 }
        }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kUIDefaultShaderSource = {"UI/Default",
                                                   kUIDefaultProgramText,
                                                   kUIDefaultShaderText,
                                                   EngineShaderSource::kGLSLES100,
                                                   nullptr,
                                                   nullptr,
                                                   "UI_ALPHACLIP",
                                                   nullptr,
                                                   0,
                                                   "UI_UNCLIPPED",
                                                   "UI_UNCLIPPED_ALPHA8"};

// Holds no pointer of its own: each call hands the same source record to GetEngineShader, so there
// is no second copy here to clear when the shaders are forgotten. The result can be null, so
// callers have to check it before use.
Shader* GetBuiltinUIDefaultShader()
{
    // The record and both texts have static storage, so their addresses stay valid for the whole
    // run. The record is defined in this file with pointers to texts above it, which keeps name,
    // program and description together in one argument.
    return GetEngineShader(kUIDefaultShaderSource);
}

// Counterpart of GetBuiltinUIDefaultShader for class clean-up. A shader pointer obtained earlier
// should not be relied on after this call; ask for the shader again instead.
void ForgetBuiltinUIDefaultShader()
{
    // The call takes no argument, so it cannot single out UI/Default. Treat it as a step for the
    // engine's shaders as a group, not as a way to reload this one.
    ForgetEngineShaders();
}
