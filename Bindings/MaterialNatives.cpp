/*
 * Carries the script API's Material calls to the engine material behind the script object. Most
 * functions resolve that material with RequireNativeObject, convert the arguments and forward a
 * single call. Properties arrive as integer IDs, except for texture scale and offset, which arrive
 * as names and are looked up first. Applying a pass also touches shared state: the global shader
 * state is passed in and the outcome is remembered for later drawing. The two creation calls work
 * the other way round, making an engine material and binding it to the script object.
 */
#include "Bindings/NativeFamilies.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/MaterialSetPassRecord.h"
#include "Runtime/Shaders/Shader.h"

#include <vector>

// The natives of the script API's Material.
namespace
{
// For arguments that may be null, where RequireNativeObject would not fit. The cast is unchecked,
// so T must be the type the script signature guarantees.
template<class T>
T* OptionalMaterialArgument(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? static_cast<T*>(ScriptingObjectGetCachedPtr(wrapper)) : nullptr;
}

ScriptingObjectPtr Material_get_shader(ScriptingObjectPtr self)
{
    // Script code gets the wrapper of the shader, not the engine object itself.
    return GetScriptingWrapper(RequireNativeObject<Material>(self)->GetShader());
}

void Material_set_shader(ScriptingObjectPtr self, ScriptingObjectPtr shader)
{
    // A null shader is passed on as null, and the material decides what that means.
    RequireNativeObject<Material>(self)->SetShader(OptionalMaterialArgument<Shader>(shader));
}

int32_t Material_get_renderQueue(ScriptingObjectPtr self)
{
    return RequireNativeObject<Material>(self)->GetActualRenderQueue();
}

void Material_set_renderQueue(ScriptingObjectPtr self, int32_t queue)
{
    // This sets the custom queue while the getter asks for the actual one, so the two go through
    // different calls of the material.
    RequireNativeObject<Material>(self)->SetCustomRenderQueue(queue);
}

int32_t Material_get_passCount(ScriptingObjectPtr self)
{
    return RequireNativeObject<Material>(self)->GetPassCount();
}

// Applies a pass of the first subshader for immediate drawing and remembers what it did.
bool Material_SetPass(ScriptingObjectPtr self, int32_t pass)
{
    Material* material = RequireNativeObject<Material>(self);
    const int32_t passCount = material->GetPassCount();
    // With two passes, 0 and 1 are valid. A material without passes refuses every index.
    if (pass < 0 || pass >= passCount)
    {
        // The instance ID goes with the message to tie it to this material.
        ErrorStringF(material->GetInstanceID(),
                     "Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.", pass,
                     material->GetName(), passCount);
        return false;
    }
    // A pass the quality level does not permit is not applied, and the last one stays remembered.
    if (!PassRequirementsMet(pass, *material))
        return false;
    // The shader may be null, in which case the pass is remembered under ID 0.
    const Shader* shader = material->GetShader();
    const ShaderChannelAssignments* channels = material->SetPass(pass, GetGlobalShaderState(), 0);
    // Recorded on failure too: null channels mean the pass was not applied, and the record then
    // replaces the one of the previous pass.
    RememberMaterialSetPass(shader != nullptr ? shader->GetInstanceID() : 0, channels != nullptr, channels);
    return channels != nullptr;
}

void Material_CopyPropertiesFromMaterial(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    // The target is resolved before the source is looked at, so a bad target is dealt with first,
    // and a null source is only logged.
    Material* material = RequireNativeObject<Material>(self);
    Material* source = OptionalMaterialArgument<Material>(other);
    if (source == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    material->CopyPropertiesFromMaterial(*source);
}

// Script code constructed the material: it gets a new engine material of the shader, which must
// exist.
void Material_Internal_CreateWithShader(ScriptingObjectPtr self, ScriptingObjectPtr shader)
{
    // If no material comes back, the script object stays unbound.
    if (Material* material = Material::CreateMaterial(RequireNativeObject<Shader>(shader), 0))
        BindScriptingWrapper(self, material);
}

// Script code constructed the material from another: it gets an engine copy of the source.
void Material_Internal_CreateWithMaterial(ScriptingObjectPtr self, ScriptingObjectPtr source)
{
    // The source is required, unlike in Material_CopyPropertiesFromMaterial, where a null one is
    // logged and ignored.
    const Material& original = *RequireNativeObject<Material>(source);
    if (Material* material = Material::CreateMaterialCopy(original, 0))
        BindScriptingWrapper(self, material);
}

// Properties.

void Material_SetColor(ScriptingObjectPtr self, int32_t property, const ColorRGBAf* color)
{
    RequireNativeObject<Material>(self)->SetColor(FastPropertyName(property), *color);
}

void Material_GetColor(ScriptingObjectPtr self, int32_t property, ColorRGBAf* color)
{
    *color = RequireNativeObject<Material>(self)->GetColor(FastPropertyName(property));
}

void Material_SetTexture(ScriptingObjectPtr self, int32_t property, ScriptingObjectPtr texture)
{
    // A null texture is allowed and reaches the material as null for this property.
    RequireNativeObject<Material>(self)->SetTexture(FastPropertyName(property),
                                                    OptionalMaterialArgument<Texture>(texture));
}

ScriptingObjectPtr Material_GetTexture(ScriptingObjectPtr self, int32_t property)
{
    return GetScriptingWrapper(RequireNativeObject<Material>(self)->GetTexture(FastPropertyName(property)));
}

// Scale and offset are stored together: changing one writes the other back unchanged.
void Material_SetTextureOffset(ScriptingObjectPtr self, ScriptingStringPtr name, const Vector2f* offset)
{
    Material* material = RequireNativeObject<Material>(self);
    const FastPropertyName property(ScriptingStringToPropertyID(name));
    // x and y hold the scale, z and w the offset. With (2, 2, 0, 0) stored, setting the offset to
    // (0.5, 0) leaves (2, 2, 0.5, 0).
    const Vector4f old = material->GetTextureScaleAndOffset(property);
    material->SetTextureScaleAndOffset(property, Vector2f(old.x, old.y), *offset);
}

void Material_SetTextureScale(ScriptingObjectPtr self, ScriptingStringPtr name, const Vector2f* scale)
{
    Material* material = RequireNativeObject<Material>(self);
    const FastPropertyName property(ScriptingStringToPropertyID(name));
    const Vector4f old = material->GetTextureScaleAndOffset(property);
    // The mirror case: the new scale goes in and the old offset is written back from z and w.
    material->SetTextureScaleAndOffset(property, *scale, Vector2f(old.z, old.w));
}

void Material_SetMatrix(ScriptingObjectPtr self, int32_t property, const Matrix4x4f* matrix)
{
    RequireNativeObject<Material>(self)->SetMatrix(FastPropertyName(property), *matrix);
}

void Material_SetFloat(ScriptingObjectPtr self, int32_t property, float value)
{
    RequireNativeObject<Material>(self)->SetFloat(FastPropertyName(property), value);
}

bool Material_HasProperty(ScriptingObjectPtr self, int32_t property)
{
    return RequireNativeObject<Material>(self)->HasProperty(FastPropertyName(property));
}

// Keywords.

void Material_EnableKeyword(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    // The converted string is a temporary that lasts until the call returns, so its pointer must
    // not be kept beyond that.
    RequireNativeObject<Material>(self)->EnableKeyword(ScriptingStringToStdString(name).c_str());
}

void Material_DisableKeyword(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    RequireNativeObject<Material>(self)->DisableKeyword(ScriptingStringToStdString(name).c_str());
}

ScriptingArrayPtr Material_get_shaderKeywords(ScriptingObjectPtr self)
{
    // Held in a local vector, so the strings stay put while the loop below creates script strings
    // from them.
    const std::vector<CoreString> keywords = RequireNativeObject<Material>(self)->GetShaderKeywords();
    // The array has exactly one element per keyword, and without keywords it is an array of length
    // 0, not null.
    ScriptingArrayPtr result =
        ScriptingArrayNew(&corvane::ClassOf<corvane::String>(), static_cast<int64_t>(keywords.size()));
    for (size_t i = 0; i < keywords.size(); ++i)
        ScriptingArraySetReference(result, i, ScriptingStringNewLength(keywords[i].c_str(), keywords[i].size()));
    return result;
}

// The name must be a literal, because it is joined to the prefix: "SetPass" becomes
// "KestrumEngine.Material::SetPass".
#define KS_MATERIAL_NATIVE(name, function)                                                                             \
    {                                                                                                                  \
        "KestrumEngine.Material::" name, reinterpret_cast<const void*>(&function)                                      \
    }

// The names follow the script declarations and the functions do not always:
// "INTERNAL_CALL_SetColor" is served by Material_SetColor. Renaming a function is harmless, but
// renaming a string breaks its match with the script side.
const InternalCallEntry kMaterialNatives[] = {
    KS_MATERIAL_NATIVE("get_shader", Material_get_shader),
    KS_MATERIAL_NATIVE("set_shader", Material_set_shader),
    KS_MATERIAL_NATIVE("get_renderQueue", Material_get_renderQueue),
    KS_MATERIAL_NATIVE("set_renderQueue", Material_set_renderQueue),
    KS_MATERIAL_NATIVE("get_passCount", Material_get_passCount),
    KS_MATERIAL_NATIVE("SetPass", Material_SetPass),
    KS_MATERIAL_NATIVE("CopyPropertiesFromMaterial", Material_CopyPropertiesFromMaterial),
    KS_MATERIAL_NATIVE("Internal_CreateWithShader", Material_Internal_CreateWithShader),
    KS_MATERIAL_NATIVE("Internal_CreateWithMaterial", Material_Internal_CreateWithMaterial),
    KS_MATERIAL_NATIVE("INTERNAL_CALL_SetColor", Material_SetColor),
    KS_MATERIAL_NATIVE("INTERNAL_CALL_GetColor", Material_GetColor),
    KS_MATERIAL_NATIVE("SetTexture", Material_SetTexture),
    KS_MATERIAL_NATIVE("GetTexture", Material_GetTexture),
    KS_MATERIAL_NATIVE("INTERNAL_CALL_SetTextureOffset", Material_SetTextureOffset),
    KS_MATERIAL_NATIVE("INTERNAL_CALL_SetTextureScale", Material_SetTextureScale),
    KS_MATERIAL_NATIVE("INTERNAL_CALL_SetMatrix", Material_SetMatrix),
    KS_MATERIAL_NATIVE("SetFloat", Material_SetFloat),
    KS_MATERIAL_NATIVE("HasProperty", Material_HasProperty),
    KS_MATERIAL_NATIVE("EnableKeyword", Material_EnableKeyword),
    KS_MATERIAL_NATIVE("DisableKeyword", Material_DisableKeyword),
    KS_MATERIAL_NATIVE("get_shaderKeywords", Material_get_shaderKeywords),
};

#undef KS_MATERIAL_NATIVE
}

InternalCallFamily GetMaterialNatives()
{
    return MakeInternalCallFamily(kMaterialNatives);
}
