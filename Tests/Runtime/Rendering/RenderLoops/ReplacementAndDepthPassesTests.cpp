/*
 * Runs small scenes through the depth and replacement passes and checks which renderers are drawn,
 * with which subshader and in what order. A pass turns the visible nodes into items, orders them
 * and submits them, and the draws gather in m_Draws as renderer name and material index. Some
 * tests fill a pass by hand to look at its items, nodes or context before releasing it; others
 * call the one-step render functions and compare m_Draws.
 */
#include "Runtime/Rendering/RenderLoops/ReplacementAndDepthPasses.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class ReplacementAndDepthPassesTest : public RenderLoopTest
{
protected:
    // RenderType stays Opaque whatever the queue, and the ShadowCaster pass is there too, so two
    // shaders made here differ in name and queue alone.
    Shader* Caster(const char* name, const char* queue)
    {
        return ShaderWith(name, std::string("SubShader { Tags { \"Queue\"=\"") + queue +
                                    "\" \"RenderType\"=\"Opaque\" } PASS(ForwardBase) PASS(ShadowCaster) }");
    }
    // Points into the result vector, so growth of that vector makes it dangle; the tests ask for
    // it afresh at each call.
    VisibleNode* Nodes() { return Results().visibleNodes.data(); }
    size_t NodeCount() { return Results().visibleNodes.size(); }

    GlobalShaderState m_PassContext;
};

TEST_F(ReplacementAndDepthPassesTest, ADepthPassSkipsTransparentMaterials)
{
    Material* transparent = MaterialWith(Caster("Glass", "Transparent"));
    AddRenderer("glass", {transparent}, Vector3f(0, 0, 2));
    AddRenderer("more-glass", {transparent, transparent}, Vector3f(0, 0, 3));
    PrepareRenderLoop(*m_Context, false, false);
    BuildRenderObjectLists(*m_Context, Results());
    // The same renderers go in by both routes, list and nodes. m_Draws gathers over both calls, so
    // the one check at the end covers them together.
    RenderDepthFromList(m_Context->transparent, ReplacementRequest(), false, m_PassContext);
    RenderDepthFromNodes(Nodes(), NodeCount(), ReplacementRequest(), false, m_PassContext);
    EXPECT_TRUE(m_Draws.empty());
}

TEST_F(ReplacementAndDepthPassesTest, ARendererGetsOneNodeForAllItsMaterials)
{
    Material* material = MaterialWith(Caster("Solid", "Geometry"));
    AddRenderer("three", {material, material, material}, Vector3f(0, 0, 2));
    // This renderer must add neither an item nor a node: the counts below are 3 items, one for
    // each material of "three", and the 1 node they share.
    AddRenderer("shadows-only", {material}, Vector3f(0, 0, 2)).SetCastShadows(3);
    auto* pass = KS_NEW(DepthPass, MemoryLabel::TempJobAlloc)(false);
    pass->FillFromNodes(Nodes(), NodeCount(), ReplacementRequest());
    EXPECT_EQ(pass->GetItems().size(), 3u);
    EXPECT_EQ(pass->GetNodes().nodes.size(), 1u);
    pass->Release(MemoryLabel::TempJobAlloc);

    RenderDepthFromNodes(Nodes(), NodeCount(), ReplacementRequest(), false, m_PassContext);
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"three/0", "three/1", "three/2"}));
}

// The casters of a depth pass draw with the shadow keywords of a directional light with hard
// shadows, in the pass's own copy of the context: the caller's context keeps its own.
TEST_F(ReplacementAndDepthPassesTest, ADepthPassDrawsItsCastersAsForHardDirectionalShadows)
{
    Material* material = MaterialWith(Caster("Solid", "Geometry"));
    AddRenderer("solid", {material}, Vector3f(0, 0, 2));
    ResetShadowKeywords(m_PassContext.keywords);
    auto* pass = KS_NEW(DepthPass, MemoryLabel::TempJobAlloc)(false);
    pass->FillFromNodes(Nodes(), NodeCount(), ReplacementRequest());
    DepthPass::Submit(*pass, m_PassContext);
    ASSERT_NE(pass->GetPassContext(), nullptr);
    // A reference into the pass, so Release has to wait until the last check on it.
    const ShaderKeywordMask& drawn = pass->GetPassContext()->keywords;
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"solid/0"}));
    EXPECT_TRUE(drawn.IsEnabled(kShadowKeywordDepth));
    EXPECT_FALSE(drawn.IsEnabled(kShadowKeywordOff));
    EXPECT_FALSE(drawn.IsEnabled(kShadowKeywordSoft)) << "hard shadows";
    EXPECT_FALSE(drawn.IsEnabled(kShadowKeywordScreen));
    EXPECT_TRUE(m_PassContext.keywords.IsEnabled(kShadowKeywordOff)) << "the caller's context is its own";
    pass->Release(MemoryLabel::TempJobAlloc);
}

