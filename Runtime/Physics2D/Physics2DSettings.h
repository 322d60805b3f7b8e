#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include <cstdint>

// The project-wide settings of the 2D physics (manager slot 16): gravity, the solver's iteration
// counts and tuning values, the default 2D material, the 2D queries' trigger rules, the collision
// callbacks' stop rule and the 2D layer collision matrix. Loaded from the global managers file; it
// pushes gravity into the 2D world and the tuning values into Box2D when it is woken. Its class
// start-up starts the 2D world.
class Physics2DSettings : public GlobalGameManager
{
public:
    typedef GlobalGameManager Super;
    static constexpr int32_t kClassID = 19;
    static constexpr char kClassName[] = "Physics2DSettings";
    static constexpr int32_t kLayerCount = 32;

    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);
    ~Physics2DSettings() override;

    // The class's start-up: the world reset after scene unloads, then the 2D world. Its clean-up
    // removes the world again.
    static void InitializeClass();
    static void CleanupClass();

    // Gravity into the world, then the tuning values into Box2D, whatever the mode.
    void AwakeFromLoad(int32_t mode) override;
    // Loaded values into their ranges; a value that is not finite takes its default (one warning).
    void CheckConsistency() override;
    // Every field to its default and the tuning values into Box2D.
    void Reset() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // True when the two layers do not collide: bit layer2 of matrix entry layer1 is clear (only
    // that entry is read; an entry the data did not store counts as all layers colliding). A layer
    // outside 0 to 31 is logged and answers false.
    bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const;
    // The world's gravity := m_Gravity; any gravity but (0, 0) wakes every dynamic body whose
    // gravity scale is not 0.
    void ApplyToWorld() const;
    // Writes the Box2D tuning values (degrees become radians).
    void ApplyTunables() const;

    const Vector2f& GetGravity() const { return m_Gravity; }
    int32_t GetVelocityIterations() const { return m_VelocityIterations; }
    int32_t GetPositionIterations() const { return m_PositionIterations; }
    const PPtr<PhysicsMaterial2D>& GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(int32_t materialInstanceID) { m_DefaultMaterial.SetInstanceID(materialInstanceID); }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    bool GetQueriesStartInColliders() const { return m_QueriesStartInColliders; }
    bool GetChangeStopsCallbacks() const { return m_ChangeStopsCallbacks; }
    float GetMinPenetrationForPenalty() const { return m_MinPenetrationForPenalty; }
    // Read where they are used, at the next query or report.
    void SetQueriesHitTriggers(bool hits) { m_QueriesHitTriggers = hits; }
    void SetQueriesStartInColliders(bool starts) { m_QueriesStartInColliders = starts; }
    void SetChangeStopsCallbacks(bool stops) { m_ChangeStopsCallbacks = stops; }
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

private:
    void ReplaceNonFiniteValues();

    dynamic_array<uint32_t> m_LayerCollisionMatrix;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    Vector2f m_Gravity;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    // Degrees.
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    // Degrees per step.
    float m_MaxRotationSpeed;
    float m_MinPenetrationForPenalty;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    // Degrees.
    float m_AngularSleepTolerance;
    bool m_QueriesHitTriggers;
    bool m_QueriesStartInColliders;
    bool m_ChangeStopsCallbacks;
};

// The manager of slot 16, which must exist.
Physics2DSettings& GetPhysics2DSettings();
// The manager of slot 16, or null while the slot is empty.
Physics2DSettings* GetPhysics2DSettingsIfAny();
