// A camera's shadow-map cache: the first record per light is kept, clearing hands each cached
// shadow map back to the pool once, destroying frees the records without releasing.

#include "Runtime/Rendering/Lighting/ShadowMapCache.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class ShadowMapCacheTest : public RenderTextureTestBase<>
{
protected:
    // The cache is created after the base fixture is up and destroyed before that fixture goes
    // down.
    void SetUp() override
    {
        RenderTextureTestBase<>::SetUp();
        m_Cache = CreateShadowMapCache();
    }
    void TearDown() override
    {
        DestroyShadowMapCache(m_Cache);
        // Destroying a cache leaves its shadow maps in use, so the pool has to release whatever
        // the test took from it.
        GetTempRenderTexturePool().ReleaseAll();
        RenderTextureTestBase<>::TearDown();
    }
    // Each call takes a further texture from the pool and leaves it in use. The marker goes into
    // the first split distance, so a test can tell which record it got back.
    ShadowMapRecord ShadowMap(float marker)
    {
        ShadowMapRecord record;
        record.shadowMap = GetTempRenderTexturePool().GetTemporary(64, 64, kRTDepth16, kRTFormatDepth, 0, 1, 1);
        record.splitDistances[0] = marker;
        record.cascadeCount = 1;
        return record;
    }

    ShadowMapCache* m_Cache = nullptr;
};

TEST_F(ShadowMapCacheTest, ALightKeepsItsFirstRecord)
{
    const ShadowMapRecord first = ShadowMap(1.0f);
    const ShadowMapRecord second = ShadowMap(2.0f);
    AddCachedShadowMap(*m_Cache, first, 42);
    // The second record goes in through the member function instead of the free one; both paths
    // must leave the first record for light 42 in place.
    m_Cache->Store(second, 42);
    ShadowMapRecord* found = FindCachedShadowMap(*m_Cache, 42);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->shadowMap, first.shadowMap);
    EXPECT_EQ(found->splitDistances[0], 1.0f);
    EXPECT_EQ(m_Cache->Find(42), found) << "the record lives inside the cache";
    EXPECT_EQ(FindCachedShadowMap(*m_Cache, 43), nullptr);
    // The second shadow map stays with its caller, still in use.
    EXPECT_EQ(GetTempRenderTexturePool().GetInUseCount(), 2u);
}

TEST_F(ShadowMapCacheTest, ClearingReleasesEachCachedShadowMapOnce)
{
    TempRenderTexturePool& pool = GetTempRenderTexturePool();
    LogRecorder log;
    // Clearing an empty cache is allowed and gives nothing to the pool.
    ClearShadowMapCache(*m_Cache);
    EXPECT_EQ(pool.GetFreeCount(), 0u);

    AddCachedShadowMap(*m_Cache, ShadowMap(1.0f), 7);
    AddCachedShadowMap(*m_Cache, ShadowMap(2.0f), -12);
    // This record never received a texture, so three records stand for only two shadow maps in
    // use, and clearing must pass over it without logging.
    AddCachedShadowMap(*m_Cache, ShadowMapRecord(), 3);
    ASSERT_EQ(pool.GetInUseCount(), 2u);
    ClearShadowMapCache(*m_Cache);
    EXPECT_EQ(pool.GetInUseCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    EXPECT_TRUE(m_Cache->GetRecords().empty());
    // The records are gone after the first clear, so a second one finds nothing to release and the
    // free count stays at 2.
    ClearShadowMapCache(*m_Cache);
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    EXPECT_EQ(log.Entries().size(), 0u) << "no shadow map is released twice";
}

TEST_F(ShadowMapCacheTest, DestroyingACacheLeavesItsShadowMapsInUse)
{
    // A separate cache is used because the fixture destroys its own one in TearDown. The texture
    // left in use here is released there with the rest of the pool.
    ShadowMapCache* other = CreateShadowMapCache();
    AddCachedShadowMap(*other, ShadowMap(1.0f), 1);
    DestroyShadowMapCache(other);
    EXPECT_EQ(GetTempRenderTexturePool().GetInUseCount(), 1u);
    EXPECT_EQ(GetTempRenderTexturePool().GetFreeCount(), 0u);
}
}
