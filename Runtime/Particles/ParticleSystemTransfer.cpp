// The stored form of a particle system: its main settings, then one node per module, each node
// made consistent right after it is visited, in every transfer kind.

#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

namespace
{
// Whether the transfer reads stored data older than the given version of the current node.
template<class TransferFunction>
bool StoredAtMost(TransferFunction& transfer, int32_t version)
{
    // Only a converting reader has a stored version to ask about. For the other transfer kinds the
    // call is discarded at compile time and the answer is a constant false, so they take the
    // current layout in each version branch below.
    if constexpr (TransferFunction::kIsConvertingReader)
        return transfer.IsStoredVersionAtMost(version);
    else
        return false;
}
}

template<class TransferFunction>
void ParticleSystemModule::Transfer(TransferFunction& transfer)
{
    // The derived modules call this ahead of their own fields, so the flag leads each node, and
    // the padding after it lets the next field start aligned.
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
}

template<class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    // The module always applies; it is stored as enabled whatever the flag held.
    enabled = true;
    ParticleSystemModule::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotationX, "startRotationX");
    transfer.Transfer(startRotationY, "startRotationY");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(randomizeRotationDirection, "randomizeRotationDirection");
    transfer.Transfer(gravityModifier, "gravityModifier");
    // Version 1 data still carries this share in the initial module. It is only parked here:
    // ParticleSystem::Transfer moves it to the inherit velocity module once all nodes are visited.
    // Current data has no such field.
    if (StoredAtMost(transfer, 1))
        transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
    transfer.Transfer(rotation3D, "rotation3D");
    transfer.Align();
}

template<class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    // A remapper is only concerned with references to other objects, so it gets these three and
    // leaves before the flag, the version and the plain values. A reference added to the full list
    // below has to be added here too.
    if constexpr (TransferFunction::kIsRemapper)
    {
        transfer.Transfer(mesh, "m_Mesh");
        transfer.Transfer(meshRenderer, "m_MeshRenderer");
        transfer.Transfer(skinnedMeshRenderer, "m_SkinnedMeshRenderer");
        return;
    }
    ParticleSystemModule::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(type, "type");
    transfer.Transfer(radius, "radius");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    transfer.Transfer(arc, "arc");
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(mesh, "m_Mesh");
    transfer.Transfer(meshRenderer, "m_MeshRenderer");
    transfer.Transfer(skinnedMeshRenderer, "m_SkinnedMeshRenderer");
    transfer.Transfer(meshMaterialIndex, "m_MeshMaterialIndex");
    transfer.Transfer(meshNormalOffset, "m_MeshNormalOffset");
    transfer.Transfer(useMeshMaterialIndex, "m_UseMeshMaterialIndex");
    transfer.Transfer(useMeshColors, "m_UseMeshColors");
    transfer.Transfer(randomDirection, "randomDirection");
    transfer.Align();
    // A version 1 cone gets random directions whatever flag was just read, while other shapes keep
    // the stored flag. The test needs the stored type, so it has to stay behind the visit of that
    // field.
    if (StoredAtMost(transfer, 1) && type == kCone)
        randomDirection = true;
}

