#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
// The twin of a 3D collider.
class Collider : public Component
{
    CORVANE_CLASS(Collider, Component)
};

class BoxCollider : public Collider
{
    CORVANE_CLASS(BoxCollider, Collider)
    // The box's centre in the collider's local space, filled in by the engine.
    Vector3 get_center();
};

class SphereCollider : public Collider
{
    CORVANE_CLASS(SphereCollider, Collider)
    void set_center(Vector3 value);
};
}
