#pragma once

#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
// The twin of a 3D rigid body.
class Rigidbody : public Component
{
    CORVANE_CLASS(Rigidbody, Component)
    void set_useGravity(bool value);
    void set_isKinematic(bool value);
};

// The twin of a 2D rigid body.
class Rigidbody2D : public Component
{
    CORVANE_CLASS(Rigidbody2D, Component)
};
}
