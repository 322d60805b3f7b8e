/*
 * Lets script code read, change, apply and create materials, and ask whether a shader is
 * supported. Most functions resolve the receiver's wrapper to its native object, which must exist
 * or System.NullReferenceException is raised, then forward to it. The two creation natives run the
 * other way: they make the engine material first and bind it to the wrapper that script code has
 * just constructed. The table at the end ties each function to its script name.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Natives/NativeFamilies.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/MaterialSetPassRecord.h"
#include "Runtime/Shaders/Shader.h"

// The natives of the script API's Material and Shader.
namespace
{
// The lenient counterpart of RequireNativeObject: a null wrapper, or one whose object was
// destroyed, gives null instead of raising.
template<class T>
T* OptionalNativeObject(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? static_cast<T*>(ScriptingObjectGetCachedPtr(wrapper)) : nullptr;
}

ScriptingObjectPtr Material_get_shader(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(RequireNativeObject<Material>(self)->GetShader());
}

// A null or destroyed shader is accepted and reaches SetShader as null, while the material itself
// must exist.
void Material_set_shader(ScriptingObjectPtr self, ScriptingObjectPtr shader)
{
    RequireNativeObject<Material>(self)->SetShader(OptionalNativeObject<Shader>(shader));
}

int32_t Material_get_renderQueue(ScriptingObjectPtr self)
{
    return RequireNativeObject<Material>(self)->GetActualRenderQueue();
}

void Material_set_renderQueue(ScriptingObjectPtr self, int32_t queue)
{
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
    // With two passes, 0 and 1 go on, while -1 and 2 are logged and refused. A material without
    // passes refuses every index.
    if (pass < 0 || pass >= passCount)
    {
        ErrorStringF(material->GetInstanceID(), "Material '%s' has no pass %d (its shader has %d)", material->GetName(),
                     pass, passCount);
        // Leaves before RememberMaterialSetPass, so the record of the previous call stays in
        // place.
        return false;
    }
    const Shader* shader = material->GetShader();
    // Null channels stand for both kinds of failure: requirements that are not met, in which case
    // SetPass is not called at all, and a SetPass that returned nothing.
    const ShaderChannelAssignments* channels =
        PassRequirementsMet(pass, *material) ? material->SetPass(pass, GetGlobalShaderState(), 0) : nullptr;
    // Failures are recorded too, replacing what an earlier successful pass left. A material
    // without a shader is recorded under instance ID 0.
    RememberMaterialSetPass(shader != nullptr ? shader->GetInstanceID() : 0, channels != nullptr, channels);
    return channels != nullptr;
}

void Material_CopyPropertiesFromMaterial(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    Material* source = OptionalNativeObject<Material>(other);
    // The source is checked before the receiver, so a missing source is logged and ends the call
    // without an exception, even if self is gone as well.
    if (source == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    RequireNativeObject<Material>(self)->CopyPropertiesFromMaterial(*source);
}

// Script code constructed the material: it gets a new engine material of the shader (or none).
void Material_Internal_CreateWithShader(ScriptingObjectPtr self, ScriptingObjectPtr shader)
{
    // When no material could be made, self stays unbound, and natives that require its object will
    // raise.
    if (Material* material = Material::CreateMaterial(OptionalNativeObject<Shader>(shader), 0))
        BindScriptingWrapper(self, material);
}

// Script code constructed the material from another: it gets an engine copy of the source.
void Material_Internal_CreateWithMaterial(ScriptingObjectPtr self, ScriptingObjectPtr source)
{
    // Unlike in CopyPropertiesFromMaterial, a missing source raises here, before anything is
    // created.
    const Material& original = *RequireNativeObject<Material>(source);
    if (Material* material = Material::CreateMaterialCopy(original, 0))
        BindScriptingWrapper(self, material);
}

bool Shader_get_isSupported(ScriptingObjectPtr self)
{
    return RequireNativeObject<Shader>(self)->IsSupported();
}

// Each entry's name is the full script name with its class. The cast drops the function's type, so
// a changed parameter list must be matched in the script declaration.
const InternalCallEntry kMaterialNatives[] = {
    {"KestrumEngine.Material::get_shader", reinterpret_cast<const void*>(&Material_get_shader)},
    {"KestrumEngine.Material::set_shader", reinterpret_cast<const void*>(&Material_set_shader)},
    {"KestrumEngine.Material::get_renderQueue", reinterpret_cast<const void*>(&Material_get_renderQueue)},
    {"KestrumEngine.Material::set_renderQueue", reinterpret_cast<const void*>(&Material_set_renderQueue)},
    {"KestrumEngine.Material::get_passCount", reinterpret_cast<const void*>(&Material_get_passCount)},
    {"KestrumEngine.Material::SetPass", reinterpret_cast<const void*>(&Material_SetPass)},
    {"KestrumEngine.Material::CopyPropertiesFromMaterial",
     reinterpret_cast<const void*>(&Material_CopyPropertiesFromMaterial)},
    {"KestrumEngine.Material::Internal_CreateWithShader",
     reinterpret_cast<const void*>(&Material_Internal_CreateWithShader)},
    {"KestrumEngine.Material::Internal_CreateWithMaterial",
     reinterpret_cast<const void*>(&Material_Internal_CreateWithMaterial)},
    {"KestrumEngine.Shader::get_isSupported", reinterpret_cast<const void*>(&Shader_get_isSupported)},
};
}

// The count comes from the array's own size, so an added entry needs no other change here.
InternalCallFamily GetMaterialNatives()
{
    return MakeInternalCallFamily(kMaterialNatives);
}
