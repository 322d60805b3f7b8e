/*
 * Gives a collider component its shape in the kit's physics scene and keeps that shape in step
 * with the game object. A shape hangs either on the actor of the nearest active rigidbody up the
 * hierarchy or on a static actor of its own, and the actor's userData tells the two apart: the
 * rigidbody, or null. m_Shape is null while nothing has been built, and most methods then return
 * early or fall back to the transform. Messages, loading and setters either patch the live shape
 * (flags, filter data, pose) or release it and build it anew. Pairs that ignore each other are
 * held as raw pointers on both sides.
 */
#include "Runtime/Physics/Collider.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitGeometryQuery.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";
constexpr const char* kNonFinitePose =
    "Infinity or NaN floating point numbers appear when calculating the transform matrix for a Collider. ";

// Kit shape flags at creation: simulation, scene queries, visualisation.
constexpr uint8_t kCreationShapeFlags = kit3d::eSIMULATION_SHAPE | kit3d::eSCENE_QUERY_SHAPE | kit3d::eVISUALIZATION;
// Word2 of the simulation filter data: body kind, continuous detection, collisions disabled.
constexpr uint32_t kStaticBodyWord = 1;
constexpr uint32_t kDynamicBodyWord = 2;
constexpr uint32_t kContinuousWord = 4;
// Includes the bit of kContinuousWord (12 = 8 | 4), so a test for 4 matches both continuous modes,
// while 8 marks this one alone.
constexpr uint32_t kContinuousDynamicWord = 12;
constexpr uint32_t kCollisionsDisabledWord = 0x10;
constexpr uint32_t kLayerBits = 0xFF;

// The message's integer is the mask of what changed in the transform. With no physics manager the
// change still goes through.
void HandleTransformChanged(Object* receiver, int32_t, MessageData* data)
{
    // The physics layer's own pose writes are not changes the colliders must follow.
    const PhysicsManager* manager = GetPhysicsManagerIfAny();
    if (manager != nullptr && !manager->AreColliderTransformMessagesEnabled())
        return;
    static_cast<Collider*>(receiver)->TransformChanged(static_cast<int32_t>(data->value.integerValue));
}

void HandleLayersChanged(Object* receiver, int32_t, MessageData*)
{
    static_cast<Collider*>(receiver)->LayerChanged();
}

void HandleForceRecreate(Object* receiver, int32_t, MessageData*)
{
    Collider* collider = static_cast<Collider*>(receiver);
    if (collider->IsActive() && collider->GetEnabled())
        collider->Create(nullptr);
}

// The concrete type is checked before the cast, because a static actor has no rigid body flags to
// read. Null counts as not moving.
bool IsDynamicNonKinematic(const kit3d::RigidActor* actor)
{
    if (actor == nullptr || actor->getConcreteType() != kit3d::ConcreteType::eRIGID_DYNAMIC)
        return false;
    return (static_cast<const kit3d::RigidDynamic*>(actor)->getRigidBodyFlags() & kit3d::eKINEMATIC) == 0;
}

// Flags for a shape as a trigger or not. A concave shape on a moving body only answers queries.
uint8_t AdjustedShapeFlags(uint8_t flags, bool trigger, kit3d::GeometryType geometry, const kit3d::RigidActor* actor)
{
    // Clearing the low three bits drops simulation as well as the old query and trigger bits,
    // because PhysX refuses a shape that is both simulated and a trigger. Visualisation lies above
    // them and survives: 0x0B becomes 0x0E.
    if (trigger)
        return static_cast<uint8_t>((flags & 0xF8) | kit3d::eSCENE_QUERY_SHAPE | kit3d::eTRIGGER_SHAPE);
    flags =
        static_cast<uint8_t>((flags | kit3d::eSCENE_QUERY_SHAPE | kit3d::eSIMULATION_SHAPE) & ~kit3d::eTRIGGER_SHAPE);
    const bool concave =
        geometry == kit3d::GeometryType::eTRIANGLEMESH || geometry == kit3d::GeometryType::eHEIGHTFIELD;
    // PhysX doesn't simulate triangle meshes or height fields on a dynamic actor unless it is
    // kinematic, so the bit just set above is taken away again and the shape is left to queries.
    if (concave && IsDynamicNonKinematic(actor))
        flags = static_cast<uint8_t>(flags & ~kit3d::eSIMULATION_SHAPE);
    return flags;
}

