/*
 * Passes the hit test to the engine through an internal call, giving it this layer and the address
 * of the local copy of the point, and returns the answer unchanged.
 */
#include "ScriptAPI/IMGUI/GUILayer.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
Behaviour* GUILayer::HitTest(Vector3 screenPosition)
{
    return KS_INTERNAL_CALL(
        "KestrumEngine.GUILayer::INTERNAL_CALL_HitTest(KestrumEngine.GUILayer,KestrumEngine.Vector3&)",
        Behaviour * (GUILayer*, Vector3*))(this, &screenPosition);
}

CORVANE_DEFINE_CLASS(GUILayer, KestrumEngineAssembly, "KestrumEngine", "GUILayer",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(HitTest))
}
