#pragma once

#include "Runtime/ObjectModel/Component.h"

// The base of the 3D colliders. Their shapes live in the physics module, which this host does not
// have: the components exist, take part in the component rules and are copied with their game
// objects, and have no simulated shape.
class Collider : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 56;
    static constexpr char kClassName[] = "Collider";

    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;
};

template<>
inline constexpr bool kIsAbstractClass<Collider> = true;

// One concrete collider class per shape: ID and name, nothing more.
template<int32_t ClassID, const char* Name>
class ColliderOfShape : public Collider
{
public:
    typedef Collider Super;
    static constexpr int32_t kClassID = ClassID;
    static constexpr const char* kClassName = Name;

    ColliderOfShape(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}
    int32_t GetDynamicClassID() const override { return kClassID; }
};

inline constexpr char kMeshColliderName[] = "MeshCollider";
inline constexpr char kBoxColliderName[] = "BoxCollider";
inline constexpr char kSphereColliderName[] = "SphereCollider";
inline constexpr char kCapsuleColliderName[] = "CapsuleCollider";

typedef ColliderOfShape<64, kMeshColliderName> MeshCollider;
typedef ColliderOfShape<65, kBoxColliderName> BoxCollider;
typedef ColliderOfShape<135, kSphereColliderName> SphereCollider;
typedef ColliderOfShape<136, kCapsuleColliderName> CapsuleCollider;