// Splits the address over the two words that the layer (word0) and the body kind (word2) leave
// free. 0x00007F12A0001040 gives word1 = 0xA0001040 and word3 = 0x00007F12; a reader has to join
// both halves to get the collider back.
void WriteColliderAddress(kit3d::FilterData& data, const Collider* collider)
{
    const uint64_t address = reinterpret_cast<uintptr_t>(collider);
    data.word1 = static_cast<uint32_t>(address);
    data.word3 = static_cast<uint32_t>(address >> 32);
}

// Looks at the upper three rows and the last diagonal element. The other three elements of the
// bottom row are not examined.
bool IsFiniteMatrix(const Matrix4x4f& m)
{
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            if (!std::isfinite(m.Get(row, column)))
                return false;
        }
    }
    return std::isfinite(m.Get(3, 3));
}

// Only the rotation and the fourth column are carried over, so the matrix should be free of scale,
// as the products of CalculateRelativePose are.
kit3d::Transform MatrixToKitPose(const Matrix4x4f& m)
{
    Quaternionf rotation;
    MatrixToQuaternion(m, rotation);
    return ToKit(Vector3f(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3)), rotation);
}
}

void Collider::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kIntegerMessageParameter);
    RegisterMessageHandler(kClassID, kOnLayersChanged, &HandleLayersChanged, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kForceRecreateCollider, &HandleForceRecreate, kNoMessageParameter);
}

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_Shape(nullptr),
      m_IsTrigger(false),
      m_Enabled(true),
      m_IgnoredColliders(MemoryLabel::Physics)
{
    // Without a physics manager the contact offset starts at 0. CreateShape hands the member to
    // every shape it builds.
    const PhysicsManager* manager = GetPhysicsManagerIfAny();
    m_ContactOffset = manager != nullptr ? manager->GetDefaultContactOffset() : 0.0f;
}

Collider::~Collider() = default;

// Leaving the ignore pairs is essential before the memory goes: the other colliders hold plain
// pointers to this one, which would dangle.
void Collider::CleanupBeforeDelete()
{
    Cleanup();
    LeaveIgnorePairs();
    Super::CleanupBeforeDelete();
}

template<class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    // A remapper only deals with object references, and the material is the only one here, so the
    // plain values below are skipped.
    if constexpr (TransferFunction::kIsRemapper)
    {
        if (SupportsMaterial())
            transfer.TransferWithTypeString(m_Material, "m_Material", "PPtr<PhysicMaterial>", kMetaDebugProperty);
        return;
    }
    if (SupportsMaterial())
        transfer.TransferWithTypeString(m_Material, "m_Material", "PPtr<PhysicMaterial>", kMetaDebugProperty);
    if (SupportsIsTrigger())
        transfer.Transfer(m_IsTrigger, "m_IsTrigger", kMetaDebugProperty);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaTreatIntegerAsBoolean | kMetaHideInEditor);
    // Pads after the single-byte flags so that whatever a derived class transfers next starts
    // aligned.
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(Collider)

Transform& Collider::GetTransformRef() const
{
    return *GetGameObjectPtr()->QueryTransform();
}

// Stay is tested first, so an object that handles both kinds gets the wider set. The two values
// differ in 0x800 alone, the persists flag. The low eight bits are 0 in each result, which leaves
// them free for the layer in word0.
uint32_t Collider::NotificationBitsForMessages(uint32_t supportedMessages)
{
    // Kit pair flags shifted above the layer: touch found, persists, lost and contact points, or
    // without persists.
    if ((supportedMessages & kCollisionStayMessageBit) != 0)
        return 0x21C00;
    if ((supportedMessages & kCollisionEnterExitMessageBit) != 0)
        return 0x21400;
    return 0;
}

// The search starts at the collider's own object and climbs. A body that is on an inactive object
// or is the one to ignore doesn't end it: with body A on the parent and B on the grandparent,
// ignoring A yields B.
Rigidbody* Collider::FindAttachedRigidbody(const Rigidbody* ignoreRigidbody) const
{
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    for (Transform* transform = gameObject->QueryTransform(); transform != nullptr; transform = transform->GetParent())
    {
        Kestrum::GameObject* owner = transform->GetGameObjectPtr();
        Kestrum::Component* found = owner != nullptr ? owner->QueryComponentExactClass(Rigidbody::kClassID) : nullptr;
        if (found != nullptr && owner->IsActive() && found != ignoreRigidbody)
            return static_cast<Rigidbody*>(found);
    }
    return nullptr;
}

