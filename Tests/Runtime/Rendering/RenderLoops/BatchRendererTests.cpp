/*
 * Checks when BatchRenderer draws at once and when it holds draws back, and how writes of
 * per-object shader values act on the held ones. The logging renderers append their name and
 * subset to m_Draws, so the state of that log after a call shows whether a flush took place.
 * Shader values are read back from the fixture's device by name.
 */
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopOperations.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPropertyCaches.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class BatchRendererTest : public RenderLoopTest
{
protected:
    // Elements 12 to 14 of the matrix hold the translation, so this node is moved along x only.
    VisibleNode NodeAt(float x)
    {
        VisibleNode node;
        node.worldMatrix.SetIdentity();
        node.worldMatrix.m_Data[12] = x;
        return node;
    }
    Vector4f Builtin(const char* name)
    {
        // An unknown name fails the expectation but does not stop the lookup below, which then
        // runs with index -1.
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(name, &index));
        return m_Device.GetBuiltinParamValues().GetVectorParam(index);
    }

    // Both passes are value-initialised and so equal in content; only their addresses tell them
    // apart. The first test relies on a different address being enough to end a batch.
    ShaderChannelAssignments m_PassA = {};
    ShaderChannelAssignments m_PassB = {};
};

TEST_F(BatchRendererTest, BatchableDrawsOfOnePassStateWaitForTheFlush)
{
    LoggingRenderer first(m_Draws, "first");
    LoggingRenderer second(m_Draws, "second");
    LoggingRenderer third(m_Draws, "third");
    first.batchable = second.batchable = third.batchable = true;
    const VisibleNode node = NodeAt(1.0f);
    BatchRenderer batch;
    batch.Add(first, node, 0, &m_PassA);
    batch.Add(second, node, 1, &m_PassA);
    EXPECT_EQ(batch.GetPendingCount(), 2u);
    EXPECT_TRUE(m_Draws.empty());

    // The change of pass draws the two held entries in the order they were added, and only then is
    // the third one held, which leaves one pending.
    batch.Add(third, node, 2, &m_PassB);
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"first/0", "second/1"}));
    EXPECT_EQ(batch.GetPendingCount(), 1u);
    batch.Flush();
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"first/0", "second/1", "third/2"}));
    EXPECT_FALSE(batch.HasPendingInstances());
}

TEST_F(BatchRendererTest, AnUnbatchableDrawFlushesAndDrawsAtOnce)
{
    LoggingRenderer pending(m_Draws, "pending");
    LoggingRenderer single(m_Draws, "single");
    pending.batchable = true;
    const VisibleNode node = NodeAt(0.0f);
    BatchRenderer batch;
    batch.Add(pending, node, 0, &m_PassA);
    // The held draw has to come out before the unbatchable one, or the order of the Add calls
    // would be lost.
    batch.Add(single, node, 0, &m_PassA);
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"pending/0", "single/0"}));
    EXPECT_FALSE(batch.HasPendingInstances());
    // A draw now leaves what is pending alone.
    batch.Add(pending, node, 3, &m_PassA);
    // RenderNow skips the flush: the log ends with single/1 while pending/3 is still held.
    batch.RenderNow(single, node, 1, &m_PassA);
    EXPECT_EQ(m_Draws.back(), "single/1");
    EXPECT_EQ(batch.GetPendingCount(), 1u);
}

