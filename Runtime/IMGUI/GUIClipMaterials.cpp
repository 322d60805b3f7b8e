/*
 * Supplies the GUI's clipping materials and the shader text behind them. A request first looks up
 * the material under its remembered instance ID; failing that, it finds the shader among the
 * built-in resources or builds it from the text here, makes a material and ties the clip mask to
 * it. In the shaders the clip matrix turns a vertex position into a mask coordinate, and the
 * mask's alpha there scales the fragment's alpha. The matrix is not part of the materials:
 * UploadGUIClipMatrix hands it to the device, so it must run after a change of the clip rect and
 * before the next draw.
 */
#include "Runtime/IMGUI/GUIClipMaterials.h"

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIClipMask.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/GUI/DrawGUITexture.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/ScreenQuadShaderText.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
constexpr int32_t kClipMaterialHideFlags = 61;

// clang-format off
// Screen-quad and text vertices alike: the position in GUI units, a colour and a texture
// coordinate; the clip coordinate is the position mapped by the clip matrix onto the mask.
const char kClipVertexStage[] = R"glsl(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
    uv = _glesMultiTexCoord0.xy;
    clipUV = (_GUIClipTextureMatrix * (_Object2World * _glesVertex)).xy;
}
#endif
)glsl";

// The mask scales alpha alone. With the shader's source-alpha blending, a mask value of 0 gives
// the source no weight and the target full weight, so the pixel keeps its colour.
const char kClipTextureProgram[] = R"glsl(#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    lowp vec4 result = texture2D(_MainTex, uv) * colour;
    result.a *= texture2D(_GUIClipTexture, clipUV).a;
    gl_FragColor = result;
}
#endif
)glsl";

// Glyph textures carry coverage in alpha: the text takes its colour from the vertices.
const char kClipTextProgram[] = R"glsl(#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 colour;
varying highp vec2 uv;
varying highp vec2 clipUV;
void main() {
    lowp vec4 result = colour;
    result.a *= texture2D(_MainTex, uv).a * texture2D(_GUIClipTexture, clipUV).a;
    gl_FragColor = result;
}
#endif
)glsl";

const char kClipTextureShaderText[] = R"shader(Shader "Hidden/Internal-GUITextureClip" {
Properties {
    _MainTex ("Texture", 2D) = "white" { }
    _GUIClipTexture ("Clip Texture", 2D) = "white" { }
}
SubShader {
    Tags { "ForceSupported"="True" }
    Cull Off
    Lighting Off
    ZWrite Off
    ZTest Always
    Blend SrcAlpha OneMinusSrcAlpha
)shader";

const char kClipTextShaderText[] = R"shader(Shader "Hidden/Internal-GUITextureClipText" {
Properties {
    _MainTex ("Font Texture", 2D) = "white" { }
    _GUIClipTexture ("Clip Texture", 2D) = "white" { }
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

std::string Joined(const char* first, const char* second)
{
    return std::string(first) + second;
}

// The joined text is a function static because the shader source holds just its c_str pointer,
// which has to stay valid for as long as the source is in use.
const std::string& TextureProgramText()
{
    static const std::string text = Joined(kClipVertexStage, kClipTextureProgram);
    return text;
}

const std::string& TextProgramText()
{
    static const std::string text = Joined(kClipVertexStage, kClipTextProgram);
    return text;
}

// Instance IDs rather than pointers: a material destroyed elsewhere is then looked up as null
// instead of being reached through a dangling pointer.
int32_t s_ClipMaterial = 0;
int32_t s_ClipTextMaterial = 0;

// The built-in resource wins; the embedded source is used when the resource manager has nothing
// under that name.
Shader* FindClipShader(const char* resourceName, const EngineShaderSource& source)
{
    if (Object* builtin = GetBuiltinResourceManager().GetResource(Shader::kClassID, resourceName))
        return static_cast<Shader*>(builtin);
    return FindHiddenShader(source.name, source);
}

// The cached ID is passed by reference, so both materials share this path. It is written last, and
// the early null returns leave it untouched, so a later call tries again.
Material* ClipMaterial(int32_t& cached, const char* resourceName, const EngineShaderSource& source)
{
    if (Object* kept = InstanceIDToObject(cached))
        return static_cast<Material*>(kept);
    Shader* shader = FindClipShader(resourceName, source);
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateNew(shader->GetInstanceID(), kClipMaterialHideFlags);
    if (material == nullptr)
        return nullptr;
    if (Texture2D* mask = GetGUIClipMaskTexture())
    {
        // Kept with the saved properties too, so that a rebuild of the material's sheet keeps it.
        const FastPropertyName clipTexture(FastPropertyName::LookupOrRegister("_GUIClipTexture"));
        material->m_SavedProperties.m_TexEnvs[clipTexture].m_Texture.SetInstanceID(mask->GetInstanceID());
        material->SetTexture(clipTexture, mask);
    }
    cached = material->GetInstanceID();
    return material;
}
}

const EngineShaderSource& GetGUIClipShaderSource()
{
    static const EngineShaderSource source = {"Hidden/Internal-GUITextureClip",
                                              TextureProgramText().c_str(),
                                              kClipTextureShaderText,
                                              EngineShaderSource::kGLSLES100,
                                              nullptr,
                                              kScreenQuadPass};
    return source;
}

const EngineShaderSource& GetGUIClipTextShaderSource()
{
    static const EngineShaderSource source = {"Hidden/Internal-GUITextureClipText",
                                              TextProgramText().c_str(),
                                              kClipTextShaderText,
                                              EngineShaderSource::kGLSLES100,
                                              nullptr,
                                              kScreenQuadPass};
    return source;
}

Material* GetGUIClipMaterial()
{
    return ClipMaterial(s_ClipMaterial, "Internal-GUITextureClip.shader", GetGUIClipShaderSource());
}

Material* GetGUIClipTextMaterial()
{
    return ClipMaterial(s_ClipTextMaterial, "Internal-GUITextureClipText.shader", GetGUIClipTextShaderSource());
}

// The text material is one shared object, so each call with a glyph texture replaces the one set
// before. Fetch it again for a draw with another font. With null glyphs it comes back with the
// main texture it already had.
Material* GetGUIClipTextMaterialFor(Texture* glyphs)
{
    Material* material = GetGUIClipTextMaterial();
    if (material != nullptr && glyphs != nullptr)
        SetGUITextureMainTex(material->GetWritableProperties(), glyphs);
    return material;
}

void UploadGUIClipMatrix()
{
    GfxDevice* device = GetGfxDevice();
    // A clip rect can be set before there is a device or before the parameter names exist. Nothing
    // is sent then, but the clip stack keeps the matrix, and a later call sends whatever is
    // current.
    if (device == nullptr || !AreBuiltinParamNamesInitialized())
        return;
    // The index is kept across calls, so the search by name stops once it has succeeded.
    static int index = -1;
    if (index < 0 && !FindBuiltinMatrixParam("_GUIClipTextureMatrix", &index))
        return;
    device->GetBuiltinParamValues().SetMatrixParam(index, GetGUIClipTextureMatrix());
}