// Relies on userData being the rigidbody on a body's actor and null on the static actors made in
// CreateWithGeometry. Null therefore means either no shape or a static one.
Rigidbody* Collider::GetRigidbody() const
{
    if (m_Shape == nullptr)
        return nullptr;
    return static_cast<Rigidbody*>(m_Shape->getActor()->userData);
}

void Collider::CreateWithGeometry(const kit3d::Geometry& geometry, const Rigidbody* ignoreRigidbody)
{
    kit3d::Physics* physics = GetPhysicsSDK();
    kit3d::Scene* scene = GetPhysicsScene();
    if (physics == nullptr || scene == nullptr)
        return;
    if (Rigidbody* body = FindAttachedRigidbody(ignoreRigidbody))
    {
        // The body's actor has to exist before a shape can be attached, so the body is asked for
        // it first, and the result is checked because creation can fail.
        body->CreateActor(true);
        kit3d::RigidDynamic* actor = body->GetActor();
        if (actor == nullptr)
        {
            ErrorString(kCouldNotCreateActor, GetInstanceID());
            return;
        }
        const int32_t detection = body->GetCollisionDetectionMode();
        actor->setRigidBodyFlag(kit3d::eENABLE_CCD, detection == 1 || detection == 2);
        m_Shape = CreateShape(*actor, geometry, detection, !body->GetDetectCollisions());
        if (m_Shape == nullptr)
            return;
        // The pose is local to the body's actor. If it isn't finite, the error is logged and the
        // shape stays at the local pose it was created with.
        Matrix4x4f relative;
        if (CalculateRelativePose(body->GetTransformRef(), relative))
            m_Shape->setLocalPose(MatrixToKitPose(relative));
        // Triggers, and concave shapes on a moving body, have lost the simulation flag in
        // CreateShape, so they don't cause the inertia to be worked out again.
        if (body->HasImplicitInertiaTensor() && (m_Shape->getFlags() & kit3d::eSIMULATION_SHAPE) != 0 &&
            !body->GetIsKinematic())
            body->UpdateInertiaFromShapes();
        return;
    }
    kit3d::RigidStatic* actor = physics->createRigidStatic(kit3d::Transform(kit3d::Vec3::Zero()));
    if (actor == nullptr)
    {
        ErrorString(kCouldNotCreateActor, GetInstanceID());
        return;
    }
    // Null marks the actor as belonging to this collider alone. Cleanup, GetRigidbody and
    // SupportedMessagesDidChange all decide by it.
    actor->userData = nullptr;
    m_Shape = CreateShape(*actor, geometry, 0, false);
    if (m_Shape == nullptr)
    {
        // Nothing may point at an actor without its only shape.
        actor->release();
        return;
    }
    // The actor was made at the origin, so it is placed before it joins the scene; otherwise it
    // would enter at the wrong spot and have to be moved. m_Shape must already be set, since the
    // pose is written through it.
    UpdateStaticPose();
    scene->addActor(*actor);
    // CreateShape has already stored the same notification bits. What this adds is the promotion
    // of trigger pairs when the object handles trigger stay.
    SupportedMessagesDidChange(GetGameObjectPtr()->GetSupportedMessages());
}

