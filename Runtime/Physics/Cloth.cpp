/*
 * Simulates a skinned mesh as cloth in the kit and writes the result back over the skinned
 * vertices. Create welds the mesh into particles, builds the fabric and the kit cloth, and applies
 * the stored settings. Then each frame has two halves: UpdateFromSkinnedMesh hands over the
 * skinned buffers, constraints and collision spheres, and WriteBackToSkinnedMesh copies the
 * simulated particles into those same buffers. m_VertexRemap links the two sides, mapping every
 * mesh vertex to its particle. Particles, constraints and spheres share one frame: the transform's
 * position and rotation, with the scale already multiplied in. Changes to coefficients or collider
 * lists rebuild the cloth, while the other settings go to the running one.
 */
#include "Runtime/Physics/Cloth.h"

#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitScene.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Keeps a capsule's radius and segment above zero, so its two end spheres do not share one centre.
constexpr float kMinimumCapsuleSize = 1e-5f;

// The setters' checks: a value out of range is logged (without a context) and replaced.
float ClothAtLeast(float value, float minimum, const char* message)
{
    // Written so that a NaN fails the test and is replaced as well.
    if (value >= minimum)
        return value;
    ErrorString(message);
    return minimum;
}

float ClothWithinUnit(float value)
{
    if (value < 0.0f)
    {
        ErrorString("value must be greater than or equal to 0");
        return 0.0f;
    }
    if (value > 1.0f)
    {
        ErrorString("value must be smaller than or equal to 1");
        return 1.0f;
    }
    return value;
}

