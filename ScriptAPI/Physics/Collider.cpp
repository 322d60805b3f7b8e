#include "ScriptAPI/Physics/Collider.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
Vector3 BoxCollider::get_center()
{
    Vector3 center{};
    KS_INTERNAL_CALL("KestrumEngine.BoxCollider::INTERNAL_get_center(KestrumEngine.Vector3&)",
                     void(BoxCollider*, Vector3*))
    (this, &center);
    return center;
}

void SphereCollider::set_center(Vector3 value)
{
    KS_INTERNAL_CALL("KestrumEngine.SphereCollider::INTERNAL_set_center(KestrumEngine.Vector3&)",
                     void(SphereCollider*, Vector3*))
    (this, &value);
}

CORVANE_DEFINE_CLASS(Collider, KestrumEngineAssembly, "KestrumEngine", "Collider", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(BoxCollider, KestrumEngineAssembly, "KestrumEngine", "BoxCollider",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_center))
CORVANE_DEFINE_CLASS(SphereCollider, KestrumEngineAssembly, "KestrumEngine", "SphereCollider",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(set_center))
}