kit3d::Shape* Collider::CreateShape(kit3d::RigidActor& actor, const kit3d::Geometry& geometry,
                                    int32_t collisionDetection, bool collisionsDisabled)
{
    // Physic material objects are not built, so every shape takes the default material.
    kit3d::Material* material = nullptr;
    GetPhysicsSDK()->getMaterials(&material, 1, 0);
    kit3d::Shape* shape = actor.createShape(geometry, &material, 1, kCreationShapeFlags);
    if (shape == nullptr)
    {
        ErrorStringF(GetInstanceID(), "Could not create the physics shape of the collider on '%s'", GetName());
        return nullptr;
    }
    // The way back from a kit shape to its collider.
    shape->userData = this;
    const uint8_t flags = AdjustedShapeFlags(shape->getFlags(), m_IsTrigger, shape->getGeometryType(), &actor);

    Kestrum::GameObject& gameObject = *GetGameObjectPtr();
    // A collision concerns the collider's object and its body's object alike, so the notification
    // bits cover the messages of both. A static actor has null userData and contributes none.
    uint32_t messages = gameObject.GetSupportedMessages();
    if (const Rigidbody* body = static_cast<const Rigidbody*>(actor.userData))
        messages |= body->GetGameObjectPtr()->GetSupportedMessages();
    kit3d::FilterData simulation;
    simulation.word0 = (gameObject.GetLayer() & kLayerBits) | NotificationBitsForMessages(messages);
    WriteColliderAddress(simulation, this);
    // Copied before word2 is filled: queries get the same layer, notification bits and address,
    // but no body kind.
    kit3d::FilterData query = simulation;
    simulation.word2 =
        actor.getConcreteType() == kit3d::ConcreteType::eRIGID_STATIC ? kStaticBodyWord : kDynamicBodyWord;
    // Adds to the body kind. A dynamic body in mode 2 ends up with 2 | 12 = 14, and with
    // collisions disabled below, 14 | 16 = 30.
    if (collisionDetection == 1)
        simulation.word2 |= kContinuousWord;
    else if (collisionDetection == 2)
        simulation.word2 |= kContinuousDynamicWord;
    query.word2 = 0;

    shape->setSimulationFilterData(simulation);
    shape->setQueryFilterData(query);
    shape->setFlags(flags);
    shape->setRestOffset(0.0f);
    shape->setContactOffset(m_ContactOffset);
    kit3d::FilterData disabled = shape->getSimulationFilterData();
    disabled.word2 =
        collisionsDisabled ? (disabled.word2 | kCollisionsDisabledWord) : (disabled.word2 & ~kCollisionsDisabledWord);
    shape->setSimulationFilterData(disabled);
    return shape;
}

// On a body only the shape is detached, and the actor stays with the body and its other shapes;
// the true argument wakes objects that were touching it. A static actor exists for this shape
// alone and is released with it. Clearing m_Shape makes a second call harmless.
void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    kit3d::RigidActor* actor = m_Shape->getActor();
    if (actor->userData != nullptr)
        actor->detachShape(*m_Shape, true);
    else
        actor->release();
    m_Shape = nullptr;
}

// Does nothing without a shape, so an inactive or disabled collider doesn't gain one this way.
// Creation searches for the body again, which is how a shape moves to a new one.
void Collider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

