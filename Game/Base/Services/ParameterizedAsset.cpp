/*
 * Sets up the common part of a parameterized asset and declares its runtime class. Derived
 * constructors call Construct after preparing their own fields, so the engine registration comes
 * last.
 */
#include "Game/Base/Services/ParameterizedAsset.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

void ParameterizedAsset::Construct()
{
    m_Description = corvane::String::New("");
    Internal_CreateScriptableObject();
}

// The four queries are declared abstract under their script names; the signatures here have to
// stay in step with the pure virtual functions of the class.
CORVANE_DEFINE_CLASS(ParameterizedAsset, GameAssembly, "", "ParameterizedAsset",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
                     CORVANE_FIELD(m_Description, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &ParameterizedAsset::Construct),
                     corvane::AbstractMethod<corvane::Array<System::Type*>*()>("GetParameterTypes"),
                     corvane::AbstractMethod<System::Type*()>("ArgumentType"),
                     corvane::AbstractMethod<bool()>("IsTyped"),
                     corvane::AbstractMethod<bool(corvane::Object*)>("SetArgument"))
