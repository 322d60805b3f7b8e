// Which objects the forward loop draws with the main light's shadow keywords: receivers in an
// opaque run while the light has shadows, and nothing else; receivers and non-receivers of one
// material never share a batch, and the keywords the driver set are in force again after the run.

#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/ForwardShadowReception.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// Keyword 20 is not a shadow keyword: the reception switch leaves it alone.
constexpr int kReceptionOtherKeyword = 20;

// The main light's keywords as the driver sets them for a directional light whose shadows are
// gathered on screen, or with its shadows off.
ShaderKeywordMask MainLightKeywords(bool shadows)
{
    ShaderKeywordMask keywords;
    ResetShadowKeywords(keywords);
    if (shadows)
    {
        keywords.Disable(kShadowKeywordOff);
        keywords.Enable(kShadowKeywordScreen);
        keywords.Enable(kShadowKeywordSingleCascade);
    }
    return keywords;
}

TEST(ForwardShadowReceptionKeywords, ReceiversTakeTheMainLightsKeywordsAndOthersShadowsOff)
{
    const struct
    {
        bool lightShadows;
        bool receives;
        bool screen;
        bool off;
    } cases[] = {
        {true, true, true, false},
        {true, false, false, true},
        {false, true, false, true},
        {false, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "light shadows " << c.lightShadows << ", receives " << c.receives);
        const ShaderKeywordMask driver = MainLightKeywords(c.lightShadows);
        const ForwardShadowReception reception(driver);
        EXPECT_EQ(reception.HaveShadows(), c.lightShadows);

        ShaderKeywordMask keywords = driver;
        keywords.Enable(kReceptionOtherKeyword);
        const ShaderKeywordMask before = keywords;
        const bool written = reception.Select(keywords, c.receives);
        EXPECT_EQ(keywords.IsEnabled(kShadowKeywordScreen), c.screen);
        EXPECT_EQ(keywords.IsEnabled(kShadowKeywordSingleCascade), c.screen);
        EXPECT_EQ(keywords.IsEnabled(kShadowKeywordOff), c.off);
        EXPECT_TRUE(keywords.IsEnabled(kReceptionOtherKeyword));
        EXPECT_EQ(written, !(keywords == before));
        // Selecting the same again changes nothing, and the driver's keywords come back.
        EXPECT_FALSE(reception.Select(keywords, c.receives));
        reception.Restore(keywords);
        EXPECT_EQ(keywords, before);
    }
}

TEST(ForwardShadowReceptionKeywords, WithoutShadowKeywordsNothingIsWritten)
{
    const ShaderKeywordMask none;
    const ForwardShadowReception reception(none);
    EXPECT_FALSE(reception.HaveShadows());
    ShaderKeywordMask keywords;
    EXPECT_FALSE(reception.Select(keywords, false));
    EXPECT_FALSE(reception.Select(keywords, true));
    EXPECT_EQ(keywords, none);
}

// Logs each draw with whether the screen shadow keyword was on, and a batch of several draws as one
// entry, so that a receiver batched with a non-receiver shows as one batch drawn one way.
class ShadowNotingRenderer : public LoggingRenderer
{
public:
    ShadowNotingRenderer(std::vector<std::string>& log, const std::string& name)
        : LoggingRenderer(log, name),
          m_Log(log),
          m_Name(name)
    {
        batchable = true;
    }

