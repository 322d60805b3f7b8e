/*
 * Holds the physics settings, reads and writes them, and passes gravity, the bounce threshold and
 * material defaults on to the kit. The constructor sets defaults, a transfer overwrites them, and
 * AwakeFromLoad then hands the loaded values to the scene. The manager also links rigidbodies and
 * pending collider messages into lists it does not own the elements of, and CleanupBeforeDelete
 * empties these. Ray queries are forwarded to a query object. Code that needs the kit's SDK or
 * scene first checks that it exists.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include "Platform/PhysX/KitMaterial.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitScene.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <algorithm>

namespace
{
constexpr float kDefaultBounceThreshold = 2.0f;
constexpr int32_t kDefaultSolverIterations = 6;
constexpr int32_t kMinimumSolverIterations = 1;
constexpr int32_t kMaximumSolverIterations = 100;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

const Collider* ColliderOf(const kit3d::FilterData& data)
{
    // The collider's address is split over two filter words, word1 the low half and word3 the high
    // half: word1 = 0x20 and word3 = 0x1 give 0x100000020. Two zero words give null, which
    // IsColliderPairIgnored tests for.
    const uint64_t address = static_cast<uint64_t>(data.word1) | (static_cast<uint64_t>(data.word3) << 32);
    return reinterpret_cast<const Collider*>(static_cast<uintptr_t>(address));
}
}

PhysicsManager* GetPhysicsManagerIfAny()
{
    return static_cast<PhysicsManager*>(GetManagerInSlotIfAny(kPhysicsManagerSlot));
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Gravity(kDefaultGravity),
      m_BounceThreshold(kDefaultBounceThreshold),
      m_SleepThreshold(0.005f),
      m_DefaultContactOffset(0.01f),
      m_SolverIterationCount(kDefaultSolverIterations),
      m_QueriesHitTriggers(true),
      m_EnableAdaptiveForce(false),
      m_LayerCollisionMatrix(label)
{
    m_LayerCollisionMatrix.resize_uninitialized(kLayerCount);
    // The resize leaves the rows unset, so each must be filled; all bits set means that a layer
    // collides with every layer.
    std::fill(m_LayerCollisionMatrix.begin(), m_LayerCollisionMatrix.end(), kAllLayers);
    if (kit3d::Scene* scene = GetPhysicsScene())
    {
        ApplyDefaultMaterial();
        scene->setSimulationEventCallback(nullptr);
        // The kit's events come to this manager from here on, until CleanupBeforeDelete takes the
        // callback out again.
        scene->setSimulationEventCallback(this);
    }
    m_RigidbodyRegistered = ClassRegistry::FindClass(Rigidbody::kClassID) != nullptr;
}

PhysicsManager::~PhysicsManager() = default;

template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // Reading has its own path because some values are checked before they are taken. Both paths
    // must keep the same field order, since a reader that does not convert assumes every field is
    // there.
    if constexpr (TransferFunction::kIsReading)
    {
        TransferReadSettings(transfer);
        return;
    }
    transfer.Transfer(m_Gravity, "m_Gravity", kMetaDebugProperty);
    transfer.TransferWithTypeString(m_DefaultMaterial, "m_DefaultMaterial", "PPtr<PhysicMaterial>", kMetaDebugProperty);
    // A remapper is concerned with object references, and only plain values follow the material.
    if constexpr (TransferFunction::kIsRemapper)
        return;
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold", kMetaDebugProperty);
    transfer.Transfer(m_SleepThreshold, "m_SleepThreshold");
    transfer.Transfer(m_DefaultContactOffset, "m_DefaultContactOffset");
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
    transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
    // Pads after the two bools; the read path has to pad at the same point or the matrix would be
    // read from the wrong place.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMetaHideInEditor);
}

// Settings that only mean something to the kit are taken only when it is loaded; the converting
// reader takes a field only when the data has it.
template<class TransferFunction>
void PhysicsManager::TransferReadSettings(TransferFunction& transfer)
{
    const auto present = [&] {
        if constexpr (TransferFunction::kIsConvertingReader)
            return transfer.DidReadLastField();
        else
            return true;
    };
    const bool kitLoaded = GetPhysicsSDK() != nullptr;
    transfer.Transfer(m_Gravity, "m_Gravity", kMetaDebugProperty);
    transfer.TransferWithTypeString(m_DefaultMaterial, "m_DefaultMaterial", "PPtr<PhysicMaterial>", kMetaDebugProperty);
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold", kMetaDebugProperty);
    // The value is read into a copy even when it will not be taken, so that the stream still moves
    // past the field.
    float sleepThreshold = m_SleepThreshold;
    transfer.Transfer(sleepThreshold, "m_SleepThreshold");
    if (kitLoaded && present())
        m_SleepThreshold = sleepThreshold;
    float contactOffset = m_DefaultContactOffset;
    transfer.Transfer(contactOffset, "m_DefaultContactOffset");
    // The setter does its own checks: without the kit nothing changes, and a stored 0 logs an
    // error and leaves the former offset.
    if (present())
        SetDefaultContactOffset(contactOffset);
    int32_t solverIterations = m_SolverIterationCount;
    transfer.Transfer(solverIterations, "m_SolverIterationCount");
    // Out-of-range counts are pulled in rather than refused: 0 becomes 1 and 250 becomes 100.
    if (kitLoaded && present())
        m_SolverIterationCount = std::clamp(solverIterations, kMinimumSolverIterations, kMaximumSolverIterations);
    bool queriesHitTriggersFromVersion1 = false;
    // Only a converting reader can meet version 1 data, where this setting has another name; other
    // readers use the current one.
    if constexpr (TransferFunction::kIsConvertingReader)
        queriesHitTriggersFromVersion1 = transfer.IsStoredVersion(1);
    transfer.Transfer(m_QueriesHitTriggers,
                      queriesHitTriggersFromVersion1 ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
    transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMetaHideInEditor);
}

IMPLEMENT_OBJECT_TRANSFER(PhysicsManager)

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (GetPhysicsSDK() == nullptr)
        return;
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(offset > 0.0f))
    {
        ErrorString("The default contact offset must be greater than zero");
        return;
    }
    m_DefaultContactOffset = offset;
}

bool PhysicsManager::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const
{
    // The check also protects the shift below, which C++ leaves undefined for a negative count.
    if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount)
    {
        ErrorStringF("layer numbers must be between 0 and %d", kLayerCount - 1);
        return false;
    }
    const size_t entry = static_cast<size_t>(layer1);
    // A matrix with too few rows is allowed: a missing row counts as colliding with everything.
    const uint32_t mask = entry < m_LayerCollisionMatrix.size() ? m_LayerCollisionMatrix[entry] : kAllLayers;
    // A clear bit means ignored: with the mask 0xFFFFFFFD bit 1 is clear, so layer2 = 1 gives true
    // and layer2 = 0 gives false. Only layer1's row is read, so both orders agree only if the
    // matrix is symmetric.
    return (mask & (1u << layer2)) == 0;
}

bool PhysicsManager::IsColliderPairIgnored(const kit3d::FilterData& first, const kit3d::FilterData& second) const
{
    const Collider* a = ColliderOf(first);
    const Collider* b = ColliderOf(second);
    // Only the first collider is asked, so the order of the pair does not matter only as long as
    // IsIgnoring answers alike from both sides. A pair lacking a collider is not ignored.
    return a != nullptr && b != nullptr && a->IsIgnoring(b);
}

void PhysicsManager::ApplyDefaultMaterial()
{
    kit3d::Physics* physics = GetPhysicsSDK();
    if (physics == nullptr)
        return;
    // Physic material objects are not built, so the reference never resolves: the kit's default
    // material takes the settings' defaults.
    kit3d::Material* material = nullptr;
    // Asks for one material from index 0; a count of zero means the kit has none to adjust.
    if (physics->getMaterials(&material, 1, 0) == 0)
        return;
    material->setDynamicFriction(0.6f);
    material->setStaticFriction(0.6f);
    material->setRestitution(0.0f);
}

void PhysicsManager::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (kit3d::Scene* scene = GetPhysicsScene())
    {
        // The scene has its own copies of these two, so changing the members alone does not affect
        // the simulation.
        scene->setGravity(ToKit(m_Gravity));
        scene->setBounceThresholdVelocity(m_BounceThreshold);
    }
    if (GetManagerInSlotIfAny(kPhysicsManagerSlot) != nullptr)
        ApplyDefaultMaterial();
}

void PhysicsManager::Reset()
{
    Super::Reset();
    ClearTriggerPairs();
    if (GetPhysicsSDK() == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    m_BounceThreshold = kDefaultBounceThreshold;
    // Taken before the resize, because it marks where the new rows begin. With 8 stored rows, rows
    // 0 to 7 keep their masks and filling starts at row 8; surplus rows are cut off.
    const size_t stored = m_LayerCollisionMatrix.size();
    if (stored < kLayerCount)
    {
        m_LayerCollisionMatrix.resize_uninitialized(kLayerCount);
        std::fill(m_LayerCollisionMatrix.begin() + stored, m_LayerCollisionMatrix.end(), kAllLayers);
    }
    else
        m_LayerCollisionMatrix.resize_uninitialized(kLayerCount);
    m_SolverIterationCount = kDefaultSolverIterations;
}

void PhysicsManager::CleanupBeforeDelete()
{
    // The nodes live inside their bodies and outlast the lists, so each is unlinked before the
    // list heads go away. Every removal shortens the list, which ends the loop.
    while (!m_InterpolatedBodies.empty())
        m_InterpolatedBodies.front().RemoveFromList();
    for (List<Rigidbody>& list : m_DepthLists)
    {
        while (!list.empty())
            list.front().RemoveFromList();
    }
    // The messages stay with their colliders, which may queue them again with the next manager.
    while (!m_DeferredColliderMessages.empty())
        m_DeferredColliderMessages.front().RemoveFromList();
    if (kit3d::Scene* scene = GetPhysicsScene())
    {
        // Another manager may have registered itself since, and its callback must stay.
        if (scene->getSimulationEventCallback() == this)
            scene->setSimulationEventCallback(nullptr);
    }
    Super::CleanupBeforeDelete();
}

void PhysicsManager::SetRigidbodyDepth(int32_t depth, ListNode<Rigidbody>& node)
{
    constexpr int32_t kLastList = kDepthListCount - 1;
    // Depths from the last list's index upward share that list and log an error; a negative depth
    // goes to list 0.
    if (depth >= kLastList)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kLastList;
    }
    // A body sits in one depth list at a time, so it leaves its old list before it joins the front
    // of the new one.
    node.RemoveFromList();
    m_DepthLists[std::max(depth, 0)].push_front(node);
}

void PhysicsManager::AddInterpolationEntry(RigidbodyInterpolationEntry& entry)
{
    // Only the entry's node is linked, nothing is copied, so the entry must stay alive while it is
    // in the list.
    m_InterpolatedBodies.push_front(entry.node);
}

bool PhysicsManager::Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction interaction,
                             float maxDistance)
{
    return m_Query.Raycast(ray, hit, layerMask, interaction, maxDistance);
}

const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, uint32_t layerMask,
                                                            QueryTriggerInteraction interaction, float maxDistance)
{
    // The hits are passed on by reference; a caller that wants to keep them makes a copy.
    return m_Query.RaycastAll(ray, layerMask, interaction, maxDistance);
}