TEST_F(BatchRendererTest, TheFirstSphericalHarmonicsWriteIsZeroWithAUnitConstant)
{
    BatchRenderer batch;
    SHPropertyCache cache;
    SHPropertyCache::Init(cache, batch, nullptr);
    const char* names[] = {"kestrum_SHAr", "kestrum_SHAg", "kestrum_SHAb",
                           "kestrum_SHBr", "kestrum_SHBg", "kestrum_SHBb"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const Vector4f value = Builtin(name);
        EXPECT_EQ(value.x, 0.0f);
        EXPECT_EQ(value.y, 0.0f);
        EXPECT_EQ(value.z, 0.0f);
        EXPECT_EQ(value.w, 0.0f);
    }
    const Vector4f constant = Builtin("kestrum_SHC");
    EXPECT_EQ(constant.x, 0.0f);
    EXPECT_EQ(constant.w, 1.0f);
    // The six names above plus kestrum_SHC.
    EXPECT_EQ(batch.GetPropertyCount(), 7);

    SphericalHarmonicsL2 same;
    same.SetZero();
    // Init has already written zero harmonics, so an equal set counts as no change and Update
    // reports that nothing was written.
    EXPECT_FALSE(cache.Update(same));
    // The first coefficient is red's constant term and ends up in w of the red vector; the other
    // coefficients are still zero, so w is exactly 0.25.
    same.sh[0] = 0.25f;
    EXPECT_TRUE(cache.Update(same));
    EXPECT_FLOAT_EQ(Builtin("kestrum_SHAr").w, 0.25f);
}

TEST_F(BatchRendererTest, PerObjectWritesFlushThePendingBatch)
{
    LoggingRenderer lightmapped(m_Draws, "lightmapped");
    LoggingRenderer plain(m_Draws, "plain");
    plain.batchable = true;
    lightmapped.SetLightmapIndex(2);
    lightmapped.SetLightmapScaleOffset(Vector4f(0.5f, 0.25f, 0.1f, 0.2f));
    const VisibleNode node = NodeAt(0.0f);
    BatchRenderer batch;
    LightmapSTCache lightmaps;
    LightmapSTCache::Init(lightmaps, batch, nullptr);
    EXPECT_EQ(Builtin("kestrum_LightmapST").x, 1.0f);

    batch.Add(plain, node, 0, &m_PassA);
    // The new value would also apply to the draw still held, so that draw has to go out first with
    // the old one. The last argument of 0 marks an object that is not statically batched.
    LightmapSTCache::Apply(lightmaps, lightmapped, 0);
    EXPECT_EQ(m_Draws, std::vector<std::string>{"plain/0"});
    EXPECT_FLOAT_EQ(Builtin("kestrum_LightmapST").y, 0.25f);
    EXPECT_FALSE(lightmaps.defaultsSet);

    // Statically batched objects keep the defaults.
    LightmapSTCache::Apply(lightmaps, lightmapped, 17);
    EXPECT_TRUE(lightmaps.defaultsSet);
    EXPECT_EQ(Builtin("kestrum_LightmapST").y, 1.0f);

    // Something must be pending again for the harmonics write below to show that it flushes too.
    batch.Add(plain, node, 1, &m_PassA);
    SphericalHarmonicsL2 sh;
    sh.SetZero();
    sh.sh[3] = 1.0f;
    SHPropertyCache::Write(batch, sh);
    EXPECT_EQ(m_Draws.back(), "plain/1");
}

TEST_F(BatchRendererTest, LODFadeAndFlipSignReachTheDeviceAndKeywords)
{
    const struct
    {
        float fade;
        bool crossfade;
        bool percentage;
    } cases[] = {{0.5f, true, false}, {-0.25f, false, true}, {0.0f, false, false}};
    // One mask serves all the cases, so a case also has to switch off the keyword of the one
    // before: -0.25 must clear the crossfade keyword that 0.5 set.
    ShaderKeywordMask keywords;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fade);
        ApplyLODFade(m_Device, keywords, c.fade);
        EXPECT_EQ(keywords.IsEnabled(kKeywordLODFadeCrossfade), c.crossfade);
        EXPECT_EQ(keywords.IsEnabled(kKeywordLODFadePercentage), c.percentage);
    }
    SetRenderLoopFlipSign(m_Device, true);
    EXPECT_EQ(Builtin("kestrum_WorldTransformParams").w, -1.0f);
    SetRenderLoopFlipSign(m_Device, false);
    EXPECT_EQ(Builtin("kestrum_WorldTransformParams").w, 1.0f);
}
}
