/*
 * Registers the three attributes that AttributeHelperEngine looks for on component classes. Two
 * are pure marks whose presence is the whole message, while RequiredComponentAttribute carries up
 * to three types that the helper reads straight from its fields.
 */
#include "ScriptAPI/Attributes/ComponentAttributes.h"

#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
using OneType = void (RequiredComponentAttribute::*)(System::Type*);
using TwoTypes = void (RequiredComponentAttribute::*)(System::Type*, System::Type*);
using ThreeTypes = void (RequiredComponentAttribute::*)(System::Type*, System::Type*, System::Type*);
}

// RequiredComponentAttribute is the one class here left unsealed. Its three constructors share the
// name Construct, so each cast selects one by its parameter count. The shorter ones leave the
// remaining fields at their null initialisers: constructed with T alone, the attribute holds T,
// null, null, and the helper must allow for that.
CORVANE_DEFINE_CLASS(SingleInstanceComponentAttribute, KestrumEngineAssembly, "KestrumEngine",
                     "SingleInstanceComponentAttribute", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD_NAMED(".ctor", &SingleInstanceComponentAttribute::Construct))
CORVANE_DEFINE_CLASS(RequiredComponentAttribute, KestrumEngineAssembly, "KestrumEngine", "RequiredComponentAttribute",
                     corvane::kClassPublic, CORVANE_FIELD(m_Type0, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Type1, corvane::kFieldPublic), CORVANE_FIELD(m_Type2, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<OneType>(&RequiredComponentAttribute::Construct)),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<TwoTypes>(&RequiredComponentAttribute::Construct)),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<ThreeTypes>(&RequiredComponentAttribute::Construct)))
CORVANE_DEFINE_CLASS(RunInEditModeAttribute, KestrumEngineAssembly, "KestrumEngine", "RunInEditModeAttribute",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD_NAMED(".ctor", &RunInEditModeAttribute::Construct))
}