TEST_F(ReplacementAndDepthPassesTest, ReplacementSubshadersArePickedByTheMaterialsTag)
{
    Material* opaque = MaterialWith(Caster("Tagged", "Geometry"));
    Material* untagged = MaterialWith(ShaderWith("Untagged", "SubShader { PASS(Always) }"));
    AddRenderer("tagged", {opaque}, Vector3f(0, 0, 2));
    AddRenderer("untagged", {untagged}, Vector3f(0, 0, 3));
    Shader* replacement =
        ShaderWith("DepthNormals", "SubShader { Tags { \"RenderType\"=\"Transparent\" } PASS(Always) } "
                                   "SubShader { Tags { \"RenderType\"=\"Opaque\" } PASS(Always) }");

    auto* tagged = KS_NEW(ReplacementPass, MemoryLabel::TempJobAlloc)();
    // "Tagged" has RenderType Opaque, which the second subshader carries, hence index 1.
    // "Untagged" has no RenderType to match and yields no item.
    tagged->FillFromNodes(Nodes(), NodeCount(), replacement, ShaderTagRegistry::GetTagID("RenderType"));
    ASSERT_EQ(tagged->GetItems().size(), 1u);
    EXPECT_EQ(tagged->GetItems()[0].subShaderIndex, 1);
    tagged->Release(MemoryLabel::TempJobAlloc);

    auto* everyObject = KS_NEW(ReplacementPass, MemoryLabel::TempJobAlloc)();
    // With -1 as the tag ID nothing is matched: both renderers become items and take subshader 0,
    // even though its RenderType is Transparent.
    everyObject->FillFromNodes(Nodes(), NodeCount(), replacement, -1);
    ASSERT_EQ(everyObject->GetItems().size(), 2u);
    EXPECT_EQ(everyObject->GetItems()[0].subShaderIndex, 0);
    EXPECT_EQ(everyObject->GetItems()[1].subShaderIndex, 0);
    everyObject->Release(MemoryLabel::TempJobAlloc);

    RenderReplacementFromNodes(Nodes(), NodeCount(), replacement, "RenderType", m_PassContext);
    EXPECT_EQ(m_Draws, std::vector<std::string>{"tagged/0"});
}

TEST_F(ReplacementAndDepthPassesTest, EqualKeysDrawInDescendingSecondaryOrder)
{
    Material* material = MaterialWith(Caster("Ordered", "Geometry"));
    Shader* replacement = ShaderWith("Flat", "SubShader { PASS(Always) }");
    const uint16_t orders[] = {1, 3, 2};
    const char* names[] = {"one", "three", "two"};
    // Position and material are the same for all three, which leaves the secondary order to
    // decide. They are added as 1, 3, 2, so neither the order of adding nor its reverse could pass
    // for 3, 2, 1.
    for (int i = 0; i < 3; ++i)
        AddRenderer(names[i], {material}, Vector3f(0, 0, 4)).secondarySortOrder = orders[i];
    RenderReplacementFromNodes(Nodes(), NodeCount(), replacement, "", m_PassContext);
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"three/0", "two/0", "one/0"}));
}

TEST_F(ReplacementAndDepthPassesTest, SortKeysPackSubshaderBatchDepthAndMaterial)
{
    // From the top: 5 bits of subshader, the low 8 of the batch (0x1AB keeps 0xAB), 10 of depth, 5
    // of material and 4 zero bits. Depth is the top of the float's bit pattern, which grows with
    // the value for positive floats: 1.0 gives 254, 4.0 gives 258. The material loses its lowest
    // bit, so 0x2A is stored as 21.
    const uint32_t key = MakeReplacementSortKey(3, 0x1AB, 1.0f, 0x2A);
    EXPECT_EQ(key >> 27, 3u);
    EXPECT_EQ((key >> 19) & 0xFF, 0xABu);
    EXPECT_EQ((key >> 9) & 0x3FF, 0x3F800000u >> 22);
    EXPECT_EQ((key >> 4) & 0x1F, (0x2Au >> 1) & 0x1F);
    EXPECT_EQ(key & 0xF, 0u);
    // A deeper object of one subshader and batch sorts later.
    EXPECT_LT(MakeReplacementSortKey(0, 0, 1.0f, 0), MakeReplacementSortKey(0, 0, 4.0f, 0));
}
}