void Collider::CreateIfNeeded()
{
    if (m_Shape == nullptr && GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
        Create(nullptr);
}

// Unlike CreateIfNeeded, this doesn't look at m_Shape, and it passes on a body that the search is
// to skip.
void Collider::CreateIfEnabled(const Rigidbody* ignoreRigidbody)
{
    if (GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
        Create(ignoreRigidbody);
}

// Both the static pose and the pose relative to a body are derived from this frame, which carries
// no scale.
void Collider::CalculateWorldFrame(const Transform& transform, Vector3f& position, Quaternionf& rotation) const
{
    transform.GetPositionAndRotation(position, rotation);
}

Matrix4x4f Collider::CalculateWorldPose(const Transform& transform) const
{
    Vector3f position;
    Quaternionf rotation;
    CalculateWorldFrame(transform, position, rotation);
    Matrix4x4f pose;
    pose.SetTR(position, rotation);
    return pose;
}

// The body's scale stays out of the result, since kit poses have none: with an unrotated body at x
// = 10 scaled by 2 and the collider at x = 12, the relative x is 2, not 1. When false is returned,
// relativePose still holds the non-finite values and must not be used.
bool Collider::CalculateRelativePose(const Transform& bodyTransform, Matrix4x4f& relativePose)
{
    const Matrix4x4f world = CalculateWorldPose(GetTransformRef());
    MultiplyMatrices4x4(bodyTransform.GetWorldToLocalMatrixNoScale(), world, relativePose);
    if (IsFiniteMatrix(relativePose))
        return true;
    CoreString message(kNonFinitePose);
    message += FormatHierarchyPathForMessage(this);
    ErrorString(message.c_str(), GetInstanceID());
    return false;
}

// Needs a shape on its own static actor. On a body's shape this would move the whole body.
void Collider::UpdateStaticPose()
{
    Vector3f position;
    Quaternionf rotation;
    CalculateWorldFrame(GetTransformRef(), position, rotation);
    m_Shape->getActor()->setGlobalPose(ToKit(position, rotation));
}

void Collider::UpdateRigidbodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

// Only a new parent can matter here, and only if it leads to another body. Comparing the body
// found now with the one attached avoids a rebuild for moves within the same body; null on both
// sides means static before and after.
void Collider::TransformChanged(int32_t mask)
{
    if ((mask & kParentChanged) == 0 || m_Shape == nullptr)
        return;
    if (FindAttachedRigidbody(nullptr) != GetRigidbody())
        ReCreate();
}

void Collider::ApplyTransformChange(int32_t mask, int32_t massMask)
{
    // The qualified call runs this class's version even where a derived class overrides it. It may
    // rebuild the shape, or leave none, so m_Shape is checked afterwards.
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
        return;
    if ((mask & kScaleChanged) != 0)
        ScaleChanged();
    Rigidbody* body = GetRigidbody();
    if (body == nullptr)
    {
        UpdateStaticPose();
        return;
    }
    Matrix4x4f relative;
    if (CalculateRelativePose(body->GetTransformRef(), relative))
    {
        m_Shape->setLocalPose(MatrixToKitPose(relative));
        kit3d::RigidActor* actor = m_Shape->getActor();
        // PhysX allows wakeUp only on a dynamic actor that is in a scene and not kinematic.
        if (actor->getScene() != nullptr && IsDynamicNonKinematic(actor))
            static_cast<kit3d::RigidDynamic*>(actor)->wakeUp();
    }
    // On a child object, every change shifts the shape relative to the body and so its mass
    // distribution. On the body's own object the two move together, and only the changes named in
    // massMask count.
    if ((mask & massMask) != 0 || body->GetGameObjectPtr() != GetGameObjectPtr())
        UpdateRigidbodyMass();
}

AABB Collider::GetBounds()
{
    if (m_Shape == nullptr)
        return AABB(GetTransformRef().GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    // An inflation of 1 keeps the bounds at their exact size.
    const kit3d::Bounds3 bounds =
        kit3d::GeometryQuery::getWorldBounds(m_Shape->getGeometry().any(), m_Shape->getWorldPose(), 1.0f);
    return AABB(FromKit(bounds.getCenter()), FromKit(bounds.getExtents()));
}

Vector3f Collider::ClosestPointOnBounds(const Vector3f& point, float& squaredDistance)
{
    if (m_Shape == nullptr)
    {
        const Vector3f position = GetTransformRef().GetPosition();
        squaredDistance = SqrMagnitude(point - position);
        return position;
    }
    // Every kind measures against the kit's bounds here, spheres and capsules included.
    const kit3d::Bounds3 bounds =
        kit3d::GeometryQuery::getWorldBounds(m_Shape->getGeometry().any(), m_Shape->getWorldPose(), 1.0f);
    Vector3f closest = point;
    squaredDistance = 0.0f;
    // Clamps each axis to the box and sums the squared overshoot. For a box from 0 to 1 on every
    // axis, the point (3, 0.5, -2) gives (1, 0.5, 0) and 4 + 0 + 4 = 8. A point inside comes back
    // unchanged with distance 0.
    for (int axis = 0; axis < 3; ++axis)
    {
        const float value = (&point.x)[axis];
        const float clamped = std::min(std::max(value, bounds.minimum[axis]), bounds.maximum[axis]);
        squaredDistance += (value - clamped) * (value - clamped);
        (&closest.x)[axis] = clamped;
    }
    return squaredDistance == 0.0f ? point : closest;
}

void Collider::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
    {
        // Loading writes the members directly, so a shape that already exists is brought up to
        // date through the setters. A shape made by CreateIfNeeded reads the members itself.
        if (m_Shape != nullptr)
        {
            SetMaterial(m_Material.GetInstanceID());
            SetIsTrigger(m_IsTrigger);
        }
        CreateIfNeeded();
        UpdateRigidbodyMass();
        return;
    }
    // Also reached when loading has switched off a collider that still had a shape.
    Cleanup();
}

void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    // Set before CreateIfNeeded, which reads it: after disabling, the shape is released and not
    // rebuilt.
    m_Enabled = enabled;
    if (!enabled)
        ForgetTriggerPairs();
    Cleanup();
    CreateIfNeeded();
}

// Deactivation ends the ignore pairs, so they have to be set again after reactivation, whereas
// SetEnabled(false) keeps them.
void Collider::Deactivate(int32_t reason)
{
    ForgetTriggerPairs();
    Cleanup();
    LeaveIgnorePairs();
    Super::Deactivate(reason);
}

void Collider::ForgetTriggerPairs()
{
    if (PhysicsManager* manager = GetPhysicsManagerIfAny())
        manager->ForgetColliderTriggerPairs(*this);
}

void Collider::SetIsTrigger(bool isTrigger)
{
    m_IsTrigger = isTrigger;
    if (m_Shape == nullptr)
        return;
    // Flags come before the mass, so that the body's update meets the shape in its new state.
    UpdateShapeFlags();
    UpdateRigidbodyMass();
}

void Collider::UpdateShapeFlags()
{
    m_Shape->setFlags(
        AdjustedShapeFlags(m_Shape->getFlags(), m_IsTrigger, m_Shape->getGeometryType(), m_Shape->getActor()));
}

// The ID is remembered even without a shape. A shape gets the kit's first material whichever ID is
// passed.
void Collider::SetMaterial(int32_t materialInstanceID)
{
    if (m_Material.GetInstanceID() != materialInstanceID)
        m_Material.SetInstanceID(materialInstanceID);
    if (m_Shape == nullptr || GetPhysicsSDK() == nullptr)
        return;
    kit3d::Material* material = nullptr;
    GetPhysicsSDK()->getMaterials(&material, 1, 0);
    if (material != nullptr)
        m_Shape->setMaterials(&material, 1);
}

void Collider::LayerChanged()
{
    if (m_Shape == nullptr)
        return;
    const uint32_t layer = GetGameObjectPtr()->GetLayer() & kLayerBits;
    kit3d::FilterData simulation = m_Shape->getSimulationFilterData();
    kit3d::FilterData query = m_Shape->getQueryFilterData();
    // Only the layer byte is replaced; the notification bits above it stay. With layer 9, 0x21C05
    // becomes 0x21C09.
    const uint32_t word0 = (simulation.word0 & ~kLayerBits) | layer;
    simulation.word0 = query.word0 = word0;
    WriteColliderAddress(simulation, this);
    WriteColliderAddress(query, this);
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
}

// Only for static shapes: on a body, the bits also include the messages of the body's object,
// which this mask alone would overwrite.
void Collider::SupportedMessagesDidChange(uint32_t mask)
{
    if (m_Shape == nullptr || m_Shape->getActor()->userData != nullptr)
        return;
    if ((mask & kTriggerStayMessageBit) != 0)
    {
        if (PhysicsManager* manager = GetPhysicsManagerIfAny())
            manager->PromoteColliderTriggerPairs(*this);
    }
    kit3d::FilterData simulation = m_Shape->getSimulationFilterData();
    simulation.word0 = (simulation.word0 & kLayerBits) | NotificationBitsForMessages(mask);
    m_Shape->setSimulationFilterData(simulation);
}

// Keeps both lists sorted by address and free of duplicates, which the binary searches in
// IsIgnoring and LeaveIgnorePairs depend on. Ignoring the same pair twice changes nothing.
void Collider::IgnoreCollision(Collider& first, Collider& second)
{
    const auto insertSorted = [](dynamic_array<Collider*>& list, Collider* other) {
        Collider** position = std::lower_bound(list.begin(), list.end(), other);
        if (position == list.end() || *position != other)
            *list.insert_uninitialized(static_cast<size_t>(position - list.begin()), 1) = other;
    };
    insertSorted(first.m_IgnoredColliders, &second);
    insertSorted(second.m_IgnoredColliders, &first);
}

bool Collider::IsIgnoring(const Collider* other) const
{
    return std::binary_search(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), const_cast<Collider*>(other));
}

// Removes this collider from each partner's list first and empties its own list at the end, since
// that list is what the loop walks.
void Collider::LeaveIgnorePairs()
{
    for (Collider* other : m_IgnoredColliders)
    {
        dynamic_array<Collider*>& list = other->m_IgnoredColliders;
        Collider** position = std::lower_bound(list.begin(), list.end(), this);
        if (position != list.end() && *position == this)
            list.erase(position);
    }
    m_IgnoredColliders.clear();
}
