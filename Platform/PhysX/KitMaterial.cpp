/*
 * Guards a surface's friction and restitution: each setter checks its argument, and a refused
 * value is reported and leaves the old one in place. CombineMaterialValues turns the values of two
 * materials into one, choosing the formula from their two combine modes.
 */
#include "Platform/PhysX/KitMaterial.h"

#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitMath.h"
#include "Platform/PhysX/KitPhysics.h"

#include <algorithm>

namespace kit3d
{
namespace
{
bool IsValidFriction(float value)
{
    return IsFinite(value) && value >= 0.0f;
}
}

// Stores the three values unchecked; the range tests are in the setters alone, so callers must
// pass valid numbers here.
Material::Material(float staticFriction, float dynamicFriction, float restitution)
    : m_StaticFriction(staticFriction),
      m_DynamicFriction(dynamicFriction),
      m_Restitution(restitution)
{
}

void Material::setDynamicFriction(float value)
{
    if (!IsValidFriction(value))
    {
        KIT_REPORT(eINVALID_PARAMETER, "Material::setDynamicFriction: invalid float");
        return;
    }
    m_DynamicFriction = value;
}

void Material::setStaticFriction(float value)
{
    if (!IsValidFriction(value))
    {
        KIT_REPORT(eINVALID_PARAMETER, "Material::setStaticFriction: invalid float");
        return;
    }
    m_StaticFriction = value;
}

void Material::setRestitution(float value)
{
    if (!IsFinite(value) || value < 0.0f || value > 1.0f)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Material::setRestitution: restitution must lie in 0..1");
        return;
    }
    m_Restitution = value;
}

void Material::setFrictionCombineMode(CombineMode mode)
{
    // The unsigned cast turns a negative mode into a huge number, so one comparison rejects both
    // ends: -1 becomes 4294967295, above eMAX.
    if (static_cast<uint32_t>(mode) > static_cast<uint32_t>(CombineMode::eMAX))
    {
        KIT_REPORT(eINVALID_PARAMETER, "Material::setFrictionCombineMode: invalid mode %d", static_cast<int>(mode));
        return;
    }
    m_FrictionCombine = mode;
}

void Material::setRestitutionCombineMode(CombineMode mode)
{
    if (static_cast<uint32_t>(mode) > static_cast<uint32_t>(CombineMode::eMAX))
    {
        KIT_REPORT(eINVALID_PARAMETER, "Material::setRestitutionCombineMode: invalid mode %d", static_cast<int>(mode));
        return;
    }
    m_RestitutionCombine = mode;
}

void Material::release()
{
    RecordCall("Material::release");
    // Must come before KitDelete, while the object is still alive; afterwards the pointer dangles.
    if (Physics* physics = getPhysics())
        physics->forgetMaterial(this);
    KitDelete(this);
}

float CombineMaterialValues(float a, float b, CombineMode modeA, CombineMode modeB)
{
    // Relies on the numeric order of the enum. Values 0.2 and 0.6 with eMIN and eMULTIPLY take
    // eMULTIPLY, the larger, and give 0.12.
    switch (std::max(modeA, modeB))
    {
    case CombineMode::eMIN: return std::min(a, b);
    case CombineMode::eMULTIPLY: return a * b;
    case CombineMode::eMAX: return std::max(a, b);
    case CombineMode::eAVERAGE:
    default: return (a + b) * 0.5f;
    }
}
}
