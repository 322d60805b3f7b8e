#pragma once

#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitMath.h"

#include <cstdint>

// The kit's physics object, which makes scenes, actors and materials, and the optional libraries
// around it (extensions, cooking, vehicles).
namespace kit3d
{
class Cloth;
class ClothFabric;
class ConvexMesh;
class HeightField;
class InputStream;
class Material;
class OutputStream;
class RigidDynamic;
class TriangleMesh;
struct ClothParticle;
struct ConvexMeshDesc;
struct HeightFieldDesc;
struct TriangleMeshDesc;
class RigidStatic;
class Scene;
struct SceneDesc;

// The typical sizes the kit's tolerances are measured against.
struct TolerancesScale
{
    float length = 1.0f;
    float mass = 1000.0f;
    float speed = 10.0f;
    bool isValid() const { return length > 0.0f && mass > 0.0f && speed > 0.0f; }
};

class Physics
{
public:
    explicit Physics(const TolerancesScale& scale) : m_Scale(scale) {}
    ~Physics();

    const TolerancesScale& getTolerancesScale() const { return m_Scale; }
    // Null for an invalid description.
    Scene* createScene(const SceneDesc& description);
    // Null for a pose that is not finite with a unit rotation.
    RigidStatic* createRigidStatic(const Transform& pose);
    RigidDynamic* createRigidDynamic(const Transform& pose);
    // A cloth of the fabric's particles at the pose; null for an invalid pose or no particles.
    Cloth* createCloth(const Transform& pose, ClothFabric& fabric, const ClothParticle* particles, uint32_t flags);
    Material* createMaterial(float staticFriction, float dynamicFriction, float restitution);
    // Meshes from cooked streams (KitMeshes.h); the caller releases them.
    ConvexMesh* createConvexMesh(InputStream& stream);
    TriangleMesh* createTriangleMesh(InputStream& stream);
    HeightField* createHeightField(const HeightFieldDesc& description);
    uint32_t getNbMaterials() const { return static_cast<uint32_t>(m_Materials.size()); }
    uint32_t getMaterials(Material** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;
    uint32_t getNbScenes() const { return static_cast<uint32_t>(m_Scenes.size()); }
    void release();

    // Bookkeeping of the objects that release themselves.
    void forgetMaterial(Material* material);
    void forgetScene(Scene* scene);

private:
    TolerancesScale m_Scale;
    KitArray<Material*> m_Materials;
    KitArray<Scene*> m_Scenes;
};

// The physics object of the foundation; null without a foundation, for a version mismatch or an
// invalid scale.
Physics* createBasePhysics(uint32_t version, Foundation& foundation, const TolerancesScale& scale);
Physics* getPhysics();
// Registers the kit's optional modules on the physics object.
void registerArticulations(Physics& physics);
void registerHeightFields(Physics& physics);
void registerCloth(Physics& physics);
void registerParticles(Physics& physics);

// The extensions library: false when it cannot start (a test switch can make it fail).
bool initExtensions(Physics& physics);
void closeExtensions();
bool areExtensionsInitialised();

struct CookingParams
{
    int32_t targetPlatform = 0;
    float skinWidth = 0.025f;
    float areaTestEpsilon = 0.06f;
    bool suppressTriangleMeshRemapTable = false;
    bool buildTriangleAdjacencies = false;
    TolerancesScale scale;
    uint32_t meshPreprocessParams = 0;
    uint32_t meshCookingHint = 0;
    uint32_t reserved = 0;
    float meshWeldTolerance = 0.55f;
};

// Holds the parameters meshes are prepared with.
class Cooking
{
public:
    explicit Cooking(const CookingParams& params) : m_Params(params) {}
    const CookingParams& getParams() const { return m_Params; }
    void setParams(const CookingParams& params) { m_Params = params; }
    // Cooks into the stream (KitMeshes.h); false, reported, when the description cannot be cooked.
    bool cookConvexMesh(const ConvexMeshDesc& description, OutputStream& stream) const;
    bool cookTriangleMesh(const TriangleMeshDesc& description, OutputStream& stream) const;
    void release();

private:
    CookingParams m_Params;
};

Cooking* createCooking(uint32_t version, Foundation& foundation, const CookingParams& params);

// The vehicle library: bookkeeping of its start and stop only.
bool initVehicleSDK(Physics& physics);
void closeVehicleSDK();
}
