/*
 * Connects the script API's 2D colliders to the engine's. Each native converts self with one of
 * two helpers, one for any 2D collider and one for box colliders, then makes a single call on the
 * result. GetCollider2DNatives publishes the table that pairs script names with these functions.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DScriptingConversions.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

// The script API's 2D colliders: offsets and sizes travel by pointer, the attached body as its
// wrapper.
namespace
{
void SetIsTrigger(ScriptingObjectPtr self, bool isTrigger)
{
    ScriptingObjectToCollider2D(self)->SetIsTrigger(isTrigger);
}

// Writes into storage owned by the caller, so result must point to a valid vector.
void GetOffset(ScriptingObjectPtr self, Vector2f* result)
{
    *result = ScriptingObjectToCollider2D(self)->GetOffset();
}

void SetOffset(ScriptingObjectPtr self, const Vector2f* offset)
{
    ScriptingObjectToCollider2D(self)->SetOffset(*offset);
}

ScriptingObjectPtr GetAttachedRigidbody(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(ScriptingObjectToCollider2D(self)->GetAttachedRigidbody(true));
}

void GetBounds(ScriptingObjectPtr self, AABB* result)
{
    *result = ScriptingObjectToCollider2D(self)->GetBounds();
}

// Size exists only on boxes, hence the box conversion here and in SetSize, where the offset
// natives use the general one.
void GetSize(ScriptingObjectPtr self, Vector2f* result)
{
    *result = ScriptingObjectToBoxCollider2D(self)->GetSize();
}

void SetSize(ScriptingObjectPtr self, const Vector2f* size)
{
    ScriptingObjectToBoxCollider2D(self)->SetSize(*size);
}

// Names are written out by hand, so a typing error here still compiles. The INTERNAL_ entries are
// the ones that pass their value by pointer.
const InternalCallEntry kCollider2DNatives[] = {
    {"KestrumEngine.Collider2D::set_isTrigger", reinterpret_cast<const void*>(&SetIsTrigger)},
    {"KestrumEngine.Collider2D::INTERNAL_get_offset", reinterpret_cast<const void*>(&GetOffset)},
    {"KestrumEngine.Collider2D::INTERNAL_set_offset", reinterpret_cast<const void*>(&SetOffset)},
    {"KestrumEngine.Collider2D::get_attachedRigidbody", reinterpret_cast<const void*>(&GetAttachedRigidbody)},
    {"KestrumEngine.Collider2D::INTERNAL_get_bounds", reinterpret_cast<const void*>(&GetBounds)},
    {"KestrumEngine.BoxCollider2D::INTERNAL_get_size", reinterpret_cast<const void*>(&GetSize)},
    {"KestrumEngine.BoxCollider2D::INTERNAL_set_size", reinterpret_cast<const void*>(&SetSize)},
};
}

InternalCallFamily GetCollider2DNatives()
{
    return MakeInternalCallFamily(kCollider2DNatives);
}
