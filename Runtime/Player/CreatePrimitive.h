#pragma once

#include <cstdint>

namespace Kestrum
{
class GameObject;
}

// The primitive shapes of CreatePrimitive.
enum class PrimitiveKind : int32_t
{
    kSphere = 0,
    kCapsule = 1,
    kCylinder = 2,
    kCube = 3,
    kPlane = 4,
    kQuad = 5,
};

// A new active game object of the shape: named after it, with a MeshFilter holding the built-in
// mesh (none when the resource is missing), a fitted collider and a MeshRenderer drawing with the
// default material. Null for a kind outside 0 to 5.
Kestrum::GameObject* CreatePrimitive(int32_t kind);
