/*
 * Checks how a cache hands out the triangle and convex collision meshes of a Mesh: each is cooked
 * on first request, kept, and given back to the physics module on release. The physics module is
 * replaced by a double that writes down cook and release calls in order, so the tests compare that
 * list rather than real collision data. Meshes come from the getters or from BakeRequested, and go
 * through Release or the cache's destructor. A stale mark is kept beside them and has a lifetime
 * of its own.
 */
#include "Runtime/Interfaces/MeshCollisionCache.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Runtime/Physics/PhysicsModuleDouble.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Cooks numbered collision meshes (from 1) and records every call as a short text.
class CookingPhysics : public PhysicsModuleDouble
{
public:
    // Returns no mesh for baked data, so a mesh in these tests can only come from
    // CreateCollisionMesh.
    CollisionMesh* CreateMeshFromBakedData(bool, const void*, size_t) override { return nullptr; }
    CollisionMesh* CreateCollisionMesh(Mesh& mesh, CollisionMeshKind kind, const Matrix4x4f& transform,
                                       int32_t transformFlags) override
    {
        const bool convex = kind == CollisionMeshKind::kConvexMesh;
        // Checked on each cook: the cache must pass the mesh it was asked about, with no transform
        // flags and an identity matrix. The matrix is compared byte by byte.
        EXPECT_EQ(&mesh, expectedMesh);
        EXPECT_EQ(transformFlags, 0);
        Matrix4x4f identity;
        identity.SetIdentity();
        EXPECT_EQ(0, memcmp(transform.m_Data, identity.m_Data, sizeof(identity.m_Data)));
        calls.push_back(convex ? "cook convex" : "cook triangle");
        // The call is recorded before the failure, so failed attempts count in the list, but they
        // use up no number.
        if (failCooking)
            return nullptr;
        // The count itself serves as the pointer. Counting up first makes the first mesh 1, so a
        // cooked mesh is never mistaken for null. These pointers must never be dereferenced, only
        // compared and printed.
        return reinterpret_cast<CollisionMesh*>(++made);
    }
    void ReleaseTriangleMesh(CollisionMesh* mesh) override { calls.push_back("release triangle " + Number(mesh)); }
    void ReleaseConvexMesh(CollisionMesh* mesh) override { calls.push_back("release convex " + Number(mesh)); }
    static std::string Number(CollisionMesh* mesh) { return std::to_string(reinterpret_cast<uintptr_t>(mesh)); }

    Mesh* expectedMesh = nullptr;
    bool failCooking = false;
    uintptr_t made = 0;
    std::vector<std::string> calls;
};

class MeshCollisionCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Produced = std::make_unique<Produced<Mesh>>();
        m_Mesh = m_Produced->object;
        m_Physics.expectedMesh = m_Mesh;
    }

    // Made first and gone last: the mesh gives its collision meshes back to it.
    CookingPhysics m_Physics;
    std::unique_ptr<Produced<Mesh>> m_Produced;
    Mesh* m_Mesh = nullptr;
};

TEST_F(MeshCollisionCacheTest, LoadBakesWhatTheUsageFlagsAskForTriangleMeshFirst)
{
    // The flags select independent bits, and with both set the triangle mesh is cooked first
    // although the flags are written the other way round.
    struct Case
    {
        int32_t flags;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, {}},
        {MeshCollisionCache::kBakeConvexMesh, {"cook convex"}},
        {MeshCollisionCache::kBakeTriangleMesh, {"cook triangle"}},
        {MeshCollisionCache::kBakeConvexMesh | MeshCollisionCache::kBakeTriangleMesh, {"cook triangle", "cook convex"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        m_Physics.calls.clear();
        MeshCollisionCache cache;
        cache.BakeRequested(*m_Mesh, c.flags);
        EXPECT_EQ(m_Physics.calls, c.calls);
        m_Physics.calls.clear();
        // What exists is shared: asking again cooks nothing.
        cache.BakeRequested(*m_Mesh, c.flags);
        EXPECT_TRUE(m_Physics.calls.empty());
        // The double goes on numbering over the rounds, but its call list is cleared, so this
        // release does not show in the next case.
        cache.Release();
    }
}

TEST_F(MeshCollisionCacheTest, GettersCookOnceAndRetryAfterAFailure)
{
    MeshCollisionCache cache;
    m_Physics.failCooking = true;
    // A failed cook is not remembered: the next request tries again. That is why "cook triangle"
    // stands in the list twice, while the third request finds the mesh and adds nothing.
    EXPECT_EQ(cache.GetTriangleMesh(*m_Mesh), nullptr);
    m_Physics.failCooking = false;
    CollisionMesh* triangles = cache.GetTriangleMesh(*m_Mesh);
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(cache.GetTriangleMesh(*m_Mesh), triangles);
    CollisionMesh* convex = cache.GetConvexMesh(*m_Mesh);
    EXPECT_NE(convex, triangles);
    EXPECT_EQ(m_Physics.calls, (std::vector<std::string>{"cook triangle", "cook triangle", "cook convex"}));
}

TEST_F(MeshCollisionCacheTest, StaleOnlyWithAMeshAndKeptAfterReleaseWhichRunsOnce)
{
    MeshCollisionCache cache;
    // An empty cache has nothing that could be out of date, so the mark is not taken.
    cache.MarkStale();
    EXPECT_FALSE(cache.IsStale());

    // Convex is cooked first and gets number 1, triangles get 2. The release below runs in its own
    // fixed order, triangles before convex, whatever the order of cooking.
    cache.GetConvexMesh(*m_Mesh);
    cache.GetTriangleMesh(*m_Mesh);
    cache.MarkStale();
    EXPECT_TRUE(cache.IsStale());

    m_Physics.calls.clear();
    cache.Release();
    // The first release cleared both pointers, so the second finds nothing to give back and makes
    // no call.
    cache.Release();
    EXPECT_EQ(m_Physics.calls, (std::vector<std::string>{"release triangle 2", "release convex 1"}));
    // Release drops the meshes but not the mark, so a caller can still see afterwards that they
    // were out of date.
    EXPECT_TRUE(cache.IsStale());
    EXPECT_EQ(cache.GetCachedConvexMesh(), nullptr);
    EXPECT_EQ(cache.GetCachedTriangleMesh(), nullptr);
}

TEST_F(MeshCollisionCacheTest, WithoutAPhysicsModuleNothingIsCookedAndNothingCrashes)
{
    // With no module set, the getters return null, and the empty list at the end shows that the
    // double was not reached by another way.
    SetPhysicsModule(nullptr);
    MeshCollisionCache cache;
    EXPECT_EQ(cache.GetTriangleMesh(*m_Mesh), nullptr);
    EXPECT_EQ(cache.GetConvexMesh(*m_Mesh), nullptr);
    cache.BakeRequested(*m_Mesh, MeshCollisionCache::kBakeConvexMesh | MeshCollisionCache::kBakeTriangleMesh);
    // Nothing could be cooked, so this is again the empty cache that takes no stale mark.
    cache.MarkStale();
    EXPECT_FALSE(cache.IsStale());
    cache.Release();
    EXPECT_TRUE(m_Physics.calls.empty());
}

TEST_F(MeshCollisionCacheTest, DestroyingTheCacheGivesItsMeshesBack)
{
    {
        // The inner block ends the cache's life before the check, so the release in the list comes
        // from its destructor.
        MeshCollisionCache cache;
        cache.GetTriangleMesh(*m_Mesh);
    }
    EXPECT_EQ(m_Physics.calls, (std::vector<std::string>{"cook triangle", "release triangle 1"}));
}
}
