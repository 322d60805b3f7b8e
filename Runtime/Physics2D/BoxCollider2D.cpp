/*
 * Turns a size and an offset into a single Box2D polygon fixture. CreateFixtures computes the four
 * corners, maps them into the space of the body chosen by the base class, and hands the shape to
 * AddFixtures, which fills in material, trigger flag and owner. SetSize rebuilds through
 * RecreateFixtures, while Reset, ResetWithContext and CheckConsistency change only fields.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics2D/Box2DTunables.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PolygonValidation2D.h"
#include "Runtime/Rendering/RendererBounds.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>

namespace
{
constexpr float kSizeToleranceSquared = 1e-10f;
constexpr int kBoxCornerCount = 4;
}

BoxCollider2D::BoxCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode), m_Size(1.0f, 1.0f)
{
}

BoxCollider2D::~BoxCollider2D() = default;

int32_t BoxCollider2D::GetDynamicClassID() const
{
    return kClassID;
}

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    if (IsFinite(m_Size))
        m_Size = Vector2f(std::max(m_Size.x, kMinimumSize), std::max(m_Size.y, kMinimumSize));
    else
        m_Size = Vector2f(1.0f, 1.0f);
}

void BoxCollider2D::ResetWithContext()
{
    // Only the fields change: the awake that follows the addition builds the fixtures.
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    AABB bounds;
    if (gameObject == nullptr || !GetRendererLocalBounds(*gameObject, bounds))
        return;
    // Extents are half sizes, hence the doubling: an extent of (0.5, 1) gives size (1, 2). Depth
    // is ignored.
    m_Size = Vector2f(2.0f * bounds.m_Extent.x, 2.0f * bounds.m_Extent.y);
    m_Offset = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    if (SqrMagnitude(size - m_Size) <= kSizeToleranceSquared)
        return;
    // A NaN component fails the comparison and so becomes kMinimumSize too.
    m_Size = Vector2f(size.x > kMinimumSize ? size.x : kMinimumSize, size.y > kMinimumSize ? size.y : kMinimumSize);
    RecreateFixtures(true, nullptr);
}

void BoxCollider2D::CreateFixtures(Rigidbody2D* ignored)
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || GetPhysics2DWorld() == nullptr)
        return;
    KS_ERROR_RETURN_IF(IsPhysics2DWorldLocked(), , "A 2D collider cannot change while the 2D world steps");
    Matrix4x4f colliderToBody;
    // With no usable rigid body this is the ground body, and the matrix is then the plain world
    // matrix.
    b2Body* body = GetBodyRelativeMatrix(ignored, colliderToBody);
    const Vector2f half(m_Size.x * 0.5f, m_Size.y * 0.5f);
    // Counter-clockwise from the lower left: size (2, 1) at offset (1, 0) gives (0, -0.5), (2,
    // -0.5), (2, 0.5) and (0, 0.5).
    const Vector2f corners[kBoxCornerCount] = {
        Vector2f(m_Offset.x - half.x, m_Offset.y - half.y), Vector2f(m_Offset.x + half.x, m_Offset.y - half.y),
        Vector2f(m_Offset.x + half.x, m_Offset.y + half.y), Vector2f(m_Offset.x - half.x, m_Offset.y + half.y)};
    Vector2f mapped[kBoxCornerCount];
    b2Vec2 vertices[kBoxCornerCount];
    for (int i = 0; i < kBoxCornerCount; ++i)
    {
        const Matrix4x4f& m = colliderToBody;
        // The corners lie at z = 0, so the matrix's third column drops out, and the resulting z is
        // discarded, which projects a tilted box onto the XY plane.
        mapped[i] = Vector2f(m.Get(0, 0) * corners[i].x + m.Get(0, 1) * corners[i].y + m.Get(0, 3),
                             m.Get(1, 0) * corners[i].x + m.Get(1, 1) * corners[i].y + m.Get(1, 3));
        vertices[i].Set(mapped[i].x, mapped[i].y);
    }
    // A box collapsed by its scale or matrix simply has no fixture until a later rebuild.
    if (!IsValidPolygon2D(mapped, kBoxCornerCount))
        return;
    b2PolygonShape shape;
    shape.Set(vertices, kBoxCornerCount);
    // The shape starts with the library's compiled radius, so the current setting has to be
    // written over it.
    shape.m_radius = GetBox2DTunables().polygonRadius;
    b2FixtureDef definition;
    definition.shape = &shape;
    // Friction, restitution, density and the sensor flag are placeholders that AddFixtures
    // overwrites before it creates the fixture. The shape may live on the stack because Box2D
    // clones it.
    definition.friction = 0.2f;
    definition.restitution = 0.0f;
    definition.density = 0.0f;
    definition.isSensor = false;
    AddFixtures(colliderToBody, definition, *body);
}

template<class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(2);
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (transfer.IsStoredVersionAtMost(1))
        {
            // Runs after the base class has read its part, so the old centre replaces whatever
            // offset that left. The finite check is repeated here for the value just read.
            transfer.Transfer(m_Offset, "m_Center");
            if (!IsFinite(m_Offset))
                m_Offset = Vector2f(0.0f, 0.0f);
        }
    }
    transfer.Transfer(m_Size, "m_Size");
}

IMPLEMENT_OBJECT_TRANSFER(BoxCollider2D)
