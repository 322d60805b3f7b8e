/*
 * Holds the 2D physics settings from load to use. Loaded values are first made finite and clamped
 * by CheckConsistency; AwakeFromLoad then pushes the gravity into the world and the tuning values
 * into the Box2D tunables, which are shared by the whole process. Iteration counts, query flags
 * and the layer matrix are not pushed anywhere and are read from this object through its getters.
 * The class's start-up and clean-up also create and destroy the 2D world and hook its reset to the
 * destruction of scene objects.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Physics2D/Box2DTunables.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Pi / 180, so 8 degrees become about 0.1396 radians.
constexpr float kDegreesToRadians = 0.017453292f;
// The lower bound is above zero, so no clamped tuning value can be zero or negative.
constexpr float kTunableMinimum = 1e-4f;
constexpr float kTunableMaximum = 1e6f;
// One set bit for each of the 32 layers.
constexpr uint32_t kAllLayersCollide = 0xFFFFFFFFu;

// The defaults of the tuning values, in field order.
constexpr float kDefaultVelocityThreshold = 1.0f;
constexpr float kDefaultMaxLinearCorrection = 0.2f;
constexpr float kDefaultMaxAngularCorrection = 8.0f;
constexpr float kDefaultMaxTranslationSpeed = 100.0f;
constexpr float kDefaultMaxRotationSpeed = 360.0f;
constexpr float kDefaultMinPenetrationForPenalty = 0.01f;
constexpr float kDefaultBaumgarteScale = 0.2f;
constexpr float kDefaultBaumgarteTimeOfImpactScale = 0.75f;
constexpr float kDefaultTimeToSleep = 0.5f;
constexpr float kDefaultLinearSleepTolerance = 0.01f;
constexpr float kDefaultAngularSleepTolerance = 2.0f;

float Clamp(float value, float minimum, float maximum)
{
    // Minimum first, then maximum, as loaded data has always been clamped.
    return std::min(std::max(value, minimum), maximum);
}

// Replaces a value that is not finite by its default and names the field in the list.
void ReplaceIfNotFinite(float& value, float fallback, const char* name, CoreString& replaced)
{
    if (std::isfinite(value))
        return;
    value = fallback;
    // The separator goes in only between names, which gives a list such as "m_Gravity,
    // m_TimeToSleep".
    if (!replaced.empty())
        replaced += ", ";
    replaced += name;
}
}

// The matrix gets only its memory label here and no entries. Until Reset or a load fills it,
// GetIgnoreLayerCollision answers as if all layers collide. The tuning values are not sent to
// Box2D from here either; Reset and AwakeFromLoad do that.
Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_LayerCollisionMatrix(label),
      m_Gravity(kDefaultGravity2D),
      m_VelocityIterations(8),
      m_PositionIterations(3),
      m_VelocityThreshold(kDefaultVelocityThreshold),
      m_MaxLinearCorrection(kDefaultMaxLinearCorrection),
      m_MaxAngularCorrection(kDefaultMaxAngularCorrection),
      m_MaxTranslationSpeed(kDefaultMaxTranslationSpeed),
      m_MaxRotationSpeed(kDefaultMaxRotationSpeed),
      m_MinPenetrationForPenalty(kDefaultMinPenetrationForPenalty),
      m_BaumgarteScale(kDefaultBaumgarteScale),
      m_BaumgarteTimeOfImpactScale(kDefaultBaumgarteTimeOfImpactScale),
      m_TimeToSleep(kDefaultTimeToSleep),
      m_LinearSleepTolerance(kDefaultLinearSleepTolerance),
      m_AngularSleepTolerance(kDefaultAngularSleepTolerance),
      m_QueriesHitTriggers(true),
      m_QueriesStartInColliders(true),
      m_ChangeStopsCallbacks(false)
{
}

Physics2DSettings::~Physics2DSettings() = default;

void Physics2DSettings::InitializeClass()
{
    // Registered once however often the class starts.
    CallbackArray<>& afterUnload = GetEngineCallbackRegistry().sceneObjectsDestroyed;
    afterUnload.Unregister(&ResetPhysics2DWorldIfEmpty);
    afterUnload.Register(&ResetPhysics2DWorldIfEmpty);
    // The callback may be registered before the world exists, because ResetPhysics2DWorldIfEmpty
    // returns at once when it finds none.
    InitializePhysics2D();
}

void Physics2DSettings::CleanupClass()
{
    CleanupPhysics2D();
    GetEngineCallbackRegistry().sceneObjectsDestroyed.Unregister(&ResetPhysics2DWorldIfEmpty);
}

int32_t Physics2DSettings::GetDynamicClassID() const
{
    return kClassID;
}

// These assignments repeat the constructor's values, so a changed default that is written as a
// literal, such as the iteration counts, has to be changed in both places.
void Physics2DSettings::Reset()
{
    Super::Reset();
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_Gravity = kDefaultGravity2D;
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = kDefaultVelocityThreshold;
    m_MaxLinearCorrection = kDefaultMaxLinearCorrection;
    m_MaxAngularCorrection = kDefaultMaxAngularCorrection;
    m_MaxTranslationSpeed = kDefaultMaxTranslationSpeed;
    m_MaxRotationSpeed = kDefaultMaxRotationSpeed;
    m_MinPenetrationForPenalty = kDefaultMinPenetrationForPenalty;
    m_BaumgarteScale = kDefaultBaumgarteScale;
    m_BaumgarteTimeOfImpactScale = kDefaultBaumgarteTimeOfImpactScale;
    m_TimeToSleep = kDefaultTimeToSleep;
    m_LinearSleepTolerance = kDefaultLinearSleepTolerance;
    m_AngularSleepTolerance = kDefaultAngularSleepTolerance;
    m_QueriesHitTriggers = true;
    m_QueriesStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    // This copies from the fields, so it has to follow their assignments. The gravity is not
    // pushed into the world here; that takes a call of ApplyToWorld.
    ApplyTunables();
    // The resize leaves the entries without values, and the memset then sets every bit. Each of
    // the 32 entries becomes 0xFFFFFFFF, so every pair of layers collides.
    m_LayerCollisionMatrix.resize_uninitialized(kLayerCount);
    memset(m_LayerCollisionMatrix.data(), 0xFF, kLayerCount * sizeof(uint32_t));
}

void Physics2DSettings::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // Does nothing while there is no world. The tuning values do not belong to the world, so the
    // next call applies them even then.
    ApplyToWorld();
    ApplyTunables();
}

void Physics2DSettings::ReplaceNonFiniteValues()
{
    // A value that is not finite would make every body's pose non-finite in the first step.
    CoreString replaced;
    // Gravity is replaced as a whole: (NaN, -5) becomes (0, -9.81) and not (0, -5).
    if (!std::isfinite(m_Gravity.x) || !std::isfinite(m_Gravity.y))
    {
        m_Gravity = kDefaultGravity2D;
        replaced = "m_Gravity";
    }
    ReplaceIfNotFinite(m_VelocityThreshold, kDefaultVelocityThreshold, "m_VelocityThreshold", replaced);
    ReplaceIfNotFinite(m_MaxLinearCorrection, kDefaultMaxLinearCorrection, "m_MaxLinearCorrection", replaced);
    ReplaceIfNotFinite(m_MaxAngularCorrection, kDefaultMaxAngularCorrection, "m_MaxAngularCorrection", replaced);
    ReplaceIfNotFinite(m_MaxTranslationSpeed, kDefaultMaxTranslationSpeed, "m_MaxTranslationSpeed", replaced);
    ReplaceIfNotFinite(m_MaxRotationSpeed, kDefaultMaxRotationSpeed, "m_MaxRotationSpeed", replaced);
    ReplaceIfNotFinite(m_MinPenetrationForPenalty, kDefaultMinPenetrationForPenalty, "m_MinPenetrationForPenalty",
                       replaced);
    ReplaceIfNotFinite(m_BaumgarteScale, kDefaultBaumgarteScale, "m_BaumgarteScale", replaced);
    ReplaceIfNotFinite(m_BaumgarteTimeOfImpactScale, kDefaultBaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale",
                       replaced);
    ReplaceIfNotFinite(m_TimeToSleep, kDefaultTimeToSleep, "m_TimeToSleep", replaced);
    ReplaceIfNotFinite(m_LinearSleepTolerance, kDefaultLinearSleepTolerance, "m_LinearSleepTolerance", replaced);
    ReplaceIfNotFinite(m_AngularSleepTolerance, kDefaultAngularSleepTolerance, "m_AngularSleepTolerance", replaced);
    // The names are gathered first so that a file with several bad values gives a single warning,
    // tied to this object by its instance ID.
    if (!replaced.empty())
        WarningStringF(GetInstanceID(),
                       "Physics2DSettings: values that are not finite were replaced by their defaults: %s",
                       replaced.c_str());
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Must run before the clamps. NaN fails every comparison, so Clamp would hand it back
    // unchanged, and positive infinity would end up as the upper bound instead of the default.
    ReplaceNonFiniteValues();
    // The iteration counts have only a lower bound: a loaded 0 or -3 becomes 1, while a large
    // count stays as it is.
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    m_VelocityThreshold = Clamp(m_VelocityThreshold, kTunableMinimum, kTunableMaximum);
    m_MaxLinearCorrection = Clamp(m_MaxLinearCorrection, kTunableMinimum, kTunableMaximum);
    m_MaxAngularCorrection = Clamp(m_MaxAngularCorrection, kTunableMinimum, kTunableMaximum);
    m_MaxTranslationSpeed = Clamp(m_MaxTranslationSpeed, kTunableMinimum, kTunableMaximum);
    m_MaxRotationSpeed = Clamp(m_MaxRotationSpeed, kTunableMinimum, kTunableMaximum);
    // The upper bound is 1 here, unlike the other tuning values. The result becomes the polygon
    // radius in ApplyTunables, so a loaded 5 ends up as a radius of 1.
    m_MinPenetrationForPenalty = Clamp(m_MinPenetrationForPenalty, kTunableMinimum, 1.0f);
    m_BaumgarteScale = Clamp(m_BaumgarteScale, kTunableMinimum, kTunableMaximum);
    m_BaumgarteTimeOfImpactScale = Clamp(m_BaumgarteTimeOfImpactScale, kTunableMinimum, kTunableMaximum);
    m_TimeToSleep = Clamp(m_TimeToSleep, kTunableMinimum, kTunableMaximum);
    m_LinearSleepTolerance = Clamp(m_LinearSleepTolerance, kTunableMinimum, kTunableMaximum);
    m_AngularSleepTolerance = Clamp(m_AngularSleepTolerance, kTunableMinimum, kTunableMaximum);
}

bool Physics2DSettings::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const
{
    // The range check also keeps the shift by layer2 below 32 and the index from turning negative.
    if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount)
    {
        ErrorStringF("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1);
        // False means "not ignored", so a wrong layer number is answered as a colliding pair.
        return false;
    }
    // Data may store fewer entries than layers: the missing ones let every layer collide.
    const uint32_t entry = static_cast<size_t>(layer1) < m_LayerCollisionMatrix.size()
                               ? m_LayerCollisionMatrix[static_cast<size_t>(layer1)]
                               : kAllLayersCollide;
    // With entry 0xFFFFFFDF and layer2 5 the mask is 0x20, the bit is clear and the answer is
    // true. With layer2 4 the bit is set and the answer is false.
    return (entry & (1u << layer2)) == 0;
}

void Physics2DSettings::ApplyToWorld() const
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
    // With zero gravity there is no new pull for a resting body to react to, so sleeping bodies
    // are left asleep.
    if (m_Gravity.x == 0.0f && m_Gravity.y == 0.0f)
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // Box2D skips sleeping bodies when it integrates, so a body at rest would ignore the new
        // gravity until something else woke it. Static and kinematic bodies do not react to
        // gravity and are left alone.
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
    }
}

void Physics2DSettings::ApplyTunables() const
{
    Box2DTunables& tunables = GetBox2DTunables();
    tunables.polygonRadius = m_MinPenetrationForPenalty;
    tunables.velocityThreshold = m_VelocityThreshold;
    tunables.maxLinearCorrection = m_MaxLinearCorrection;
    tunables.maxAngularCorrection = m_MaxAngularCorrection * kDegreesToRadians;
    tunables.maxTranslation = m_MaxTranslationSpeed;
    // The square is stored beside the value and has to change with it: a speed of 100 gives 10000.
    tunables.maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    tunables.maxRotation = m_MaxRotationSpeed * kDegreesToRadians;
    // Squared after the conversion to radians: 360 degrees become about 6.283, and the square is
    // about 39.48.
    tunables.maxRotationSquared = tunables.maxRotation * tunables.maxRotation;
    tunables.baumgarte = m_BaumgarteScale;
    tunables.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    tunables.timeToSleep = m_TimeToSleep;
    tunables.linearSleepTolerance = m_LinearSleepTolerance;
    tunables.angularSleepTolerance = m_AngularSleepTolerance * kDegreesToRadians;
}

template<class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    // Version 2 is the layout with the current names of the query flags. The strings below are the
    // names under which the fields are stored, so renaming a member must not change them unless
    // older data is handled as the query flags are.
    transfer.SetVersion(2);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    // The first layout named the two query flags after ray casts.
    bool storedUnderRaycastNames = false;
    // Only a converting reader is asked for the stored version. For the other transfer types this
    // line is discarded at compile time, the flag stays false and the current names are used.
    if constexpr (TransferFunction::kIsConvertingReader)
        storedUnderRaycastNames = transfer.IsStoredVersion(1);
    transfer.Transfer(m_QueriesHitTriggers, storedUnderRaycastNames ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
    transfer.Transfer(m_QueriesStartInColliders,
                      storedUnderRaycastNames ? "m_RaycastsStartInColliders" : "m_QueriesStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    // The flags above are smaller than a matrix entry, so the stream is aligned again before the
    // 32-bit entries follow.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMetaHideInEditor);
}

IMPLEMENT_OBJECT_TRANSFER(Physics2DSettings)

Physics2DSettings& GetPhysics2DSettings()
{
    // The cast is unchecked: the slot must hold a Physics2DSettings object.
    return static_cast<Physics2DSettings&>(GetManagerInSlot(kPhysics2DSettingsSlot));
}

Physics2DSettings* GetPhysics2DSettingsIfAny()
{
    Object* manager = GetManagerInSlotIfAny(kPhysics2DSettingsSlot);
    // The class ID is compared before the downcast, so a manager of another class in the slot is
    // treated like an empty slot.
    if (manager == nullptr || manager->GetDynamicClassID() != Physics2DSettings::kClassID)
        return nullptr;
    return static_cast<Physics2DSettings*>(manager);
}
