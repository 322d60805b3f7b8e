/*
 * Lets script code look up shaders, set global shader properties and read sorting layer values.
 * The global setters wrap an integer property in a FastPropertyName and write it to the one global
 * shader state; Shader_PropertyToID is the native that gives script code such an integer for a
 * name. A table pairs the script names with the functions, and GetShaderNatives hands it out as
 * one family.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

#include <string>

// The natives of the script API's Shader (shaders and global properties) and SortingLayer.
namespace
{
// The shader of the name, or of the name an old shader name has now (the mapper tries both); null
// when neither is known.
ScriptingObjectPtr Shader_Find(ScriptingStringPtr name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    // Either case gives script code a null object, so a search with no mapper or no name ends
    // quietly.
    if (mapper == nullptr || name == nullptr)
        return ScriptingNullObject();
    return GetScriptingWrapper(mapper->FindShader(ScriptingStringToStdString(name).c_str()));
}

bool Shader_get_isSupported(ScriptingObjectPtr self)
{
    // The result is used without a null test, so RequireNativeObject is relied on not to return
    // when the wrapper has no engine object.
    return RequireNativeObject<Shader>(self)->IsSupported();
}

void Shader_SetGlobalColor(int32_t property, const ColorRGBAf* color)
{
    // The colour is stored as a plain vector, red in x through alpha in w, with no conversion
    // here.
    GetGlobalShaderState().properties.SetVector(FastPropertyName(property),
                                                Vector4f(color->r, color->g, color->b, color->a), 0);
}

void Shader_SetGlobalFloat(int32_t property, float value)
{
    GetGlobalShaderState().properties.SetFloat(FastPropertyName(property), value);
}

int32_t Shader_PropertyToID(ScriptingStringPtr name)
{
    return ScriptingStringToPropertyID(name);
}

// 0 while no tag manager is loaded, as for an unknown layer.
int32_t SortingLayer_GetLayerValueFromID(int32_t uniqueID)
{
    const auto* tags = static_cast<const TagManager*>(GetManagerInSlotIfAny(kTagManagerSlot));
    // The ID arrives signed and is looked up unsigned with the same bits: -1 is looked up as
    // 4294967295.
    return tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(uniqueID)) : 0;
}

// The cast drops the function's signature, so the compiler cannot notice when a parameter list no
// longer agrees with the script declaration.
#define KS_SHADER_NATIVE(name, function)                                                                               \
    {                                                                                                                  \
        name, reinterpret_cast<const void*>(&function)                                                                 \
    }

// The names need not match the functions: INTERNAL_CALL_SetGlobalColor is served by
// Shader_SetGlobalColor.
const InternalCallEntry kShaderNatives[] = {
    KS_SHADER_NATIVE("KestrumEngine.Shader::Find", Shader_Find),
    KS_SHADER_NATIVE("KestrumEngine.Shader::get_isSupported", Shader_get_isSupported),
    KS_SHADER_NATIVE("KestrumEngine.Shader::INTERNAL_CALL_SetGlobalColor", Shader_SetGlobalColor),
    KS_SHADER_NATIVE("KestrumEngine.Shader::SetGlobalFloat", Shader_SetGlobalFloat),
    KS_SHADER_NATIVE("KestrumEngine.Shader::PropertyToID", Shader_PropertyToID),
    KS_SHADER_NATIVE("KestrumEngine.SortingLayer::GetLayerValueFromID", SortingLayer_GetLayerValueFromID),
};

#undef KS_SHADER_NATIVE
}

InternalCallFamily GetShaderNatives()
{
    return MakeInternalCallFamily(kShaderNatives);
}
