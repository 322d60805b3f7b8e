#include "Runtime/UICanvas/UIDefaultShader.h"

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Shaders/Shader.h"

// One GLSL ES 1.00 program for OpenGL ES 2 and 3, vertex and fragment stage in one text. The
// vertices are in canvas space, so the clip rect compares their positions directly.
// clang-format off
const char kUIDefaultShaderText[] = R"shader(Shader "UI/Default" {
Properties {
    [PerRendererData] _MainTex ("Sprite Texture", 2D) = "white" { }
    _Color ("Tint", Color) = (1, 1, 1, 1)
    _StencilComp ("Stencil Comparison", Float) = 8
    _Stencil ("Stencil ID", Float) = 0
    _StencilOp ("Stencil Operation", Float) = 0
    _StencilWriteMask ("Stencil Write Mask", Float) = 255
    _StencilReadMask ("Stencil Read Mask", Float) = 255
    _ColorMask ("Color Mask", Float) = 15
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
        Program "vp" { SubProgram "gles gles3 " { "
#ifdef VERTEX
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
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 canvasPosition;
void main() {
    lowp vec4 result = (texture2D(_MainTex, uv) + _TextureSampleAdd) * colour;
    if (_UseClipRect > 0.5) {
        highp vec2 inside = step(_ClipRect.xy, canvasPosition) * step(canvasPosition, _ClipRect.zw);
        result.a *= inside.x * inside.y;
    }
    gl_FragColor = result;
}
#endif
" Vector 0 [_Color] Vector 1 [_TextureSampleAdd] Float 2 [_UseClipRect] Vector 3 [_ClipRect] SetTexture 0 [_MainTex] 2D 0 } }
        Program "fp" { SubProgram "gles gles3 " { "// the vertex program's text holds both stages" } }
    }
}
Fallback Off
}
)shader";
// clang-format on

namespace
{
// Hidden, never saved, never unloaded automatically.
constexpr int32_t kBuiltinShaderHideFlags = 61;
int32_t gUIDefaultShader = 0;
}

Shader* GetBuiltinUIDefaultShader()
{
    if (Object* cached = InstanceIDToObject(gUIDefaultShader))
        return static_cast<Shader*>(cached);
    Object* object = ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Shader* shader = static_cast<Shader*>(object);
    shader->SetHideFlags(kBuiltinShaderHideFlags);
    shader->SetScript(CoreString(kUIDefaultShaderText));
    gUIDefaultShader = shader->GetInstanceID();
    return shader;
}

void ForgetBuiltinUIDefaultShader()
{
    gUIDefaultShader = 0;
}
