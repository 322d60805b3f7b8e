/*
 * Forwards shader lookup and global shader properties to the engine. The global setters come in
 * pairs: the overload taking a name turns it into an ID with PropertyToID and calls the overload
 * taking an ID, which alone reaches the engine's setter.
 */
#include "ScriptAPI/Rendering/Shader.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
Shader* Shader::Find(corvane::String* name)
{
    return KS_INTERNAL_CALL("KestrumEngine.Shader::Find(System.String)", Shader * (corvane::String*))(name);
}

bool Shader::get_isSupported()
{
    return KS_INTERNAL_CALL("KestrumEngine.Shader::get_isSupported()", bool(Shader*))(this);
}

int32_t Shader::PropertyToID(corvane::String* name)
{
    return KS_INTERNAL_CALL("KestrumEngine.Shader::PropertyToID(System.String)", int32_t(corvane::String*))(name);
}

// The colour goes by address of the local parameter, unlike the float below, so the signature
// names the INTERNAL_CALL_ form with "Color&".
void Shader::SetGlobalColor(int32_t nameID, Color color)
{
    KS_INTERNAL_CALL("KestrumEngine.Shader::INTERNAL_CALL_SetGlobalColor(System.Int32,KestrumEngine.Color&)",
                     void(int32_t, Color*))
    (nameID, &color);
}

// Costs two engine calls. Since an ID stays the same for the process, a caller setting a property
// often can keep it and use the other overload.
void Shader::SetGlobalColor(corvane::String* propertyName, Color color)
{
    SetGlobalColor(PropertyToID(propertyName), color);
}

void Shader::SetGlobalFloat(int32_t nameID, float value)
{
    KS_INTERNAL_CALL("KestrumEngine.Shader::SetGlobalFloat(System.Int32,System.Single)", void(int32_t, float))
    (nameID, value);
}

void Shader::SetGlobalFloat(corvane::String* propertyName, float value)
{
    SetGlobalFloat(PropertyToID(propertyName), value);
}

using corvane::kClassPublic;

// Overloads share one registered name, and the casts pick which function each entry means; without
// them the address of SetGlobalColor would be ambiguous.
CORVANE_DEFINE_CLASS(
    Shader, KestrumEngineAssembly, "KestrumEngine", "Shader", kClassPublic | corvane::kClassSealed,
    CORVANE_METHOD(Find), CORVANE_METHOD(get_isSupported), CORVANE_METHOD(PropertyToID),
    CORVANE_METHOD_NAMED("SetGlobalColor", static_cast<void (*)(int32_t, Color)>(&Shader::SetGlobalColor)),
    CORVANE_METHOD_NAMED("SetGlobalColor", static_cast<void (*)(corvane::String*, Color)>(&Shader::SetGlobalColor)),
    CORVANE_METHOD_NAMED("SetGlobalFloat", static_cast<void (*)(int32_t, float)>(&Shader::SetGlobalFloat)),
    CORVANE_METHOD_NAMED("SetGlobalFloat", static_cast<void (*)(corvane::String*, float)>(&Shader::SetGlobalFloat)))
}
