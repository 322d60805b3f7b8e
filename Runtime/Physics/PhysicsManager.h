#pragma once

#include "Platform/PhysX/KitSimulationEvents.h"
#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Physics/PhysicsContactReports.h"
#include "Runtime/Physics/PhysicsQuery.h"

class Collider;
class Rigidbody;
struct MeshColliderMessage;
struct MessageIdentifier;
struct RigidbodyInterpolationEntry;

// The project's 3D physics settings and the per-step work of the 3D physics layer: it steps the
// kit's main scene once per fixed step, writes simulated poses back into transforms (parents
// first), interpolates bodies between steps and answers the ray queries. It is also the scene's
// event callback.
class PhysicsManager : public GlobalGameManager, public kit3d::SimulationEventCallback
{
public:
    typedef GlobalGameManager Super;
    static constexpr int32_t kClassID = 55;
    static constexpr char kClassName[] = "PhysicsManager";
    static constexpr int kDepthListCount = 64;
    static constexpr int kLayerCount = 32;

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    int32_t GetDynamicClassID() const override { return kClassID; }
    DECLARE_OBJECT_TRANSFER()

    // The kit's event callback, inside the step's fetchResults: trigger and contact pairs are only
    // recorded here and delivered as messages once the step has written poses back. No joint
    // component exists, so a broken constraint names nothing to report; waking and sleeping need
    // no work.
    void onConstraintBreak(kit3d::ConstraintInfo*, uint32_t) override {}
    void onWake(kit3d::Actor**, uint32_t) override {}
    void onSleep(kit3d::Actor**, uint32_t) override {}
    void onContact(const kit3d::ContactPairHeader& header, const kit3d::ContactPair* pairs, uint32_t count) override;
    void onTrigger(kit3d::TriggerPair* pairs, uint32_t count) override;

    // The step's recorded reports as messages: trigger enter and exit, trigger stay, collisions.
    // Script code may not destroy objects immediately meanwhile.
    void ProcessRecordedReports();
    // Last in the step: trigger pairs finished during it are dropped.
    void EraseFinishedTriggerPairs();
    // The game objects of the collider or body now handle trigger stay: their touching pairs get
    // it from the next delivery on.
    void PromoteColliderTriggerPairs(const Collider& collider);
    void PromoteRigidbodyTriggerPairs(const Rigidbody& body);
    // The collider is switched off or the body deactivated: its touching pairs end without an exit.
    void ForgetColliderTriggerPairs(const Collider& collider);
    void ForgetRigidbodyTriggerPairs(const Rigidbody& body);
    void ClearTriggerPairs();
    // A mesh collider's reason for having no shape, logged as an error at the start of the next
    // fixed step (once however often it is deferred until then).
    void DeferMeshColliderMessage(MeshColliderMessage& message);
    // Logs the deferred messages, each with its collider's place and mesh, and forgets them.
    void LogDeferredColliderMessages();

    // The hooks' work.
    void FixedUpdate();
    void Update();
    void ResetInterpolatedPoses();
    // The rendered frame's cloth work: the renderers that drive a cloth skin and hand their
    // vertices over, the cloth scene steps (or is released once it holds no cloth) and the
    // renderers upload what the cloths wrote back.
    void UpdateCloth();

    // Off while the manager writes poses itself: colliders ignore those transform changes.
    void SetTransformMessagesEnabled(bool enabled) { m_ColliderTransformMessages = enabled; }
    bool AreColliderTransformMessagesEnabled() const { return m_ColliderTransformMessages; }
    bool AreRigidbodyTransformMessagesEnabled() const { return m_RigidbodyTransformMessages; }
    // Depths of 63 and more share the last list (and log that they do).
    void SetRigidbodyDepth(int32_t depth, ListNode<Rigidbody>& node);
    void AddInterpolationEntry(RigidbodyInterpolationEntry& entry);
    void ApplyDefaultMaterial();

    bool Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction interaction,
                 float maxDistance);
    const dynamic_array<RaycastHit>& RaycastAll(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction,
                                                float maxDistance);

    // The gravity of fresh settings.
    static constexpr Vector3f kDefaultGravity = Vector3f(0.0f, -9.81f, 0.0f);

    // Settings.
    const Vector3f& GetGravity() const { return m_Gravity; }
    float GetBounceThreshold() const { return m_BounceThreshold; }
    float GetSleepThreshold() const { return m_SleepThreshold; }
    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    // Without the kit nothing changes; a value of 0 or less is refused with an error.
    void SetDefaultContactOffset(float offset);
    int32_t GetSolverIterationCount() const { return m_SolverIterationCount; }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { m_QueriesHitTriggers = value; }
    bool GetEnableAdaptiveForce() const { return m_EnableAdaptiveForce; }
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    // True when the layers do not collide. Only entry layer1 is read; an entry the settings do not
    // store counts as colliding with every layer.
    bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const;
    // True when the collider named by the first filter data ignores the one named by the second.
    bool IsColliderPairIgnored(const kit3d::FilterData& first, const kit3d::FilterData& second) const;

private:
    void ProcessTriggerReports();
    void SendTriggerStayMessages();
    void SendCollisionMessages();
    static void SendTriggerMessage(Collider& trigger, Collider& other, const MessageIdentifier& message);
    void WriteBackPoses();
    void InterpolatePoses();
    template<class TransferFunction>
    void TransferReadSettings(TransferFunction& transfer);

    Vector3f m_Gravity;
    PPtr<Object> m_DefaultMaterial;
    float m_BounceThreshold;
    float m_SleepThreshold;
    float m_DefaultContactOffset;
    int32_t m_SolverIterationCount;
    bool m_QueriesHitTriggers;
    bool m_EnableAdaptiveForce;
    dynamic_array<uint32_t> m_LayerCollisionMatrix;

    bool m_ColliderTransformMessages = true;
    bool m_RigidbodyTransformMessages = true;
    bool m_RigidbodyRegistered = false;
    List<RigidbodyInterpolationEntry> m_InterpolatedBodies;
    List<Rigidbody> m_DepthLists[kDepthListCount];
    List<MeshColliderMessage> m_DeferredColliderMessages;
    PhysicsQuery m_Query;

    dynamic_array<TriggerReport> m_TriggerReports{MemoryLabel::Physics};
    dynamic_array<CollisionReport> m_CollisionReports{MemoryLabel::Physics};
    TriggerPairSet m_TriggerStayPairs;
    TriggerPairSet m_TriggerExitOnlyPairs;
};

// The manager in its slot, or null.
PhysicsManager* GetPhysicsManagerIfAny();
