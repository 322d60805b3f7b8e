/*
 * Resolves layer names through an engine call and registers the mask type with its implicit
 * conversions to and from int.
 */
#include "ScriptAPI/Math/LayerMask.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
int32_t LayerMask::NameToLayer(corvane::String* layerName)
{
    // The signature text and the C++ function type describe the same call and must change
    // together.
    return KS_INTERNAL_CALL("KestrumEngine.LayerMask::NameToLayer(System.String)",
                            int32_t(corvane::String*))(layerName);
}
}

using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldPrivate;
using KestrumEngine::LayerMask;

namespace
{
// The integer is taken as raw bits, not as a layer index: 5 selects layers 0 and 2.
LayerMask MaskFromInt(int32_t value)
{
    return LayerMask(value);
}
int32_t MaskToInt(LayerMask mask)
{
    return mask;
}
}

CORVANE_DEFINE_VALUE_TYPE(KestrumEngine::LayerMask, 4, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                          "LayerMask", kClassPublic | kClassSerializable, CORVANE_FIELD(m_Mask, kFieldPrivate),
                          CORVANE_METHOD(NameToLayer), CORVANE_METHOD_NAMED("op_Implicit", &MaskFromInt),
                          CORVANE_METHOD_NAMED("op_Implicit", &MaskToInt))
