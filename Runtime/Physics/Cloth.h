#pragma once

#include "Platform/PhysX/KitCloth.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cfloat>
#include <cstdint>

class CapsuleCollider;
class Mesh;
class SkinnedMeshRenderer;
class SphereCollider;

// How far a particle may leave its skinned position (not above 0: the particle is fixed) and how
// far behind its skinned surface the separation sphere sits. FLT_MAX leaves it unconstrained.
struct ClothSkinningCoefficient
{
    float maxDistance = FLT_MAX;
    float collisionSphereDistance = FLT_MAX;
};

// Two sphere colliders whose spheres, and the capsule between them, the cloth collides with.
struct ClothSpherePair
{
    PPtr<SphereCollider> first;
    PPtr<SphereCollider> second;
};

// Simulates the vertices of the game object's skinned mesh as kit cloth particles in the physics
// layer's cloth scene. Each frame the renderer hands over its freshly skinned vertices: they become
// the cloth's target pose, its motion and separation spheres; after the cloth scene's step the
// simulated positions and recomputed normals go back into the renderer's vertices.
//
// Not registered in the player: nothing places it.
class Cloth : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 60;
    static constexpr char kClassName[] = "Cloth";

    Cloth(MemoryLabel label, ObjectCreationMode mode);
    ~Cloth() override;
    int32_t GetDynamicClassID() const override { return kClassID; }
    void CleanupBeforeDelete() override;

    // Settings: a value out of range is logged and replaced; a kit cloth takes each change at once.
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    // Not above 0 is logged and replaced by 1, fully stiff.
    void SetStretchingStiffness(float value);
    bool GetUseTethers() const { return m_UseTethers; }
    void SetUseTethers(bool value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool value);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float value);
    float GetInertiaScale() const { return m_InertiaScale; }
    void SetInertiaScale(float value);
    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetCollisionMassScale() const { return m_CollisionMassScale; }
    void SetCollisionMassScale(float value);
    bool GetUseContinuousCollision() const { return m_UseContinuousCollision; }
    void SetUseContinuousCollision(bool value);
    bool GetUseVirtualParticles() const { return m_UseVirtualParticles; }
    void SetUseVirtualParticles(bool value);
    uint32_t GetSolverFrequency() const { return m_SolverFrequency; }
    void SetSolverFrequency(uint32_t value);
    float GetSleepThreshold() const { return m_SleepThreshold; }
    void SetSleepThreshold(float value);
    // 1 writes the simulated positions back as they are; below, they are blended towards the
    // skinned positions (0: the skinned mesh alone).
    float GetMotionBlendFactor() const { return m_MotionBlendFactor; }
    void SetMotionBlendFactor(float value);

    // One per particle; entries the cloth lacks are added unconstrained. An enabled cloth is made
    // anew with them.
    const dynamic_array<ClothSkinningCoefficient>& GetCoefficients() const { return m_Coefficients; }
    void SetCoefficients(const dynamic_array<ClothSkinningCoefficient>& coefficients);
    // The colliders the cloth collides with; an enabled cloth is made anew with them. The spheres
    // follow their colliders every frame.
    void SetCapsuleColliders(const dynamic_array<PPtr<CapsuleCollider>>& colliders);
    void SetSphereColliders(const dynamic_array<ClothSpherePair>& pairs);
    // The particles jump to the skinned positions at the next hand-over.
    void RequestTeleport() { m_Teleport = true; }

    kit3d::Cloth* GetKitCloth() const { return m_KitCloth; }
    const AABB& GetWorldBounds() const { return m_WorldBounds; }
    uint32_t GetParticleCount() const { return static_cast<uint32_t>(m_Particles.size()); }
    // The particle each renderer vertex became.
    const dynamic_array<uint16_t>& GetVertexRemap() const { return m_VertexRemap; }

    // The renderer's hand-over: the skinned positions (and normals, or null) with their stride,
    // written back after the step. A changed mesh re-creates the cloth first.
    void UpdateFromSkinnedMesh(void* vertices, void* normals, uint32_t stride);
    // After the cloth scene's step: the particles into the renderer's vertices, once per hand-over.
    void WriteBackToSkinnedMesh();

protected:
    void AddToManager() override;
    void RemoveFromManager() override {}

private:
    void Create();
    void ReleaseKitCloth();
    void ApplySettings();
    void SetUpCollision(bool addCapsules);
    void SetMotionAndSeparation(const uint8_t* vertices, const uint8_t* normals, uint32_t stride);
    void TeleportTo(const uint8_t* vertices, uint32_t stride);
    void RefreshWorldBounds();
    SkinnedMeshRenderer* FindRenderer() const;
    float MeanLossyScale() const;

    float m_BendingStiffness = 0.0f;
    float m_StretchingStiffness = 1.0f;
    bool m_UseTethers = true;
    bool m_UseGravity = true;
    float m_Damping = 0.0f;
    float m_InertiaScale = 1.0f;
    float m_Friction = 0.5f;
    float m_CollisionMassScale = 0.0f;
    bool m_UseContinuousCollision = true;
    bool m_UseVirtualParticles = false;
    uint32_t m_SolverFrequency = 300;
    float m_SleepThreshold = 0.1f;
    float m_MotionBlendFactor = 1.0f;

    dynamic_array<ClothSkinningCoefficient> m_Coefficients{MemoryLabel::Physics};
    dynamic_array<PPtr<CapsuleCollider>> m_CapsuleColliders{MemoryLabel::Physics};
    dynamic_array<ClothSpherePair> m_SphereColliders{MemoryLabel::Physics};

    kit3d::Cloth* m_KitCloth = nullptr;
    kit3d::ClothFabric* m_Fabric = nullptr;
    PPtr<SkinnedMeshRenderer> m_Renderer;
    PPtr<Mesh> m_Mesh;
    int32_t m_MeshVertexCount = -1;
    dynamic_array<kit3d::ClothParticle> m_Particles{MemoryLabel::Physics};
    dynamic_array<uint16_t> m_Triangles{MemoryLabel::Physics};
    dynamic_array<uint16_t> m_VertexRemap{MemoryLabel::Physics};
    dynamic_array<Vector3f> m_Normals{MemoryLabel::Physics};
    dynamic_array<PPtr<SphereCollider>> m_UniqueSpheres{MemoryLabel::Physics};
    dynamic_array<kit3d::ClothParticleMotionConstraint> m_MotionCentres{MemoryLabel::Physics};
    // The renderer's vertices of the latest hand-over, until they are written back.
    uint8_t* m_SkinnedVertices = nullptr;
    uint8_t* m_SkinnedNormals = nullptr;
    uint32_t m_SkinnedStride = 0;
    bool m_Teleport = false;
    bool m_HasFixedParticles = false;
    AABB m_WorldBounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
};

// Every particle's normal: the normalised sum of its triangles' edge cross products, (0, 0, 0)
// when the sum is not longer than 1e-5.
void ComputeClothNormals(const dynamic_array<kit3d::ClothParticle>& particles, const dynamic_array<uint16_t>& triangles,
                         dynamic_array<Vector3f>& normals);
