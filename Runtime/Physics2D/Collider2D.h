#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include <cstdint>

class b2Body;
class b2Fixture;
struct b2FixtureDef;
class Rigidbody2D;
namespace Kestrum
{
class GameObject;
}

// The base of the components that give a game object a shape in the 2D world. While it is enabled
// on an active game object a collider owns Box2D fixtures; they hang on the body of the nearest
// usable Rigidbody2D (its own game object first, then the ancestors) or, without one, on the
// world's static ground body, with the shape expressed in that body's frame. Every change rebuilds
// the fixtures. Serialized after the behaviour part: "m_Density", "m_Material", "m_IsTrigger",
// "m_UsedByEffector", alignment, "m_Offset".
class Collider2D : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 53;
    static constexpr char kClassName[] = "Collider2D";

    Collider2D(MemoryLabel label, ObjectCreationMode mode);
    ~Collider2D() override;

    // Registers the transform and layer messages of every 2D collider class.
    static void InitializeClass();
    // The collider a fixture belongs to (its user data); null for a fixture of no collider.
    static Collider2D* FromFixture(const b2Fixture& fixture);

    // Fixtures that are still there (an object deleted without deactivation) leave the world.
    void CleanupBeforeDelete() override;
    // A load (mode 0) or a creation from code (bits 4 or 16) rebuilds the fixtures and wakes the
    // body they are on.
    void AwakeFromLoad(int32_t mode) override;
    // Density into [0, 1e6]; an offset that is not finite becomes (0, 0).
    void CheckConsistency() override;
    void Reset() override;
    // Removes the fixtures and forgets the collider's contact pairs.
    void Deactivate(int32_t reason) override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Wakes the bodies it touches, then destroys its fixtures (as a change: the contact pairs stay,
    // marked changed) and builds them again while it is enabled on an active game object; the
    // ignored rigid body (may be null) is passed over when the body is chosen.
    void RecreateFixtures(bool asChange, Rigidbody2D* ignored);
    void DestroyFixtures(bool asChange);
    // The rigid body its fixtures hang on; when they are on the ground body (or there are none)
    // and a search is asked for, the first Rigidbody2D on its game object or an ancestor.
    Rigidbody2D* GetAttachedRigidbody(bool searchHierarchy) const;
    // The Box2D body of its fixtures; null without fixtures.
    b2Body* GetBody() const;
    // False without a game object, on an inactive one or without fixtures; true when a fixture's
    // shape contains the world point.
    bool OverlapPoint(const Vector2f& point) const;
    // The union of the fixtures' boxes without the shapes' skin, at the transform's z; without
    // fixtures, zero extents at the transform's position.
    AABB GetBounds() const;
    // Beneath a change of at most 1e-5 in length nothing is rebuilt.
    void SetOffset(const Vector2f& offset);
    void SetIsTrigger(bool isTrigger);
    // Stored for the next build of the fixtures.
    void SetDensity(float density) { m_Density = density; }
    void SetMaterial(int32_t materialInstanceID) { m_Material.SetInstanceID(materialInstanceID); }

    const Vector2f& GetOffset() const { return m_Offset; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    float GetDensity() const { return m_Density; }
    bool IsUsedByEffector() const { return m_UsedByEffector; }
    // The density the mass of its fixtures is computed with: m_Density when they were built on a
    // body with auto mass, else 1. Box2D itself is given density 0 for every fixture (see the
    // rigid body's mass rule).
    float GetFixtureDensity() const { return m_FixtureDensity; }
    size_t GetFixtureCount() const { return m_Fixtures.size(); }
    b2Fixture* GetFixture(size_t index) const
    {
        KS_ASSERT(index < m_Fixtures.size());
        return m_Fixtures[index];
    }

    // Message handlers.
    void TransformChanged(int32_t changes);
    // Box2D filters the fixtures' pairs again at the next step; a sleeping body is woken.
    void RefilterFixtures();

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
    // Builds the shape's fixtures (nothing while the game object is inactive).
    virtual void CreateFixtures(Rigidbody2D* ignored) = 0;

    // The body the fixtures go on and the matrix from the collider's local space into its frame.
    b2Body* GetBodyRelativeMatrix(Rigidbody2D* ignored, Matrix4x4f& colliderToBody) const;
    // Completes the definition (material, density, sensor, owner) and creates the one fixture.
    void AddFixtures(const Matrix4x4f& colliderToBody, b2FixtureDef& definition, b2Body& body);

    PPtr<PhysicsMaterial2D> m_Material;
    Vector2f m_Offset;
    float m_Density;
    bool m_IsTrigger;
    bool m_UsedByEffector;

private:
    void GetFrictionAndBounciness(float& friction, float& bounciness) const;
    void WakeTouchingBodies();
    // The local scale of the body's rigid body's transform, (1, 1, 1) for the ground body.
    static Vector3f BodyScale(const b2Body& body);

    dynamic_array<b2Fixture*> m_Fixtures;
    Matrix4x4f m_CachedBodyMatrix;
    Vector3f m_CachedBodyScale;
    float m_FixtureDensity;
};

template<>
inline constexpr bool kIsAbstractClass<Collider2D> = true;

// The rigid body a collider of the game object would attach to: the game object's own when it is
// not the ignored one and its game object is active, else the first such up the ancestors.
Rigidbody2D* FindAttachedRigidbody2D(Kestrum::GameObject& gameObject, Rigidbody2D* ignored);
