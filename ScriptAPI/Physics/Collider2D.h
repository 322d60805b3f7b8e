#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
class Rigidbody2D;

// The twin of a 2D collider.
class Collider2D : public Behaviour
{
    CORVANE_CLASS(Collider2D, Behaviour)
    void set_isTrigger(bool value);
    Vector2 get_offset();
    void set_offset(Vector2 value);
    // Its own rigid body, else the first found on its game object or up its parents; null without.
    Rigidbody2D* get_attachedRigidbody();
    Bounds get_bounds();
};

class BoxCollider2D : public Collider2D
{
    CORVANE_CLASS(BoxCollider2D, Collider2D)
    Vector2 get_size();
    void set_size(Vector2 value);
};
}
