/*
 * Registers the attributes that annotate the script API as public sealed classes of
 * KestrumEngineAssembly, and gives ParameterDefaultAttribute equality and hashing by the value it
 * holds. Equals and GetHashCode both hand the work to that value, so for non-null values they
 * agree as far as the value's own two methods agree.
 */
#include "ScriptAPI/Attributes/ApiAttributes.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

namespace KestrumEngine
{
bool ParameterDefaultAttribute::Equals(corvane::Object* other)
{
    auto* attribute = SoftCast<ParameterDefaultAttribute>(other);
    // An object of another class ends here, before its value field is read.
    if (attribute == nullptr)
        return false;
    // A null value has no Equals to call, so this case is settled by pointer: null matches only
    // null.
    if (value == nullptr)
        return attribute->value == nullptr;
    // The held value's own Equals decides, and it may be handed null when the other attribute
    // holds none.
    return value->Equals(attribute->value);
}

int32_t ParameterDefaultAttribute::GetHashCode()
{
    // A null value cannot be asked for a hash, so the base attribute's hash stands in.
    return value == nullptr ? System::Attribute::GetHashCode() : value->GetHashCode();
}

using corvane::kClassPublic;
using corvane::kClassSealed;
using corvane::kFieldPublic;
using MenuPathConstructor = void (ComponentMenuPathAttribute::*)(corvane::String*);
using MenuPathOrderConstructor = void (ComponentMenuPathAttribute::*)(corvane::String*, int32_t);

// Constructors are registered under the name ".ctor". ComponentMenuPathAttribute has two of them,
// and the casts to the pointer types above pick the overload; without a cast the address of
// Construct would be ambiguous. The one-argument form stores order 0.
CORVANE_DEFINE_CLASS(ParameterDefaultAttribute, KestrumEngineAssembly, "KestrumEngine", "ParameterDefaultAttribute",
                     kClassPublic | kClassSealed, CORVANE_FIELD(value, corvane::kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &ParameterDefaultAttribute::Construct), CORVANE_METHOD(get_Value),
                     CORVANE_METHOD(Equals), CORVANE_METHOD(GetHashCode))
CORVANE_DEFINE_CLASS(RPC, KestrumEngineAssembly, "KestrumEngine", "RPC", kClassPublic | kClassSealed,
                     CORVANE_METHOD_NAMED(".ctor", &RPC::Construct))
CORVANE_DEFINE_CLASS(SharedBetweenAnimatorsAttribute, KestrumEngineAssembly, "KestrumEngine",
                     "SharedBetweenAnimatorsAttribute", kClassPublic | kClassSealed,
                     CORVANE_METHOD_NAMED(".ctor", &SharedBetweenAnimatorsAttribute::Construct))
CORVANE_DEFINE_CLASS(OmitFromDocsAttribute, KestrumEngineAssembly, "KestrumEngine", "OmitFromDocsAttribute",
                     kClassPublic | kClassSealed, CORVANE_METHOD_NAMED(".ctor", &OmitFromDocsAttribute::Construct))
CORVANE_DEFINE_CLASS(AssemblyIsEditorAssembly, KestrumEngineAssembly, "KestrumEngine", "AssemblyIsEditorAssembly",
                     kClassPublic | kClassSealed)
CORVANE_DEFINE_CLASS(DirectInternalCallAttribute, KestrumEngineAssembly, "KestrumEngine", "DirectInternalCallAttribute",
                     kClassPublic | kClassSealed)
CORVANE_DEFINE_CLASS(
    ComponentMenuPathAttribute, KestrumEngineAssembly, "KestrumEngine", "ComponentMenuPathAttribute",
    kClassPublic | kClassSealed, CORVANE_FIELD(menuPath, kFieldPublic), CORVANE_FIELD(menuOrder, kFieldPublic),
    CORVANE_METHOD_NAMED(".ctor", static_cast<MenuPathConstructor>(&ComponentMenuPathAttribute::Construct)),
    CORVANE_METHOD_NAMED(".ctor", static_cast<MenuPathOrderConstructor>(&ComponentMenuPathAttribute::Construct)))
CORVANE_DEFINE_CLASS(NativeCallbackAttribute, KestrumEngineAssembly, "KestrumEngine", "NativeCallbackAttribute",
                     kClassPublic | kClassSealed, CORVANE_METHOD_NAMED(".ctor", &NativeCallbackAttribute::Construct))
}