kit3d::Vec3 ReadClothVector(const uint8_t* at)
{
    // Copied bytewise because the position inside a strided vertex buffer need not be aligned for
    // a Vec3.
    kit3d::Vec3 value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void WriteClothVector(uint8_t* at, const kit3d::Vec3& value)
{
    std::memcpy(at, &value, sizeof(value));
}

kit3d::Vec3 MultiplyByScaleMatrix(const Matrix3x3f& m, const Vector3f& v)
{
    // Row times column, with the first index of Get as the row. The full matrix is used because a
    // world scale under rotated parents can hold shear, which three factors could not express.
    return kit3d::Vec3(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                       m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                       m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// The component must be attached to a game object that has a transform; neither pointer is tested
// here.
Transform& ClothTransformOf(const Kestrum::Component& component)
{
    return *component.GetGameObjectPtr()->QueryTransform();
}

float ClothAxis(const Vector3f& v, int32_t axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// A collider that is gone, disabled or on an inactive game object takes no part in the cloth's
// collision.
bool IsLiveClothCollider(const Collider* collider)
{
    return collider != nullptr && collider->GetEnabled() && collider->GetGameObjectPtr() != nullptr &&
           collider->GetGameObjectPtr()->IsActive();
}

// Undoes a locked particle set on every way out.
class ScopedParticleLock
{
public:
    explicit ScopedParticleLock(kit3d::Cloth& cloth) : m_Data(cloth.lockParticleData()) {}
    ~ScopedParticleLock()
    {
        // The lock may have been refused, in which case there is nothing to undo. Callers test the
        // object before using the arrow operator.
        if (m_Data != nullptr)
            m_Data->unlock();
    }
    ScopedParticleLock(const ScopedParticleLock&) = delete;
    ScopedParticleLock& operator=(const ScopedParticleLock&) = delete;
    kit3d::ClothParticleData* operator->() const { return m_Data; }
    explicit operator bool() const { return m_Data != nullptr; }

private:
    kit3d::ClothParticleData* m_Data;
};
}

// Gives each particle the normalized sum of the cross products of its triangles. A cross product
// is as long as twice the triangle's area, so larger triangles pull the normal more. For corners
// (0,0,0), (1,0,0) and (0,1,0) each corner gains (0,0,1).
void ComputeClothNormals(const dynamic_array<kit3d::ClothParticle>& particles, const dynamic_array<uint16_t>& triangles,
                         dynamic_array<Vector3f>& normals)
{
    dynamic_array<kit3d::Vec3> sums(MemoryLabel::TempAlloc);
    sums.resize_uninitialized(particles.size());
    std::fill(sums.begin(), sums.end(), kit3d::Vec3());
    for (size_t index = 0; index + 2 < triangles.size(); index += 3)
    {
        const kit3d::Vec3& a = particles[triangles[index]].pos;
        const kit3d::Vec3 cross =
            (particles[triangles[index + 1]].pos - a).cross(particles[triangles[index + 2]].pos - a);
        for (size_t corner = 0; corner < 3; ++corner)
            sums[triangles[index + corner]] += cross;
    }
    normals.resize_uninitialized(particles.size());
    for (size_t index = 0; index < sums.size(); ++index)
    {
        const float length = sums[index].magnitude();
        // A particle in no triangle, or one whose triangles cancel out, gets a zero normal rather
        // than a division by almost nothing.
        normals[index] = length > 1e-5f ? FromKit(sums[index] / length) : Vector3f(0.0f, 0.0f, 0.0f);
    }
}

Cloth::Cloth(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

Cloth::~Cloth() = default;

void Cloth::CleanupBeforeDelete()
{
    // The kit objects are released here and not in the destructor, which does nothing of its own.
    // It comes before the base class cleanup.
    ReleaseKitCloth();
    Super::CleanupBeforeDelete();
}

void Cloth::AddToManager()
{
    // A cloth that already runs is kept, so being added again does not reset the simulation.
    if (m_KitCloth == nullptr)
        Create();
}

SkinnedMeshRenderer* Cloth::FindRenderer() const
{
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<SkinnedMeshRenderer>() : nullptr;
}

float Cloth::MeanLossyScale() const
{
    const Vector3f scale = ClothTransformOf(*this).GetWorldScaleLossy();
    // Reduces the scale to one factor for the constraint radii, as a sphere can't be stretched per
    // axis: a scale of (1, 2, 3) gives 2.
    return (scale.x + scale.y + scale.z) / 3.0f;
}

// Returns to the state without a kit cloth and may be called at any time, also when nothing or
// only the fabric was made. The cloth goes before the fabric it was built from. The hand-over
// pointers are cleared too, so a later write-back finds nothing to write.
void Cloth::ReleaseKitCloth()
{
    if (m_KitCloth != nullptr)
        m_KitCloth->release();
    if (m_Fabric != nullptr)
        m_Fabric->release();
    m_KitCloth = nullptr;
    m_Fabric = nullptr;
    m_SkinnedVertices = m_SkinnedNormals = nullptr;
    // The renderer this cloth drives, found by reference: a cloth being destroyed may have left its
    // game object already.
    if (SkinnedMeshRenderer* renderer = m_Renderer.Deref(); renderer != nullptr && renderer->GetCloth() == this)
        renderer->SetCloth(nullptr);
    m_Renderer = PPtr<SkinnedMeshRenderer>();
}

// Builds everything from the renderer's current mesh, after dropping what was there. It can stop
// at several points and then leaves m_KitCloth null, which the setters and the per-frame methods
// test for. The order matters: triangles and particles come first, the fabric is made from them,
// the cloth from the fabric, and the settings go in last because they need the cloth.
void Cloth::Create()
{
    ReleaseKitCloth();
    SkinnedMeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr)
    {
        ErrorString("Cannot initialize Cloth: Missing SkinnedMeshRenderer component", GetInstanceID());
        return;
    }
    renderer->SetCloth(this);
    m_Renderer = PPtr<SkinnedMeshRenderer>(renderer->GetInstanceID());
    Mesh* mesh = renderer->GetMesh();
    if (mesh == nullptr)
        return;
    const int32_t vertexCount = static_cast<int32_t>(mesh->GetSharedMeshData().m_VertexData.GetVertexCount());
    // Coefficients are stored per particle and fit only the mesh they were set for, so another
    // mesh or a changed vertex count discards them.
    if (m_Mesh.GetInstanceID() != mesh->GetInstanceID() || m_MeshVertexCount != vertexCount)
        m_Coefficients.clear();
    // Recorded before the steps that can fail, so UpdateFromSkinnedMesh does not retry the same
    // unchanged mesh at every call.
    m_Mesh = PPtr<Mesh>(mesh->GetInstanceID());
    m_MeshVertexCount = vertexCount;

    CollisionMeshData data;
    if (!ExtractCollisionData(*mesh, data))
    {
        ErrorString("Cannot initialize Cloth: Unable to extract collision mesh", GetInstanceID());
        return;
    }
    m_Triangles = data.indices;
    m_VertexRemap = data.remap;
    // A triangle with two equal corners takes the last triangle's place.
    for (size_t index = 0; index + 2 < m_Triangles.size();)
    {
        const uint16_t* corners = &m_Triangles[index];
        if (corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2])
        {
            index += 3;
            continue;
        }
        // The index stays where it is, so the triangle moved in is tested next. With triangles A,
        // B, C and a degenerate A, C takes the first place, the list shrinks to C, B and C is
        // checked. Triangle order isn't kept.
        std::memcpy(&m_Triangles[index], &m_Triangles[m_Triangles.size() - 3], 3 * sizeof(uint16_t));
        m_Triangles.resize_uninitialized(m_Triangles.size() - 3);
    }

    PhysicsManager* manager = GetPhysicsManagerIfAny();
    kit3d::Physics* physics = GetPhysicsSDK();
    kit3d::Scene* scene = manager != nullptr ? GetOrCreateClothScene(*manager) : nullptr;
    if (physics == nullptr || scene == nullptr)
        return;

    const Matrix3x3f scale = ClothTransformOf(*this).GetWorldScale();
    // Particles without a stored coefficient get a default one, so the list can be indexed by any
    // particle from here on.
    while (m_Coefficients.size() < data.vertices.size())
        m_Coefficients.push_back(ClothSkinningCoefficient());
    m_Particles.resize_uninitialized(data.vertices.size());
    m_HasFixedParticles = false;
    bool anyFree = false;
    for (size_t index = 0; index < data.vertices.size(); ++index)
    {
        // A particle that may not leave its skinned position gets an inverse weight of 0, which
        // the solver treats as immovable; all others get 1.
        const bool free = m_Coefficients[index].maxDistance > 0.0f;
        m_Particles[index] =
            kit3d::ClothParticle(MultiplyByScaleMatrix(scale, data.vertices[index]), free ? 1.0f : 0.0f);
        anyFree |= free;
        m_HasFixedParticles |= !free;
    }
    ComputeClothNormals(m_Particles, m_Triangles, m_Normals);
    // An empty particle list ends here too, so taking the address of element 0 below is valid.
    if (!anyFree)
    {
        LogString("All cloth particles are fixed so the Cloth component is not initialized", GetInstanceID());
        return;
    }

    kit3d::ClothMeshDesc description;
    // Points and inverse weights are read out of the same particle array, each with the whole
    // particle as its stride.
    description.points = {&m_Particles[0].pos, sizeof(kit3d::ClothParticle), static_cast<uint32_t>(m_Particles.size())};
    description.invMasses = {&m_Particles[0].invWeight, sizeof(kit3d::ClothParticle),
                             static_cast<uint32_t>(m_Particles.size())};
    description.triangles = {m_Triangles.data(), 3 * sizeof(uint16_t), static_cast<uint32_t>(m_Triangles.size() / 3)};
    // The fabric is made from particles in the transform's unrotated frame, so the scene's gravity
    // is turned into that frame as well.
    const kit3d::Vec3 gravity = ToKit(ClothTransformOf(*this).GetRotation()).rotateInv(scene->getGravity());
    m_Fabric = kit3d::clothFabricCreate(*physics, description, gravity, true);
    if (m_Fabric == nullptr)
    {
        ErrorString("Cannot initialize Cloth: Could not create the cloth fabric", GetInstanceID());
        return;
    }
    m_KitCloth = physics->createCloth(kit3d::Transform(kit3d::Vec3()), *m_Fabric, m_Particles.data(), 0);
    if (m_KitCloth == nullptr)
    {
        // Lets go of the fabric, which would otherwise be held without a cloth.
        ReleaseKitCloth();
        return;
    }
    // The capsules are added only here, on a fresh cloth; the per-frame calls pass false and move
    // the spheres the capsules refer to.
    SetUpCollision(true);
    m_KitCloth->userData = this;
    scene->addActor(*m_KitCloth);
    m_SkinnedVertices = m_SkinnedNormals = nullptr;
    RefreshWorldBounds();
    ApplySettings();
}

// Sends the stored values through their own setters, so values that came from loaded data pass the
// same range checks. m_HasFixedParticles and m_Triangles must be current, since the tether and
// virtual particle setters read them. The motion blend factor is absent because it is read from
// the member whenever it is needed.
void Cloth::ApplySettings()
{
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetUseTethers(m_UseTethers);
    SetUseGravity(m_UseGravity);
    SetDamping(m_Damping);
    SetInertiaScale(m_InertiaScale);
    SetFriction(m_Friction);
    SetCollisionMassScale(m_CollisionMassScale);
    SetUseContinuousCollision(m_UseContinuousCollision);
    SetUseVirtualParticles(m_UseVirtualParticles);
    SetSolverFrequency(m_SolverFrequency);
    SetSleepThreshold(m_SleepThreshold);
}

void Cloth::SetBendingStiffness(float value)
{
    m_BendingStiffness = ClothWithinUnit(value);
    if (m_KitCloth == nullptr)
        return;
    // The configuration is read, changed and set again so that its other fields keep their values.
    // The stretching setter does the same for each of its phases.
    kit3d::ClothStretchConfig config = m_KitCloth->getStretchConfig(kit3d::ClothFabricPhaseType::eBENDING);
    config.stiffness = m_BendingStiffness;
    m_KitCloth->setStretchConfig(kit3d::ClothFabricPhaseType::eBENDING, config);
}

void Cloth::SetStretchingStiffness(float value)
{
    if (value <= 0.0f)
    {
        // Fully stiff keeps the cloth whole.
        ErrorString("value must be greater than 0");
        // Zero and negative values become 1, not the nearest allowed value, which would be almost
        // no stiffness at all.
        value = 1.0f;
    }
    m_StretchingStiffness = ClothWithinUnit(value);
    if (m_KitCloth == nullptr)
        return;
    for (const kit3d::ClothFabricPhaseType phase :
         {kit3d::ClothFabricPhaseType::eVERTICAL, kit3d::ClothFabricPhaseType::eHORIZONTAL})
    {
        kit3d::ClothStretchConfig config = m_KitCloth->getStretchConfig(phase);
        config.stiffness = m_StretchingStiffness;
        m_KitCloth->setStretchConfig(phase, config);
    }
}

void Cloth::SetUseTethers(bool value)
{
    m_UseTethers = value;
    // Tethers hold particles to fixed ones, so without a fixed particle their stiffness is set to
    // 0 even when they are wanted. The wish itself stays in m_UseTethers and counts again after
    // the next Create.
    if (m_KitCloth != nullptr)
        m_KitCloth->setTetherConfig(kit3d::ClothTetherConfig{value && m_HasFixedParticles ? 1.0f : 0.0f, 1.0f});
}

void Cloth::SetUseGravity(bool value)
{
    m_UseGravity = value;
    // The kit's flag disables gravity, hence the negation.
    if (m_KitCloth != nullptr)
        m_KitCloth->setActorFlag(kit3d::eDISABLE_GRAVITY, !value);
}

void Cloth::SetDamping(float value)
{
    m_Damping = ClothWithinUnit(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setDampingCoefficient(kit3d::Vec3(m_Damping, m_Damping, m_Damping));
}

void Cloth::SetInertiaScale(float value)
{
    m_InertiaScale = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setInertiaScale(value);
}

void Cloth::SetFriction(float value)
{
    m_Friction = ClothWithinUnit(value);
    if (m_KitCloth != nullptr)
        m_KitCloth->setFrictionCoefficient(m_Friction);
}

void Cloth::SetCollisionMassScale(float value)
{
    m_CollisionMassScale = ClothAtLeast(value, 0.0f, "value must be greater than or equal to 0");
    if (m_KitCloth != nullptr)
        m_KitCloth->setCollisionMassScale(m_CollisionMassScale);
}

void Cloth::SetUseContinuousCollision(bool value)
{
    m_UseContinuousCollision = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setClothFlag(kit3d::eCLOTH_SWEPT_CONTACT, value);
}

// Adds one virtual particle at the centre of every triangle, so that colliders also meet the cloth
// between its real particles. Turning the option off replaces them with an empty set.
void Cloth::SetUseVirtualParticles(bool value)
{
    m_UseVirtualParticles = value;
    if (m_KitCloth == nullptr)
        return;
    if (!value)
    {
        m_KitCloth->setVirtualParticles(0, nullptr, 0, nullptr);
        return;
    }
    const kit3d::Vec3 third(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
    dynamic_array<uint32_t> indices(MemoryLabel::TempAlloc);
    for (size_t index = 0; index + 2 < m_Triangles.size(); index += 3)
    {
        for (size_t corner = 0; corner < 3; ++corner)
            indices.push_back(m_Triangles[index + corner]);
        // Each virtual particle takes four numbers: three particle indices and the index of its
        // weights. All use the one entry at 0, a third for each corner, so a triangle 3, 5, 7
        // becomes 3, 5, 7, 0.
        indices.push_back(0);
    }
    m_KitCloth->setVirtualParticles(static_cast<uint32_t>(indices.size() / 4), indices.data(), 1, &third);
}

void Cloth::SetSolverFrequency(uint32_t value)
{
    if (value < 1)
    {
        ErrorString("value must be greater than or equal to 1");
        value = 1;
    }
    m_SolverFrequency = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setSolverFrequency(static_cast<float>(value));
}

void Cloth::SetSleepThreshold(float value)
{
    m_SleepThreshold = ClothAtLeast(value, 0.0f, "value must be greater than or equal to 0");
    if (m_KitCloth != nullptr)
        m_KitCloth->setSleepLinearVelocity(m_SleepThreshold);
}

void Cloth::SetMotionBlendFactor(float value)
{
    // Nothing is sent to the kit: the factor is used when the motion constraints are set and when
    // positions are written back.
    m_MotionBlendFactor = ClothWithinUnit(value);
}

void Cloth::SetCoefficients(const dynamic_array<ClothSkinningCoefficient>& coefficients)
{
    m_Coefficients = coefficients;
    // Which particles are fixed is part of the fabric: a running cloth is made anew.
    if (IsInManager())
        Create();
}

void Cloth::SetCapsuleColliders(const dynamic_array<PPtr<CapsuleCollider>>& colliders)
{
    m_CapsuleColliders = colliders;
    // The capsules name their spheres by index: a running cloth is made anew.
    if (IsInManager())
        Create();
}

void Cloth::SetSphereColliders(const dynamic_array<ClothSpherePair>& pairs)
{
    m_SphereColliders = pairs;
    // The capsules name their spheres by index: a running cloth is made anew.
    if (IsInManager())
        Create();
}

// Spheres from the sphere colliders (one per live collider), capsules between the pairs' two
// spheres and each capsule collider's two end spheres, in the renderer's frame without scale.
void Cloth::SetUpCollision(bool addCapsules)
{
    const Transform& frame = ClothTransformOf(*this);
    // World positions are brought into the cloth's frame by the inverse of position and rotation
    // alone. The scale is left out because the particles already contain it.
    const kit3d::Transform toLocal = ToKit(frame.GetPosition(), frame.GetRotation()).getInverse();
    dynamic_array<kit3d::ClothCollisionSphere> spheres(MemoryLabel::TempAlloc);
    dynamic_array<uint32_t> capsules(MemoryLabel::TempAlloc);
    m_UniqueSpheres.clear();
    // Returns the index of a collider's sphere, adding it at first use, or -1 for a collider that
    // is not live. A collider named in several pairs thus gets one sphere. m_UniqueSpheres and
    // spheres grow together here, so an index into one is valid for the other; that holds because
    // the capsule colliders' end spheres are appended only afterwards.
    const auto sphereIndex = [&](const PPtr<SphereCollider>& reference) -> int32_t {
        SphereCollider* collider = reference.Deref();
        if (!IsLiveClothCollider(collider))
            return -1;
        for (size_t index = 0; index < m_UniqueSpheres.size(); ++index)
        {
            if (m_UniqueSpheres[index] == reference)
                return static_cast<int32_t>(index);
        }
        m_UniqueSpheres.push_back(reference);
        const Vector3f centre = ClothTransformOf(*collider).TransformPoint(collider->GetCenter());
        spheres.push_back(kit3d::ClothCollisionSphere{toLocal.transform(ToKit(centre)), collider->GetScaledRadius()});
        return static_cast<int32_t>(spheres.size() - 1);
    };
    for (const ClothSpherePair& pair : m_SphereColliders)
    {
        const int32_t first = sphereIndex(pair.first);
        const int32_t second = sphereIndex(pair.second);
        // If one collider of a pair is missing, or both are the same, the remaining sphere still
        // collides on its own but no capsule is made.
        if (first >= 0 && second >= 0 && first != second)
        {
            capsules.push_back(uint32_t(first));
            capsules.push_back(uint32_t(second));
        }
    }
    for (const PPtr<CapsuleCollider>& reference : m_CapsuleColliders)
    {
        CapsuleCollider* capsule = reference.Deref();
        if (!IsLiveClothCollider(capsule))
            continue;
        const Transform& transform = ClothTransformOf(*capsule);
        const Vector3f scale = transform.GetWorldScaleLossy();
        // Stored data may hold any number; as the collider does, only 0..2 name an axis.
        const int32_t stored = capsule->GetDirection();
        const int32_t axis = stored >= 0 && stored <= 2 ? stored : 0;
        const float along = std::fabs(ClothAxis(scale, axis));
        // The radius follows the larger scale of the two other axes; for axis 1 these are 2 and 0.
        const float across =
            std::max(std::fabs(ClothAxis(scale, (axis + 1) % 3)), std::fabs(ClothAxis(scale, (axis + 2) % 3)));
        const float radius = std::max(capsule->GetRadius() * across, kMinimumCapsuleSize);
        // The height includes both caps, so the segment between the sphere centres is the height
        // less two radii. At scale 1, height 2 and radius 0.5 leave 1, putting the centres 0.5
        // either way from the middle. Height 1 with the same radius leaves 0, which is raised to
        // the minimum.
        const float segment =
            std::max(std::max(capsule->GetHeight() * along, kMinimumCapsuleSize) - 2.0f * radius, kMinimumCapsuleSize);
        kit3d::Vec3 direction;
        direction[axis] = 1.0f;
        direction = ToKit(transform.GetRotation()).rotate(direction) * (segment * 0.5f);
        const kit3d::Vec3 centre = ToKit(transform.TransformPoint(capsule->GetCenter()));
        const uint32_t first = static_cast<uint32_t>(spheres.size());
        spheres.push_back(kit3d::ClothCollisionSphere{toLocal.transform(centre + direction), radius});
        spheres.push_back(kit3d::ClothCollisionSphere{toLocal.transform(centre - direction), radius});
        capsules.push_back(first);
        capsules.push_back(first + 1);
    }
    m_KitCloth->setCollisionSpheres(spheres.data(), static_cast<uint32_t>(spheres.size()));
    if (!addCapsules)
        return;
    for (size_t index = 0; index + 1 < capsules.size(); index += 2)
        m_KitCloth->addCollisionCapsule(capsules[index], capsules[index + 1]);
}

// First half of the frame: takes the freshly skinned buffers, whose positions serve as targets for
// the particles, and keeps the pointers for WriteBackToSkinnedMesh. Nothing is written to the
// buffers here. The caller must keep them alive until the write-back.
void Cloth::UpdateFromSkinnedMesh(void* vertices, void* normals, uint32_t stride)
{
    SkinnedMeshRenderer* renderer = FindRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    // A different mesh or vertex count makes the remap and the fabric useless, so the cloth is
    // rebuilt before anything reads the buffers through them.
    if (mesh == nullptr || mesh->GetInstanceID() != m_Mesh.GetInstanceID() ||
        static_cast<int32_t>(mesh->GetSharedMeshData().m_VertexData.GetVertexCount()) != m_MeshVertexCount)
        Create();
    if (m_KitCloth == nullptr || vertices == nullptr)
        return;
    const Transform& frame = ClothTransformOf(*this);
    // The target pose lets the kit move the cloth's frame over the step, so that the motion acts
    // on the particles as inertia.
    m_KitCloth->setTargetPose(ToKit(frame.GetPosition(), frame.GetRotation()));
    const uint8_t* skinned = static_cast<const uint8_t*>(vertices);
    // Outside play mode the cloth is put on the skinned pose at every call; in play mode this
    // happens once per request.
    if (m_Teleport || !IsPlayModeActive())
    {
        m_Teleport = false;
        TeleportTo(skinned, stride);
    }
    SetMotionAndSeparation(skinned, static_cast<const uint8_t*>(normals), stride);
    m_SkinnedVertices = static_cast<uint8_t*>(vertices);
    m_SkinnedNormals = static_cast<uint8_t*>(normals);
    m_SkinnedStride = stride;
    SetUpCollision(false);
}

void Cloth::TeleportTo(const uint8_t* vertices, uint32_t stride)
{
    // Works on a copy so that each particle keeps its inverse weight and only its position
    // changes. The inner block ends the lock before setParticles is called.
    dynamic_array<kit3d::ClothParticle> particles(MemoryLabel::TempAlloc);
    {
        ScopedParticleLock lock(*m_KitCloth);
        if (!lock)
            return;
        particles.assign(lock->particles, lock->particles + m_KitCloth->getNbParticles());
    }
    // Vertices welded into one particle each write it, and the last one stays.
    for (size_t vertex = 0; vertex < m_VertexRemap.size(); ++vertex)
        particles[m_VertexRemap[vertex]].pos = ReadClothVector(vertices + vertex * stride);
    // The same list serves as current and previous state, so the jump gives the particles no
    // velocity.
    m_KitCloth->setParticles(particles.data(), particles.data());
    const Transform& frame = ClothTransformOf(*this);
    // Setting the global pose moves the frame at once, without the inertia a target pose would
    // cause.
    m_KitCloth->setGlobalPose(ToKit(frame.GetPosition(), frame.GetRotation()));
}

// Limits each particle to a sphere around its skinned position and, when normals are given, keeps
// it out of a second sphere. Both lists are indexed by particle and sized without being
// initialized, so they rely on the remap naming every particle at least once.
void Cloth::SetMotionAndSeparation(const uint8_t* vertices, const uint8_t* normals, uint32_t stride)
{
    const size_t count = m_Particles.size();
    const float scale = MeanLossyScale();
    m_MotionCentres.resize_uninitialized(count);
    bool anyFinite = false;
    for (size_t vertex = 0; vertex < m_VertexRemap.size(); ++vertex)
    {
        const uint16_t particle = m_VertexRemap[vertex];
        const float maxDistance = m_Coefficients[particle].maxDistance;
        // FLT_MAX means no limit and must not be scaled: times 2 it would become infinity, times
        // 0.5 a real limit, and both would count as finite below.
        const float radius = maxDistance == FLT_MAX ? FLT_MAX : maxDistance * scale;
        m_MotionCentres[particle] =
            kit3d::ClothParticleMotionConstraint{ReadClothVector(vertices + vertex * stride), radius};
        anyFinite |= radius != FLT_MAX;
    }
    // A blend factor other than 1 needs the list even if no particle is limited, because the
    // write-back reads the skinned positions from it.
    if (anyFinite || m_MotionBlendFactor != 1.0f)
        m_KitCloth->setMotionConstraints(m_MotionCentres.data());
    else
        m_KitCloth->setMotionConstraints(nullptr);

    // Without normals the separation constraints stay as they were.
    if (normals == nullptr)
        return;
    Mesh* mesh = m_Mesh.Deref();
    const Vector3f extents = mesh != nullptr ? mesh->GetLocalAABB().m_Extent : Vector3f(0.0f, 0.0f, 0.0f);
    const float extentLength = std::sqrt(extents.x * extents.x + extents.y * extents.y + extents.z * extents.z);
    dynamic_array<kit3d::ClothParticleSeparationConstraint> separation(MemoryLabel::TempAlloc);
    separation.resize_uninitialized(count);
    anyFinite = false;
    for (size_t vertex = 0; vertex < m_VertexRemap.size(); ++vertex)
    {
        const uint16_t particle = m_VertexRemap[vertex];
        const ClothSkinningCoefficient& coefficient = m_Coefficients[particle];
        // The mesh's extent caps the sphere, which also handles an unlimited maxDistance. With
        // extents (3, 4, 0) the cap is 5: a maxDistance of 1 gives 2, while FLT_MAX doubles to
        // infinity and gives 5.
        const float reach = std::min(extentLength, 2.0f * coefficient.maxDistance);
        const kit3d::Vec3 normal = ReadClothVector(normals + vertex * stride);
        const kit3d::Vec3 centre =
            ReadClothVector(vertices + vertex * stride) - normal * (coefficient.collisionSphereDistance + reach);
        const float radius = reach * scale;
        separation[particle] = kit3d::ClothParticleSeparationConstraint{centre, radius};
        // Without a sphere distance (FLT_MAX) the sphere is infinitely far: no constraint.
        anyFinite |= coefficient.collisionSphereDistance < FLT_MAX && radius < FLT_MAX;
    }
    m_KitCloth->setSeparationConstraints(anyFinite ? separation.data() : nullptr);
}

// Second half of the frame: replaces the skinned positions, and the normals if they were handed
// over, with the simulated ones. The pointers are taken and cleared before any early return, so
// one hand-over is written at most once.
void Cloth::WriteBackToSkinnedMesh()
{
    // Only a fresh hand-over is written: the renderer's buffer may have moved since an older one.
    uint8_t* vertices = m_SkinnedVertices;
    uint8_t* normals = m_SkinnedNormals;
    m_SkinnedVertices = m_SkinnedNormals = nullptr;
    if (m_KitCloth == nullptr || vertices == nullptr || !GetEnabled())
        return;
    {
        ScopedParticleLock lock(*m_KitCloth);
        if (!lock)
            return;
        std::copy(lock->particles, lock->particles + m_Particles.size(), m_Particles.begin());
    }
    // The constraint count is tested too, since the factor may have changed after the constraints
    // were set and there would then be no centres to blend from.
    const bool blend = m_MotionBlendFactor != 1.0f && m_KitCloth->getNbMotionConstraints() != 0;
    const kit3d::ClothParticleMotionConstraint* centres = m_KitCloth->getMotionConstraintsInternal();
    for (size_t vertex = 0; vertex < m_VertexRemap.size(); ++vertex)
    {
        const uint16_t particle = m_VertexRemap[vertex];
        kit3d::Vec3 position = m_Particles[particle].pos;
        if (blend)
            position = centres[particle].pos + (position - centres[particle].pos) * m_MotionBlendFactor;
        // A factor of 0 gives the skinned position and 1 the simulated one. With a centre at 2, a
        // particle at 6 and a factor of 0.25 the vertex lands at 3.
        WriteClothVector(vertices + vertex * m_SkinnedStride, position);
    }
    if (normals != nullptr)
    {
        // The normals come from the simulated particles, before any blending. Vertices that share
        // a particle receive the same normal.
        ComputeClothNormals(m_Particles, m_Triangles, m_Normals);
        for (size_t vertex = 0; vertex < m_VertexRemap.size(); ++vertex)
            WriteClothVector(normals + vertex * m_SkinnedStride, ToKit(m_Normals[m_VertexRemap[vertex]]));
    }
    RefreshWorldBounds();
}

void Cloth::RefreshWorldBounds()
{
    // Needs a kit cloth, which both callers have made sure of. The factor 1 asks for the bounds
    // without inflation.
    const kit3d::Bounds3 bounds = m_KitCloth->getWorldBounds(1.0f);
    m_WorldBounds = AABB(FromKit(bounds.getCenter()), FromKit(bounds.getExtents()));
}
