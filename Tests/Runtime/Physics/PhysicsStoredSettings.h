/*
 * Describes the physics settings as stored data, so that a test can write them in either version
 * and let the manager read them. Transfer sends the fields in stored order.
 */
#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <cstdint>

namespace kestrum::test
{
// The settings as a data file holds them, with the field names of either stored version.
struct StoredPhysicsSettings
{
    // Chooses the name of the trigger query field in Transfer. The bounce field does not follow
    // it: a test that wants the old name there must set bounceName as well.
    int32_t version = 2;
    const char* bounceName = "m_BounceThreshold";
    Vector3f gravity = Vector3f(0, -9.81f, 0);
    PPtr<Object> material;
    float bounce = 2.0f;
    float sleep = 0.005f;
    float contactOffset = 0.01f;
    int32_t solverIterations = 6;
    bool queriesHitTriggers = true;
    bool adaptiveForce = false;
    dynamic_array<uint32_t> matrix{MemoryLabel::Physics};

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(gravity, "m_Gravity", kMetaDebugProperty);
        // Held as a plain object reference, but written under the material's type name so that the
        // stored type matches the settings.
        transfer.TransferWithTypeString(material, "m_DefaultMaterial", "PPtr<PhysicMaterial>", kMetaDebugProperty);
        transfer.Transfer(bounce, bounceName, kMetaDebugProperty);
        transfer.Transfer(sleep, "m_SleepThreshold");
        transfer.Transfer(contactOffset, "m_DefaultContactOffset");
        transfer.Transfer(solverIterations, "m_SolverIterationCount");
        transfer.Transfer(queriesHitTriggers, version == 1 ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
        transfer.Transfer(adaptiveForce, "m_EnableAdaptiveForce");
        // The two bools leave the stream at an uneven offset; this pads it before the matrix.
        transfer.Align();
        transfer.Transfer(matrix, "m_LayerCollisionMatrix", kMetaHideInEditor);
    }
};
}
