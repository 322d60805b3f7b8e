#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Physics/RaycastHit2D.h"

namespace corvane
{
template<class T>
class Array;
}
namespace System::Collections::Generic
{
template<class T>
class List;
}

namespace KestrumEngine
{
class Collider2D;

// The 2D queries. Depths are z values; the overloads without depths take every depth. A cast of
// no direction reports the colliders that hold its origin.
class Physics2D : public corvane::Object
{
    CORVANE_CLASS(Physics2D, corvane::Object)
    static void Initialize();

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    // The nearest hit; a miss gives an all-zero record with a null collider.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth);
    static void Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& raycastHit);
    // Every hit, nearest first.
    static corvane::Array<RaycastHit2D>* RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                    int32_t layerMask);
    // Every collider the 3D ray meets within the distance, nearest first.
    static corvane::Array<RaycastHit2D>* GetRayIntersectionAll(Ray ray, float distance, int32_t layerMask);
    // A collider that holds the point, or null.
    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask);
    static corvane::Array<Collider2D*>* OverlapPointAll(Vector2 point, int32_t layerMask);

    static int32_t INTERNAL_CALL_Internal_Raycast(Vector2* origin, Vector2* direction, float distance,
                                                  int32_t layerMask, float minDepth, float maxDepth,
                                                  RaycastHit2D* raycastHit);
    static corvane::Array<RaycastHit2D>* INTERNAL_CALL_RaycastAll(Vector2* origin, Vector2* direction, float distance,
                                                                  int32_t layerMask, float minDepth, float maxDepth);
    static corvane::Array<RaycastHit2D>* INTERNAL_CALL_GetRayIntersectionAll(Ray* ray, float distance,
                                                                             int32_t layerMask);
    static Collider2D* INTERNAL_CALL_OverlapPoint(Vector2* point, int32_t layerMask, float minDepth, float maxDepth);
    static corvane::Array<Collider2D*>* INTERNAL_CALL_OverlapPointAll(Vector2* point, int32_t layerMask, float minDepth,
                                                                      float maxDepth);

    // Made empty by the class initialiser; nothing reads it.
    static inline System::Collections::Generic::List<corvane::Object*>* m_LastDisabledRigidbody2D = nullptr;

private:
    static void EnsureInitialized();
};
}
