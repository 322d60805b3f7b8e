/*
 * Forwards the gravity and kinematic switches of a 3D rigid body to the engine, keeping no copy of
 * either, and registers both the 3D and the 2D body class.
 */
#include "ScriptAPI/Physics/Rigidbody.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void Rigidbody::set_useGravity(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.Rigidbody::set_useGravity(System.Boolean)", void(Rigidbody*, bool))(this, value);
}

void Rigidbody::set_isKinematic(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.Rigidbody::set_isKinematic(System.Boolean)", void(Rigidbody*, bool))(this, value);
}

// Rigidbody2D lists no methods of its own; its entry gives the runtime the type.
CORVANE_DEFINE_CLASS(Rigidbody, KestrumEngineAssembly, "KestrumEngine", "Rigidbody",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(set_useGravity),
                     CORVANE_METHOD(set_isKinematic))
CORVANE_DEFINE_CLASS(Rigidbody2D, KestrumEngineAssembly, "KestrumEngine", "Rigidbody2D",
                     corvane::kClassPublic | corvane::kClassSealed)
}