template<class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    // The bursts are stored by kind and not burst by burst: four minima, then four maxima, then
    // four times. The three loops below follow that order, and merging them would change the
    // stored layout.
    static constexpr const char* kMinimumNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static constexpr const char* kMaximumNames[kMaxBursts] = {"cntmax0", "cntmax1", "cntmax2", "cntmax3"};
    static constexpr const char* kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
    ParticleSystemModule::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(type, "m_Type");
    transfer.Transfer(rate, "rate");
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(bursts[i].minParticles, kMinimumNames[i]);
    // Version 1 data has one count per burst, which serves as both ends of the range: a stored
    // "cnt0" of 30 gives a burst of 30 to 30. No maximum is visited then, because the data holds
    // none.
    const bool minimaOnly = StoredAtMost(transfer, 1);
    for (int i = 0; i < kMaxBursts; ++i)
    {
        if (minimaOnly)
            bursts[i].maxParticles = bursts[i].minParticles;
        else
            transfer.Transfer(bursts[i].maxParticles, kMaximumNames[i]);
    }
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(bursts[i].time, kTimeNames[i]);
    // The count is stored in one byte, so it is clamped before the cast: 300 is written as 255 and
    // -1 as 0, where a bare cast would give 44 and 255. This does not limit it to kMaxBursts;
    // EstimateMaxParticles clamps to that itself before indexing the bursts.
    uint8_t storedCount = static_cast<uint8_t>(std::clamp(burstCount, 0, 255));
    transfer.Transfer(storedCount, "m_BurstCount");
    // Only a read copies the byte back, so writing a system leaves its live count as it was, even
    // if the stored one was clamped.
    if constexpr (TransferFunction::kIsReading)
        burstCount = storedCount;
    transfer.Align();
}

template<class TransferFunction>
void UVModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(frameOverTime, "frameOverTime");
    transfer.Transfer(tilesX, "tilesX");
    transfer.Transfer(tilesY, "tilesY");
    transfer.Transfer(animationType, "animationType");
    transfer.Transfer(rowIndex, "rowIndex");
    transfer.Transfer(cycles, "cycles");
    transfer.Transfer(randomRow, "randomRow");
    transfer.Align();
}

template<class TransferFunction>
void InheritVelocityModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(mode, "m_Mode");
    transfer.Transfer(curve, "m_Curve");
}

template<class TransferFunction>
void CollisionModule::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    // The planes are the references in this node, so a remapper visits them and skips the rest,
    // including the version branch, which deals with curves and numbers only.
    if constexpr (TransferFunction::kIsRemapper)
    {
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(planes[i], kPlaneNames[i]);
        return;
    }
    ParticleSystemModule::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(type, "type");
    transfer.Transfer(collisionMode, "collisionMode");
    for (int i = 0; i < kMaxPlanes; ++i)
        transfer.Transfer(planes[i], kPlaneNames[i]);
    if (StoredAtMost(transfer, 1))
    {
        // Older data kept these as plain numbers: each one stored becomes its curve's scalar.
        const auto readScalar = [&transfer](MinMaxCurve& curve, const char* name) {
            // Starting from the curve's present scalar gives the local a defined value before the
            // transfer sees it.
            float value = curve.GetScalar();
            transfer.Transfer(value, name);
            curve.SetScalar(value);
            // SetScalar is followed by this rebuild wherever a scalar is replaced here, so that
            // the curve's prepared form matches its new value.
            curve.BuildSplitCubics();
        };
        readScalar(dampen, "dampen");
        readScalar(bounce, "bounce");
        readScalar(energyLossOnCollision, "energyLossOnCollision");
    }
    else
    {
        // The curves have names of their own with an "m_" prefix, so a plain number stored under
        // the old name is not taken for a curve.
        transfer.Transfer(dampen, "m_Dampen");
        transfer.Transfer(bounce, "m_Bounce");
        transfer.Transfer(energyLossOnCollision, "m_EnergyLossOnCollision");
    }
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    transfer.Transfer(radiusScale, "radiusScale");
    transfer.Transfer(collidesWith, "collidesWith");
    transfer.Transfer(maxCollisionShapes, "maxCollisionShapes");
    transfer.Transfer(quality, "quality");
    transfer.Transfer(voxelSize, "voxelSize");
    transfer.Transfer(collisionMessages, "collisionMessages");
    transfer.Transfer(collidesWithDynamic, "collidesWithDynamic");
    transfer.Transfer(interiorCollisions, "interiorCollisions");
    transfer.Align();
}

template<class TransferFunction>
void ColorModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(gradient, "gradient");
}

