/*
 * Ties a collider component to the Box2D fixtures that represent it. Derived classes build a shape
 * in CreateFixtures, using GetBodyRelativeMatrix to pick the body and AddFixtures to attach the
 * result. Fixture geometry is baked, so a change of offset, trigger flag or placement goes through
 * RecreateFixtures, which wakes neighbours, destroys and builds again. The matrix and body scale
 * cached at creation let TransformChanged skip moves that leave the collider where it was on its
 * body. The first fixture is also the only record of which body the collider is on.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Physics2D/Box2DTunables.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <limits>

using Kestrum::GameObject;

namespace
{
constexpr float kMaximumDensity = 1e6f;
// Changes of the collider-to-body matrix below this per element, and of the body's scale below
// this squared, leave the fixtures as they are.
constexpr float kMatrixTolerance = 1e-5f;
constexpr float kScaleToleranceSquared = 1e-10f;
constexpr float kOffsetToleranceSquared = 1e-10f;

// Unpacks the change flags that the message carries as an integer.
void HandleTransformChanged(Object* receiver, int32_t, MessageData* data)
{
    static_cast<Collider2D*>(receiver)->TransformChanged(static_cast<int32_t>(data->value.integerValue));
}

void HandleLayersChanged(Object* receiver, int32_t, MessageData*)
{
    static_cast<Collider2D*>(receiver)->RefilterFixtures();
}

// A rigid body of the game object that fixtures can hang on now.
Rigidbody2D* UsableRigidbody(GameObject* gameObject, Rigidbody2D* ignored)
{
    if (gameObject == nullptr || !gameObject->IsActive())
        return nullptr;
    Rigidbody2D* body = gameObject->QueryComponent<Rigidbody2D>();
    return body != nullptr && body != ignored && body->GetBody() != nullptr ? body : nullptr;
}
}

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_Offset(0.0f, 0.0f),
      m_Density(1.0f),
      m_IsTrigger(false),
      m_UsedByEffector(false),
      m_Fixtures(label),
      m_CachedBodyScale(0.0f, 0.0f, 0.0f),
      m_FixtureDensity(1.0f)
{
    m_CachedBodyMatrix.SetIdentity();
}

Collider2D::~Collider2D() = default;

void Collider2D::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kIntegerMessageParameter);
    RegisterMessageHandler(kClassID, kOnLayersChanged, &HandleLayersChanged, kNoMessageParameter);
}

Collider2D* Collider2D::FromFixture(const b2Fixture& fixture)
{
    // Reads back the pointer that AddFixtures stored. A fixture whose user data was left at zero
    // gives null. The cast is needed because GetUserData is not const.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

int32_t Collider2D::GetDynamicClassID() const
{
    return kClassID;
}

void Collider2D::CleanupBeforeDelete()
{
    if (!m_Fixtures.empty())
    {
        // Destroying the fixtures only marks the contacts as removed. The manager is then told to
        // drop this collider's contacts before the object goes away.
        DestroyFixtures(false);
        if (Physics2DManager* manager = GetPhysics2DWorldManager())
            manager->RemoveColliderContacts(*this);
    }
    Super::CleanupBeforeDelete();
}

void Collider2D::Reset()
{
    Super::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_Offset = Vector2f(0.0f, 0.0f);
    m_Density = 1.0f;
    m_IsTrigger = false;
    m_UsedByEffector = false;
}

void Collider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Clamped to 0 through kMaximumDensity: -3 becomes 0 and 5e6 becomes 1e6.
    m_Density = std::min(std::max(m_Density, 0.0f), kMaximumDensity);
    if (!IsFinite(m_Offset))
        m_Offset = Vector2f(0.0f, 0.0f);
}

void Collider2D::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    constexpr int32_t kCreatedFromCode = 4;
    constexpr int32_t kInstantiated = 16;
    // Fixtures are rebuilt for mode 0 or when either bit is set: mode 20 continues, mode 8
    // returns.
    if (mode != 0 && (mode & (kCreatedFromCode | kInstantiated)) == 0)
        return;
    RecreateFixtures(true, nullptr);
    // Must follow the rebuild, since GetBody reads the new first fixture and gives null if none
    // was made.
    if (b2Body* body = GetBody(); body != nullptr && body->GetType() != b2_staticBody)
    {
        if (Rigidbody2D* rigidbody = Rigidbody2D::FromBody(*body))
            rigidbody->SetSleeping(false);
    }
}

void Collider2D::Deactivate(int32_t reason)
{
    Super::Deactivate(reason);
    DestroyFixtures(false);
    if (Physics2DManager* manager = GetPhysics2DWorldManager())
        manager->RemoveColliderContacts(*this);
}

void Collider2D::AddToManager()
{
    // An awake may have built the fixtures already, and building again would overwrite the only
    // pointers to them.
    if (m_Fixtures.empty())
        CreateFixtures(nullptr);
}

void Collider2D::RemoveFromManager()
{
    DestroyFixtures(false);
}

void Collider2D::RecreateFixtures(bool asChange, Rigidbody2D* ignored)
{
    // Has to come first: the touching bodies are found through the old fixtures' body, and a
    // sleeping body resting on this collider would otherwise not notice that it changed or
    // vanished.
    WakeTouchingBodies();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        DestroyFixtures(false);
        return;
    }
    // A disabled collider gets no new fixtures, so its contacts are marked as removed, not as
    // changed.
    DestroyFixtures(asChange && GetEnabled());
    if (GetEnabled())
        CreateFixtures(ignored);
}

void Collider2D::DestroyFixtures(bool asChange)
{
    if (!m_Fixtures.empty())
    {
        // Box2D forbids destroying fixtures during a step. On this return the fixtures and the
        // cached matrix stay as they were.
        KS_ERROR_RETURN_IF(IsPhysics2DWorldLocked(), , "A 2D collider cannot change while the 2D world steps");
        // Contacts are marked before the loop because Box2D destroys them along with their
        // fixtures.
        if (Physics2DManager* manager = GetPhysics2DWorldManager())
            manager->MarkColliderContacts(*this, asChange ? kContact2DChanged : kContact2DRemoved);
        // All fixtures of a collider hang on one body, so the first one's body serves for the
        // whole list. It is fetched before the list is cleared.
        b2Body* body = m_Fixtures[0]->GetBody();
        for (b2Fixture* fixture : m_Fixtures)
            body->DestroyFixture(fixture);
        // Mass depends on the attached fixtures, so it is computed again once the last of them is
        // gone. Static bodies have none to compute.
        if (body->GetType() != b2_staticBody)
            ResetMassData2D(*body);
        m_Fixtures.clear();
        m_Fixtures.shrink_to_fit();
    }
    m_CachedBodyMatrix.SetIdentity();
}

void Collider2D::WakeTouchingBodies()
{
    b2Body* body = GetBody();
    if (body == nullptr)
        return;
    // The list belongs to the whole body, so contacts of other colliders on it are walked too.
    // Both sides are woken because the neighbour can be either fixture A or B.
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next)
    {
        edge->contact->GetFixtureA()->GetBody()->SetAwake(true);
        edge->contact->GetFixtureB()->GetBody()->SetAwake(true);
    }
}

b2Body* Collider2D::GetBody() const
{
    return m_Fixtures.empty() ? nullptr : m_Fixtures[0]->GetBody();
}

// Without the search this reports the actual physics attachment: null when there are no fixtures
// or they sit on a static body. With it, the nearest rigid body from this object upwards is
// returned, even if it is inactive.
Rigidbody2D* Collider2D::GetAttachedRigidbody(bool searchHierarchy) const
{
    if (const b2Body* body = GetBody(); body != nullptr && body->GetType() != b2_staticBody)
        return Rigidbody2D::FromBody(*body);
    if (!searchHierarchy)
        return nullptr;
    for (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr;)
    {
        if (Rigidbody2D* rigidbody = gameObject->QueryComponent<Rigidbody2D>())
            return rigidbody;
        const Transform* parent =
            gameObject->GetTransform() != nullptr ? gameObject->GetTransform()->GetParent() : nullptr;
        gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return nullptr;
}

// Walks from the object itself to the root and returns the nearest rigid body that is active and
// not ignored. Unlike UsableRigidbody it does not ask for an existing Box2D body, so it tells
// where a collider belongs by hierarchy alone.
Rigidbody2D* FindAttachedRigidbody2D(GameObject& gameObject, Rigidbody2D* ignored)
{
    for (GameObject* current = &gameObject; current != nullptr;)
    {
        Rigidbody2D* rigidbody = current->QueryComponent<Rigidbody2D>();
        if (rigidbody != nullptr && rigidbody != ignored && current->IsActive())
            return rigidbody;
        const Transform* parent = current->GetTransform() != nullptr ? current->GetTransform()->GetParent() : nullptr;
        current = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return nullptr;
}

// Picks the body for new fixtures and gives the matrix from collider space to that body's space.
// The order is the object's own rigid body, then the nearest usable ancestor, then the ground
// body. The game object and its transform must exist, as neither is checked.
b2Body* Collider2D::GetBodyRelativeMatrix(Rigidbody2D* ignored, Matrix4x4f& colliderToBody) const
{
    Transform& transform = *GetGameObjectPtr()->GetTransform();
    const Matrix4x4f world = transform.GetLocalToWorldMatrix();
    // Only the body's position and twist about Z leave the matrix; scale, tilt and the collider's
    // own offset from its body stay in it and are baked into the fixture's vertices.
    if (Rigidbody2D* own = UsableRigidbody(GetGameObjectPtr(), ignored))
    {
        Matrix4x4f rotationOnly = world;
        // Elements 12 to 14 are the translation. The body sits at this same transform, so only
        // scale and tilt remain: an object at (3, 4), turned 90 degrees about Z and scaled by 2,
        // yields a pure scale of 2.
        rotationOnly[12] = rotationOnly[13] = rotationOnly[14] = 0.0f;
        Matrix4x4f untwist;
        untwist.SetTR(Vector3f(0.0f, 0.0f, 0.0f), RotationAboutZ(-ZAngleOfRotation(transform.GetRotation())));
        MultiplyMatrices4x4(untwist, rotationOnly, colliderToBody);
        return own->GetBody();
    }
    for (Transform* ancestor = transform.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        Rigidbody2D* rigidbody = UsableRigidbody(ancestor->GetGameObjectPtr(), ignored);
        if (rigidbody == nullptr)
            continue;
        const Quaternionf untwist = RotationAboutZ(-ZAngleOfRotation(ancestor->GetRotation()));
        // SetTR rotates before it translates, so the position must be rotated by the same untwist
        // for its negative to cancel it. With an unrotated body at (5, 0) and a collider at (7,
        // 1), the matrix carries the offset (2, 1).
        const Vector3f position = RotateByQuaternion(untwist, ancestor->GetPosition());
        Matrix4x4f bodyFromWorld;
        bodyFromWorld.SetTR(Vector3f(-position.x, -position.y, -position.z), untwist);
        MultiplyMatrices4x4(bodyFromWorld, world, colliderToBody);
        return rigidbody->GetBody();
    }
    // Fixtures on the ground body get world coordinates baked in, so moving such a collider at all
    // means a rebuild.
    colliderToBody = world;
    return GetPhysics2DGroundBody();
}

// Completes the definition and creates the fixture; the caller only has to set the shape. Nothing
// is created for a disabled collider or an inactive object.
void Collider2D::AddFixtures(const Matrix4x4f& colliderToBody, b2FixtureDef& definition, b2Body& body)
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || !GetEnabled())
        return;
    GetFrictionAndBounciness(definition.friction, definition.restitution);
    Rigidbody2D* rigidbody = body.GetType() != b2_staticBody ? Rigidbody2D::FromBody(body) : nullptr;
    // The collider's own density counts only when its rigid body derives mass automatically;
    // otherwise 1 is used.
    m_FixtureDensity = rigidbody != nullptr && rigidbody->GetUseAutoMass() ? m_Density : 1.0f;
    // Box2D's own mass computation stays at zero: the rigid body's mass rule replaces it and reads
    // the density above.
    definition.density = 0.0f;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.isSensor = m_IsTrigger;
    definition.restitutionThreshold = GetBox2DTunables().velocityThreshold;
    m_Fixtures.resize_uninitialized(1);
    m_Fixtures[0] = body.CreateFixture(&definition);
    // Runs after CreateFixture so that the mass rule sees the new fixture.
    ResetMassData2D(body);
    // TransformChanged compares against these two, so they must describe exactly what was baked
    // into the fixture.
    m_CachedBodyMatrix = colliderToBody;
    m_CachedBodyScale = BodyScale(body);
}

// Local scale of the transform that carries the body's rigid body. Static bodies, and bodies
// without a reachable transform, give (1, 1, 1), so for them the scale test in TransformChanged
// cannot trigger a rebuild.
Vector3f Collider2D::BodyScale(const b2Body& body)
{
    const Rigidbody2D* rigidbody = body.GetType() != b2_staticBody ? Rigidbody2D::FromBody(body) : nullptr;
    const GameObject* gameObject = rigidbody != nullptr ? rigidbody->GetGameObjectPtr() : nullptr;
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalScale() : Vector3f(1.0f, 1.0f, 1.0f);
}

// Falls back in steps: the collider's material, then the default material of the 2D settings, then
// the constants of PhysicsMaterial2D. Both outputs are written in each case.
void Collider2D::GetFrictionAndBounciness(float& friction, float& bounciness) const
{
    const PhysicsMaterial2D* material = m_Material.Deref();
    if (material == nullptr)
    {
        if (const Physics2DSettings* settings = GetPhysics2DSettingsIfAny())
            material = settings->GetDefaultMaterial().Deref();
    }
    friction = material != nullptr ? material->GetFriction() : PhysicsMaterial2D::kDefaultFriction;
    bounciness = material != nullptr ? material->GetBounciness() : PhysicsMaterial2D::kDefaultBounciness;
}

void Collider2D::TransformChanged(int32_t changes)
{
    const Physics2DManager* manager = GetPhysics2DWorldManager();
    // The step's own write-back moves bodies, not the colliders on them.
    if (!IsInManager() || manager == nullptr || !manager->AreTransformMessagesEnabled())
        return;
    GameObject& gameObject = *GetGameObjectPtr();
    // A new parent may put the collider under another rigid body. The body it hangs on now is
    // compared with the one the hierarchy calls for, and a mismatch rebuilds at once, whatever the
    // matrices say.
    if ((changes & kParentingChanged) != 0 &&
        GetAttachedRigidbody(false) != FindAttachedRigidbody2D(gameObject, nullptr))
    {
        RecreateFixtures(true, nullptr);
        return;
    }
    Matrix4x4f colliderToBody;
    const b2Body* body = GetBodyRelativeMatrix(nullptr, colliderToBody);
    if (body == nullptr)
        return;
    const Vector3f scale = BodyScale(*body);
    // A collider that moves together with its rigid body keeps the same relative matrix and stops
    // here. If a child slides from (2, 1) to (2.5, 1) relative to its body, the element differs by
    // 0.5, far above kMatrixTolerance, and the fixtures are rebuilt.
    if (SqrMagnitude(scale - m_CachedBodyScale) <= kScaleToleranceSquared &&
        CompareApproximately(colliderToBody, m_CachedBodyMatrix, kMatrixTolerance))
        return;
    if ((changes & kPositionRotationAndScaleChanged) != 0)
        RecreateFixtures(true, nullptr);
}

void Collider2D::RefilterFixtures()
{
    // Filtering depends on the layer, not on the geometry, so Box2D is asked to filter the
    // existing fixtures again and no rebuild is needed.
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
    // A sleeping body is woken so that the next step acts on the new filtering.
    if (b2Body* body = GetBody(); body != nullptr && !body->IsAwake())
        body->SetAwake(true);
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    const b2Vec2 worldPoint(point.x, point.y);
    for (const b2Fixture* fixture : m_Fixtures)
    {
        // Edge and chain shapes have no interior, and Box2D answers false for them even when the
        // point lies on the line.
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), worldPoint))
            return true;
    }
    return false;
}

AABB Collider2D::GetBounds() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransform() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    // Without fixtures the result is a box of zero size at the transform's position.
    if (m_Fixtures.empty())
        return AABB(position, Vector3f(0.0f, 0.0f, 0.0f));
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Starting inverted makes the first child box replace both corners.
    b2Vec2 lower(kInfinity, kInfinity);
    b2Vec2 upper(-kInfinity, -kInfinity);
    for (const b2Fixture* fixture : m_Fixtures)
    {
        const b2Shape& shape = *fixture->GetShape();
        // Boxes of polygons and edges are shrunk by the skin so that it is not counted.
        const bool hasSkin = shape.GetType() == b2Shape::e_polygon || shape.GetType() == b2Shape::e_edge;
        const float skin = hasSkin ? shape.m_radius : 0.0f;
        for (int32 child = 0; child < shape.GetChildCount(); ++child)
        {
            b2AABB box;
            shape.ComputeAABB(&box, fixture->GetBody()->GetTransform(), child);
            // A polygon spanning 0 to 2 with a skin of 0.01 is reported as -0.01 to 2.01 and comes
            // back to 0 to 2, giving centre 1 and extent 1.
            lower = b2Min(lower, b2Vec2(box.lowerBound.x + skin, box.lowerBound.y + skin));
            upper = b2Max(upper, b2Vec2(box.upperBound.x - skin, box.upperBound.y - skin));
        }
    }
    // The box is flat: depth is zero and z comes from the transform, since Box2D knows only x and
    // y.
    return AABB(Vector3f((lower.x + upper.x) * 0.5f, (lower.y + upper.y) * 0.5f, position.z),
                Vector3f((upper.x - lower.x) * 0.5f, (upper.y - lower.y) * 0.5f, 0.0f));
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    // Both sides are squared, so a move of up to 1e-5 in length is ignored and causes no rebuild.
    if (SqrMagnitude(offset - m_Offset) <= kOffsetToleranceSquared)
        return;
    m_Offset = offset;
    RecreateFixtures(true, nullptr);
}

void Collider2D::SetIsTrigger(bool isTrigger)
{
    if (isTrigger == m_IsTrigger)
        return;
    // The flag reaches Box2D through the definition filled in AddFixtures, so it must be stored
    // before the rebuild.
    m_IsTrigger = isTrigger;
    RecreateFixtures(true, nullptr);
}

template<class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Density, "m_Density", kMetaHideInEditor);
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_UsedByEffector, "m_UsedByEffector");
    // Pads after the two bools so that the offset starts on an aligned position. Moving a field
    // across this call changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_Offset, "m_Offset");
}

IMPLEMENT_OBJECT_TRANSFER(Collider2D)
