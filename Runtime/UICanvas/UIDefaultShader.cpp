#include "Runtime/UICanvas/UIDefaultShader.h"

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/FileSystems/Compression/Lz4Compressor.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Shaders/GpuProgramImage.h"
#include "Runtime/Shaders/Shader.h"

#include <cstring>
#include <vector>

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
)glsl";

// The passes name their program by its entry in the shader's compiled-program blob.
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
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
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
// The OpenGL ES program type of GLSL ES 1.00 text, which devices of ES 2 and later run.
constexpr uint32_t kGLSLES100ProgramType = 5;
int32_t gUIDefaultShader = 0;

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &word, 4);
}

// A program image: magic, type, reserved words, no keywords, the code, and no channel bindings,
// parameter blocks or resources (the device finds the program's inputs and uniforms by name).
std::vector<uint8_t> MakeProgramImage(const char* code)
{
    std::vector<uint8_t> image;
    AppendWord(image, kGpuProgramImageMagic);
    AppendWord(image, kGLSLES100ProgramType);
    for (int reserved = 0; reserved < 3; ++reserved)
        AppendWord(image, 0);
    AppendWord(image, 0);
    const size_t length = std::strlen(code);
    AppendWord(image, static_cast<uint32_t>(length));
    image.insert(image.end(), code, code + length);
    image.resize((image.size() + 3) & ~size_t(3), 0);
    for (int emptyList = 0; emptyList < 4; ++emptyList)
        AppendWord(image, 0);
    return image;
}

// The compiled-program blob (its table: count, then offset and size of each entry), given to the
// shader the way a loaded shader gets it. Entry 0 is the vertex program, whose text holds both
// stages; entry 1 the fragment program, empty for the same reason.
bool InstallProgramBlob(Shader& shader)
{
    const std::vector<uint8_t> images[] = {MakeProgramImage(kUIDefaultProgramText), MakeProgramImage("")};
    std::vector<uint8_t> blob;
    AppendWord(blob, 2);
    uint32_t offset = 4 + 8 * 2;
    for (const std::vector<uint8_t>& image : images)
    {
        AppendWord(blob, offset);
        AppendWord(blob, static_cast<uint32_t>(image.size()));
        offset += static_cast<uint32_t>(image.size());
    }
    for (const std::vector<uint8_t>& image : images)
        blob.insert(blob.end(), image.begin(), image.end());
    const Lz4Compressor compressor;
    std::vector<uint8_t> compressed(compressor.GetMaxCompressedSize(static_cast<uint32_t>(blob.size())));
    uint32_t compressedSize = static_cast<uint32_t>(compressed.size());
    if (!compressor.Compress(blob.data(), static_cast<uint32_t>(blob.size()), compressed.data(), compressedSize, 0))
        return false;
    return shader.DecompressSubProgramBlob(compressed.data(), compressedSize, static_cast<uint32_t>(blob.size()));
}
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
    // Without its program the shader still loads, and draws with the error shader.
    InstallProgramBlob(*shader);
    shader->SetScript(CoreString(kUIDefaultShaderText));
    gUIDefaultShader = shader->GetInstanceID();
    return shader;
}

void ForgetBuiltinUIDefaultShader()
{
    gUIDefaultShader = 0;
}
