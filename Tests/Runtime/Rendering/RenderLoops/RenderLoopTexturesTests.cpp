/*
 * Exercises the texture slots of a render loop context with a 320 by 240 test camera. Slots are
 * written and read through free functions that take the context, but the active-target slot
 * answers with the currently active render texture instead of what was stored in it. The second
 * test fills slots from the temporary pool, so the pool is set up before the context and taken
 * down after it.
 */
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class RenderLoopTexturesTest : public RenderTextureCameraTestBase
{
protected:
    RenderLoopTexturesTest() : RenderTextureCameraTestBase(320, 240) {}
    void SetUp() override
    {
        RenderTextureCameraTestBase::SetUp();
        InitializeTempRenderTexturePool();
        m_Context = CreateRenderLoop(NewCamera());
    }
    void TearDown() override
    {
        // The context goes first, while the pool that its slots may still refer to exists.
        DeleteRenderLoop(m_Context);
        GetTempRenderTexturePool().ReleaseAll();
        CleanupTempRenderTexturePool();
        RenderTextureCameraTestBase::TearDown();
    }

    RenderLoopContext* m_Context = nullptr;
};

TEST_F(RenderLoopTexturesTest, TheActiveTargetSlotAnswersTheActiveRenderTexture)
{
    RenderTexture& stored = MakeRenderTexture(64, 64);
    RenderTexture& active = MakeRenderTexture(32, 32);
    SetRenderLoopTexture(*m_Context, kRenderLoopActiveTargetSlot, &stored);
    SetRenderLoopTexture(*m_Context, 4, &stored);
    ASSERT_TRUE(RenderTexture::SetActive(&active));
    EXPECT_EQ(GetRenderLoopTexture(*m_Context, kRenderLoopActiveTargetSlot), &active);
    EXPECT_EQ(GetRenderLoopTexture(*m_Context, 4), &stored);
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    // With no active texture the slot answers null, although stored was put into it above.
    EXPECT_EQ(GetRenderLoopTexture(*m_Context, kRenderLoopActiveTargetSlot), nullptr);
    SetRenderLoopTexture(*m_Context, kRenderLoopActiveTargetSlot, nullptr);
    SetRenderLoopTexture(*m_Context, 4, nullptr);
}

TEST_F(RenderLoopTexturesTest, ReleasingTheSlotsReturnsTheirTexturesToThePool)
{
    TempRenderTexturePool& pool = GetTempRenderTexturePool();
    // Both requests have the same size, depth and format. The first is still in use when the
    // second is made, so the pool has to hand out two different textures.
    RenderTexture* depthNormals = pool.GetTemporary(64, 64, kRTDepth16, kRTFormatARGB32, 0, 0, 1);
    RenderTexture* lightBuffer = pool.GetTemporary(64, 64, kRTDepth16, kRTFormatARGB32, 0, 0, 1);
    ASSERT_NE(depthNormals, nullptr);
    ASSERT_NE(lightBuffer, nullptr);
    SetRenderLoopTexture(*m_Context, 4, depthNormals);
    SetRenderLoopTexture(*m_Context, 8, lightBuffer);
    EXPECT_EQ(pool.GetInUseCount(), 2u);
    ReleaseRenderLoopTextures(*m_Context);
    EXPECT_EQ(pool.GetInUseCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    EXPECT_EQ(GetRenderLoopTexture(*m_Context, 4), nullptr);
    EXPECT_EQ(GetRenderLoopTexture(*m_Context, 8), nullptr);
}
}
