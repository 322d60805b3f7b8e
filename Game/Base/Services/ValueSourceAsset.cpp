/*
 * Adds the value label to the construction of a parameterized asset and declares the runtime class
 * of value-holding assets.
 */
#include "Game/Base/Services/ValueSourceAsset.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

void ValueSourceAsset::Construct()
{
    m_ValueLabel = corvane::String::New("");
    // Runs last because the base constructor ends by registering the asset with the engine; by
    // then both the label and the description are set.
    ParameterizedAsset::Construct();
}

// Lists only what this layer adds. The description and the four argument queries are declared with
// ParameterizedAsset, and a concrete asset has to implement both sets.
CORVANE_DEFINE_CLASS(ValueSourceAsset, GameAssembly, "", "ValueSourceAsset",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSerializable,
                     CORVANE_FIELD(m_ValueLabel, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &ValueSourceAsset::Construct),
                     corvane::AbstractMethod<corvane::Object*()>("GetValue"),
                     corvane::AbstractMethod<void(corvane::Object*)>("SetValue"),
                     corvane::AbstractMethod<corvane::Object*()>("GetDefault"),
                     corvane::AbstractMethod<bool(corvane::Object*, corvane::Object*)>("Compare"),
                     corvane::AbstractMethod<corvane::Array<System::Type*>*()>("GetOperandTypes"),
                     corvane::AbstractMethod<corvane::Array<System::Type*>*()>("GetValueTypes"))
