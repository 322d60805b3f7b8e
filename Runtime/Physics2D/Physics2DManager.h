#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Modules/IPhysics2D.h"
#include "Runtime/Interfaces/RaycastHit.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/RaycastHit2D.h"

#include <cstdint>

class Collider2D;
class Rigidbody2D;

// The 2D physics module: steps the one 2D world once per fixed step, writes the bodies' poses back
// to their transforms, parents before children, and between fixed steps interpolates or
// extrapolates the bodies that ask for it. Rigid bodies sit in one list per transform depth and,
// when they interpolate, in the interpolation list; the links live in the bodies, so nothing here
// allocates per body. Main thread only.
class Physics2DManager : public IPhysics2D
{
public:
    typedef List<Rigidbody2D> RigidbodyList;
    // Depths of 63 and more share the last list.
    static constexpr int kDepthListCount = 64;

    Physics2DManager();
    ~Physics2DManager() override;

    // Hands interpolation over, steps the world, ends scheduled moves, writes the awake bodies'
    // poses back (a non-finite pose is reset to the origin) and reports the contacts.
    void FixedUpdate() override;
    // Moves the interpolated and extrapolated bodies' transforms to the frame's time.
    void Update() override;
    // The same for a frame the given seconds after the last fixed step, with that step's length.
    void InterpolateBodies(float elapsed, float timestep);

    ScriptingObjectPtr ConvertContactToScripting(const Contact2DRecord& record) override;

    // The queries over the world's fixtures (Physics2DQueries.cpp). Triggers count while the 2D
    // settings let queries hit them; a ray that starts inside a collider reports it at fraction 0
    // while the settings let queries start in colliders. A 3D ray meets a collider where it crosses
    // the collider's depth inside its shape.
    void RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                    const Physics2DQueryFilter& filter, dynamic_array<RaycastHit2D>& hits) override;
    // The first hits of RaycastAll, at most the buffer's size; how many were copied.
    size_t Raycast(const Vector2f& origin, const Vector2f& direction, float distance,
                   const Physics2DQueryFilter& filter, RaycastHit2D* buffer, size_t size);
    void OverlapPointAll(const Vector2f& point, const Physics2DQueryFilter& filter,
                         dynamic_array<Collider2D*>& colliders) override;
    // The nearest collider holding the point (the lowest depth), or null.
    Collider2D* OverlapPoint(const Vector2f& point, const Physics2DQueryFilter& filter);
    void GetRayIntersectionAll(const Ray& ray, float distance, uint32_t layerMask,
                               dynamic_array<RaycastHit2D>& hits) override;
    bool GetRayIntersection(const Ray& ray, float distance, uint32_t layerMask, RaycastHit2D& hit) override;
    Kestrum::GameObject* GetRaycastHitGameObject(const RaycastHit2D& hit) const override;
    // The colliders a circle of the radius touches first when moved from the origin along the
    // direction for the distance, nearest first, at most the buffer's size (Physics2DCircleCast.cpp).
    // A radius of at most 1e-4 touches nothing; an infinite distance goes 100000 units, the hits'
    // fractions then being the distances travelled; an origin, direction or radius that is not
    // finite is refused with a logged error.
    size_t CircleCast(const Vector2f& origin, const Vector2f& direction, float radius, float distance,
                      const Physics2DQueryFilter& filter, RaycastHit2D* buffer, size_t size);
    size_t BatchCircleCast(const CircleCast2DInput* inputs, size_t inputCount, CircleCast2DOutput* outputs,
                           size_t capacity, uint32_t layerMask, size_t limit) override;

    // Puts the body at the tail of the list of its transform's depth; returns the depth.
    int32_t AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);

    // The contact listener's bookkeeping for colliders and bodies whose fixtures change or go.
    void MarkColliderContacts(Collider2D& collider, Contact2DState state);
    void RemoveColliderContacts(Collider2D& collider);
    void RemoveRigidbodyContacts(Rigidbody2D& body);

    // Switches "OnTransformChanged" for every collider class off or on; colliders and rigid bodies
    // read the flag to tell the step's own transform writes from other changes.
    void SetTransformMessagesEnabled(bool enabled);
    bool AreTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    RigidbodyList& GetDepthList(int32_t depth);
    RigidbodyList& GetInterpolationList() { return m_InterpolationList; }

private:
    // RaycastAll, with the start-inside hits made whatever the settings say when asked.
    void CastRay(const Vector2f& origin, const Vector2f& direction, float distance, const Physics2DQueryFilter& filter,
                 bool forceStartInside, dynamic_array<RaycastHit2D>& hits);
    void WriteBack(Rigidbody2D& body, bool rebuildInterpolationList);
    static void Interpolate(Rigidbody2D& body, float elapsed, float ratio);

    RigidbodyList m_DepthLists[kDepthListCount];
    RigidbodyList m_InterpolationList;
    // Collider2D and every concrete class derived from it.
    dynamic_array<int32_t> m_ColliderClassIDs;
    bool m_TransformMessagesEnabled;
    bool m_InterpolationListDirty;
};
