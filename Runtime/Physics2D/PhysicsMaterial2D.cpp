/*
 * Keeps the friction and bounciness of a 2D material, resets them to their defaults and transfers
 * them after the base object's data.
 */
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/Serialization/Transfer/TransferSlots.h"

PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_Friction(kDefaultFriction),
      m_Bounciness(kDefaultBounciness)
{
}

PhysicsMaterial2D::~PhysicsMaterial2D() = default;

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    m_Friction = kDefaultFriction;
    m_Bounciness = kDefaultBounciness;
}

int32_t PhysicsMaterial2D::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    NamedObject::template Transfer<TransferFunction>(transfer);
    // The stored names lack the m_ prefix of the members; existing data is matched by these
    // strings.
    transfer.Transfer(m_Friction, "friction");
    transfer.Transfer(m_Bounciness, "bounciness");
}

IMPLEMENT_OBJECT_TRANSFER(PhysicsMaterial2D)