template<class TransferFunction>
void ColorBySpeedModule::Transfer(TransferFunction& transfer)
{
    // The base is called directly and not through the transfer, so its flag and gradient and the
    // range below share one node. The size and rotation variants by speed are built the same way.
    ColorModule::Transfer(transfer);
    transfer.Transfer(range, "range", kMetaFlowStyle);
}

template<class TransferFunction>
void SizeModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(curve, "curve");
}

template<class TransferFunction>
void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    SizeModule::Transfer(transfer);
    transfer.Transfer(range, "range", kMetaFlowStyle);
}

template<class TransferFunction>
void RotationModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(curve, "curve");
    // One switch for the whole module, stored behind the three curves; the padding after it closes
    // the node on an aligned position.
    transfer.Transfer(separateAxes, "separateAxes");
    transfer.Align();
}

template<class TransferFunction>
void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    RotationModule::Transfer(transfer);
    transfer.Transfer(range, "range", kMetaFlowStyle);
}

template<class TransferFunction>
void VelocityModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
}

template<class TransferFunction>
void ForceModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
}

template<class TransferFunction>
void ExternalForcesModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(multiplier, "multiplier");
}

template<class TransferFunction>
void ClampVelocityModule::Transfer(TransferFunction& transfer)
{
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(magnitude, "magnitude");
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    // The padding belongs between the two flags and dampen, not at the node's end as in the other
    // modules. Moving it would shift where dampen is stored.
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
}

template<class TransferFunction>
void SubModule::Transfer(TransferFunction& transfer)
{
    // The index of a slot decides its stored name: 0 and 1 are for birth, 2 and 3 for collision, 4
    // and 5 for death. Reordering the slots would attach stored sub-emitters to a different event.
    static constexpr const char* kSlotNames[kSlotCount] = {"subEmitterBirth",     "subEmitterBirth1",
                                                           "subEmitterCollision", "subEmitterCollision1",
                                                           "subEmitterDeath",     "subEmitterDeath1"};
    // A remapper skips just the enabled flag. The slots are references, so the loop below serves
    // every transfer kind.
    if constexpr (!TransferFunction::kIsRemapper)
        ParticleSystemModule::Transfer(transfer);
    for (int i = 0; i < kSlotCount; ++i)
        transfer.Transfer(slots[i], kSlotNames[i]);
}

template<class TransferFunction>
void ParticleSystemReadOnlyState::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(lengthInSec, "lengthInSec");
    // These settings have no node of their own: ParticleSystem::Transfer calls this method
    // directly, so the version tested is the one of the particle system's node, which has to be
    // set before the call.
    if (StoredAtMost(transfer, 1))
    {
        // Older data stored the delay as a plain number: it becomes the curve's scalar.
        float delay = startDelay.GetScalar();
        // Number and curve share the name "startDelay", so the version alone tells which of them
        // the data holds. A negative number is accepted here and raised by the consistency check
        // that follows the visit: -2 ends up as 0.
        transfer.Transfer(delay, "startDelay");
        startDelay.SetScalar(delay);
        startDelay.BuildSplitCubics();
    }
    else
        transfer.Transfer(startDelay, "startDelay");
    transfer.Transfer(speed, "speed");
    transfer.Transfer(randomSeed, "randomSeed");
    // The fields are bytes but are stored as bools, so they pass through locals, and any nonzero
    // byte is stored as true. Four one-byte flags fill four bytes, which is why no padding follows
    // them.
    bool flags[4] = {looping != 0, prewarm != 0, playOnAwake != 0, moveWithTransform != 0};
    transfer.Transfer(flags[0], "looping");
    transfer.Transfer(flags[1], "prewarm");
    transfer.Transfer(flags[2], "playOnAwake");
    transfer.Transfer(flags[3], "moveWithTransform");
    if constexpr (TransferFunction::kIsReading)
    {
        looping = flags[0];
        prewarm = flags[1];
        playOnAwake = flags[2];
        moveWithTransform = flags[3];
    }
    // Fresh settings start with mode 1, so loading version 1 data into them changes the mode to 2,
    // and ParticleSystem::Transfer then marks the change in the playback state.
    if (StoredAtMost(transfer, 1))
        scalingMode = 2;
    else
        transfer.Transfer(scalingMode, "scalingMode");
}

