/*
 * Registers the inspector attributes with their public fields and constructors.
 * FieldInspectorAttribute is the common base of those that carry data, whereas HideInInspector
 * derives directly from System::Attribute and is a mark alone. The data passes from a constructor
 * into public fields exactly as given, with no conversion or check on the way.
 */
#include "ScriptAPI/Attributes/InspectorAttributes.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
using corvane::kClassPublic;
using corvane::kClassSealed;
using corvane::kFieldPublic;

// FieldInspectorAttribute is abstract, so it serves only as a base and its constructor is there
// for derived classes. NumericRangeAttribute is sealed, while the label, number, pair, gap and
// hint attributes stay open to further derivation. InspectorGapAttribute has two constructors,
// told apart by the casts: the one without arguments sets a height of 8, the other takes the
// height from its caller.
CORVANE_DEFINE_CLASS(HideInInspector, KestrumEngineAssembly, "KestrumEngine", "HideInInspector",
                     kClassPublic | kClassSealed)
CORVANE_DEFINE_CLASS(FieldInspectorAttribute, KestrumEngineAssembly, "KestrumEngine", "FieldInspectorAttribute",
                     kClassPublic | corvane::kClassAbstract,
                     CORVANE_METHOD_NAMED(".ctor", &FieldInspectorAttribute::Construct))
CORVANE_DEFINE_CLASS(InspectorLabelAttribute, KestrumEngineAssembly, "KestrumEngine", "InspectorLabelAttribute",
                     kClassPublic, CORVANE_FIELD(label, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &InspectorLabelAttribute::Construct))
CORVANE_DEFINE_CLASS(InspectorNumberAttribute, KestrumEngineAssembly, "KestrumEngine", "InspectorNumberAttribute",
                     kClassPublic, CORVANE_FIELD(number, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &InspectorNumberAttribute::Construct))
CORVANE_DEFINE_CLASS(InspectorNumberPairAttribute, KestrumEngineAssembly, "KestrumEngine",
                     "InspectorNumberPairAttribute", kClassPublic, CORVANE_FIELD(first, kFieldPublic),
                     CORVANE_FIELD(second, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &InspectorNumberPairAttribute::Construct))
CORVANE_DEFINE_CLASS(NumericRangeAttribute, KestrumEngineAssembly, "KestrumEngine", "NumericRangeAttribute",
                     kClassPublic | kClassSealed, CORVANE_FIELD(min, kFieldPublic), CORVANE_FIELD(max, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &NumericRangeAttribute::Construct))
CORVANE_DEFINE_CLASS(
    InspectorGapAttribute, KestrumEngineAssembly, "KestrumEngine", "InspectorGapAttribute", kClassPublic,
    CORVANE_FIELD(height, kFieldPublic),
    CORVANE_METHOD_NAMED(".ctor", static_cast<void (InspectorGapAttribute::*)()>(&InspectorGapAttribute::Construct)),
    CORVANE_METHOD_NAMED(".ctor",
                         static_cast<void (InspectorGapAttribute::*)(float)>(&InspectorGapAttribute::Construct)))
CORVANE_DEFINE_CLASS(InspectorHintAttribute, KestrumEngineAssembly, "KestrumEngine", "InspectorHintAttribute",
                     kClassPublic, CORVANE_FIELD(hint, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &InspectorHintAttribute::Construct))
}