    void Render(int) override { m_Log.push_back(Noted()); }
    bool RenderMultiple(const BatchRendererInstance* instances, size_t count, const ShaderChannelAssignments&) override
    {
        std::string entry = "batch";
        for (size_t i = 0; i < count; ++i)
            entry += " " + static_cast<const ShadowNotingRenderer*>(instances[i].renderer)->Noted();
        m_Log.push_back(entry);
        return true;
    }
    std::string Noted() const
    {
        return m_Name + (GetGlobalShaderState().keywords.IsEnabled(kShadowKeywordScreen) ? " shadowed" : " plain");
    }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

class ForwardShadowReceptionTest : public RenderLoopTest
{
protected:
    void AddNoting(const std::string& name, Material* material, bool receives, const Vector3f& center)
    {
        m_Renderers.push_back(std::make_unique<ShadowNotingRenderer>(m_Draws, name));
        LoggingRenderer& renderer = *m_Renderers.back();
        renderer.materials.push_back(material->GetInstanceID());
        renderer.SetReceiveShadows(receives ? 1 : 0);
        VisibleNode node;
        node.worldMatrix.SetIdentity();
        node.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        node.localAABB = node.worldAABB;
        node.renderer = &renderer;
        Results().visibleNodes.push_back(node);
    }
    // One forward run of the opaque or the transparent list with the main light's keywords set
    // as the driver sets them.
    void RenderRun(bool lightShadows, bool opaque)
    {
        GlobalShaderState& passContext = GetGlobalShaderState();
        const ShaderKeywordMask saved = passContext.keywords;
        passContext.keywords = MainLightKeywords(lightShadows);
        m_Context->cullingResults = &Results();
        PrepareRenderLoop(*m_Context, false, false);
        BuildRenderObjectLists(*m_Context, Results());
        ForwardRenderLoop(*m_Context, opaque ? m_Context->opaque : m_Context->transparent, opaque, false, false, 0);
        m_Context->cullingResults = nullptr;
        EXPECT_EQ(passContext.keywords, MainLightKeywords(lightShadows)) << "the driver's keywords are back";
        passContext.keywords = saved;
    }
};

TEST_F(ForwardShadowReceptionTest, ReceiversAndNonReceiversOfOneMaterialDrawInTheirOwnBatches)
{
    Shader* lit = ShaderWith("ReceptionLit", "SubShader { PASS(ForwardBase) }");
    Shader* glass = ShaderWith("ReceptionGlass", "SubShader { Tags { \"Queue\"=\"Transparent\" } PASS(ForwardBase) }");
    const struct
    {
        const char* name;
        bool lightShadows;
        bool opaque;
        bool floorReceives;
        bool plateReceives;
        std::vector<std::string> log;
    } cases[] = {
        {"receiver then non-receiver", true, true, true, false, {"floor shadowed", "plate plain"}},
        {"non-receiver then receiver", true, true, false, true, {"floor plain", "plate shadowed"}},
        {"two receivers", true, true, true, true, {"batch floor shadowed plate shadowed"}},
        {"two non-receivers", true, true, false, false, {"batch floor plain plate plain"}},
        {"no shadows: one batch", false, true, true, false, {"batch floor plain plate plain"}},
        {"transparent receivers", true, false, true, true, {"batch floor plain plate plain"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Results.reset();
        m_Draws.clear();
        Material* material = MaterialWith(c.opaque ? lit : glass);
        // At one distance the two draw in list order.
        AddNoting("floor", material, c.floorReceives, Vector3f(0, 0, 5));
        AddNoting("plate", material, c.plateReceives, Vector3f(0, 0, 5));
        RenderRun(c.lightShadows, c.opaque);
        EXPECT_EQ(m_Draws, c.log);
    }
}

TEST_F(ForwardShadowReceptionTest, AReceiverOutsideTheShadowRegionDrawsPlain)
{
    Material* material = MaterialWith(ShaderWith("ReceptionRange", "SubShader { PASS(ForwardBase) }"));
    AddNoting("near", material, true, Vector3f(0, 0, 4));
    AddNoting("far", material, true, Vector3f(0, 0, 40));
    // Every plane passes everything; the shadow sphere reaches 10 units from the camera.
    Results().hasShadowCullData = true;
    Results().shadowCullData.useSphereCulling = 1;
    Results().shadowCullData.shadowCullCenter = Vector3f(0, 0, 0);
    Results().shadowCullData.shadowCullRadius = 10.0f;
    RenderRun(true, true);
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"near shadowed", "far plain"}));
}
}