// Visits a module's node and, where the module has one, its consistency step.
template<class TransferFunction, class Module>
void TransferParticleModule(TransferFunction& transfer, Module& module)
{
    // A remapper enters only the modules that declare they might hold references; for the others
    // the visit is compiled out, but the consistency step below still runs.
    if constexpr (!TransferFunction::kIsRemapper || Module::kMightContainReferences)
        transfer.Transfer(module, Module::GetTypeString());
    // Modules without such a method compile to nothing here. Because the step comes after the
    // visit, it also covers values a module converted from older data within its own node.
    if constexpr (requires { module.CheckConsistency(); })
        module.CheckConsistency();
}

template<class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    // The version has to be set before the main settings are visited, since they test it for the
    // delay and the scaling mode.
    transfer.SetVersion(2);
    // The answer is kept for the conversion at the end, because the module nodes visited in
    // between carry versions of their own.
    const bool olderData = StoredAtMost(transfer, 1);
    // Remembered before the settings are visited, as a read overwrites the mode in place.
    const int32_t scalingModeBefore = m_ReadOnly->scalingMode;
    // The main settings hold no references, so a remapper has nothing to visit in them.
    if constexpr (!TransferFunction::kIsRemapper)
        m_ReadOnly->Transfer(transfer);
    m_ReadOnly->CheckConsistency();
    // The sequence of these calls is the order of the nodes in the stored form, so it must not be
    // rearranged to match the order in which the modules are declared or simulated.
    TransferParticleModule(transfer, *m_Render.initial);
    TransferParticleModule(transfer, m_Shape);
    TransferParticleModule(transfer, m_Emission);
    TransferParticleModule(transfer, *m_Render.size);
    TransferParticleModule(transfer, *m_Render.rotation);
    TransferParticleModule(transfer, *m_Render.color);
    TransferParticleModule(transfer, *m_Render.uv);
    TransferParticleModule(transfer, *m_Velocity);
    TransferParticleModule(transfer, *m_InheritVelocity);
    TransferParticleModule(transfer, *m_Force);
    TransferParticleModule(transfer, *m_ExternalForces);
    TransferParticleModule(transfer, *m_ClampVelocity);
    TransferParticleModule(transfer, *m_Render.sizeBySpeed);
    TransferParticleModule(transfer, *m_Render.rotationBySpeed);
    TransferParticleModule(transfer, *m_Render.colorBySpeed);
    TransferParticleModule(transfer, *m_Collision);
    TransferParticleModule(transfer, *m_Sub);
    if constexpr (TransferFunction::kIsReading)
    {
        // Older data kept the inherited share in the initial module.
        if (olderData && m_Render.initial->inheritVelocity > 0.0f)
        {
            // This waits until all modules are visited, or the visit of the inherit velocity
            // module could overwrite it. A stored share of 0.3 switches that module on with a
            // constant curve of 0.3; a share of 0 leaves the module as it was read.
            m_InheritVelocity->SetEnabled(true);
            m_InheritVelocity->curve.SetState(kMinMaxScalar);
            m_InheritVelocity->curve.SetScalar(m_Render.initial->inheritVelocity);
            m_InheritVelocity->curve.BuildSplitCubics();
        }
        // Every read counts as a change from outside, even one that brings back the same values,
        // since nothing is compared. The scaling mode below is compared, so reading the same mode
        // again raises no flag.
        m_State->externallyModified = 1;
        if (m_ReadOnly->scalingMode != scalingModeBefore)
            m_State->scalingModeChanged = 1;
    }
}

// The transfer templates have their bodies in this source file, so the class's transfer functions
// are generated here, below the last of them.
IMPLEMENT_OBJECT_TRANSFER(ParticleSystem)
