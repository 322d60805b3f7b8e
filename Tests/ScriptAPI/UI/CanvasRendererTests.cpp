/*
 * Checks which native calls CanvasRenderer and CanvasGroup make, by putting recording functions in
 * place of their engine natives. The fixture registers those functions by native name; a call on a
 * script object then lands in them and leaves a line in one shared record, which the test compares
 * with the expected sequence. The record is static, so it has to be reset before each use.
 */
#include "ScriptAPI/Textures/Texture.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using KestrumEngine::CanvasGroup;
using KestrumEngine::CanvasRenderer;
using KestrumEngine::Material;
using KestrumEngine::Texture;

namespace
{
// What the stand-in natives of one renderer saw, in order.
struct RendererCalls
{
    // Answers the getter and is overwritten by the setter, so a test can preset it and afterwards
    // read what the code under test left there.
    int32_t materialCount = 0;
    std::vector<std::string> calls;
    std::vector<const Material*> materials;
    std::vector<Texture*> textures;
};
RendererCalls s_Renderer;
bool s_BlocksRaycasts = false;

int32_t GetMaterialCount(CanvasRenderer*)
{
    // Reads are logged as well, so the expected lists also fix that the count is asked for once,
    // before it is set.
    s_Renderer.calls.push_back("get_materialCount");
    return s_Renderer.materialCount;
}

void SetMaterialCount(CanvasRenderer*, int32_t count)
{
    s_Renderer.calls.push_back("set_materialCount " + std::to_string(count));
    s_Renderer.materialCount = count;
}

void SetMaterial(CanvasRenderer*, Material* material, int32_t index)
{
    s_Renderer.calls.push_back("SetMaterial " + std::to_string(index));
    s_Renderer.materials.push_back(material);
}

void SetTexture(CanvasRenderer*, Texture* texture)
{
    s_Renderer.calls.push_back("SetTexture");
    s_Renderer.textures.push_back(texture);
}

bool GetBlocksRaycasts(CanvasGroup*)
{
    return s_BlocksRaycasts;
}

class CanvasRendererTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        // The template argument spells out the native's signature with the object as first
        // parameter, and the function given must match it.
        m_Fakes.Add<int32_t(CanvasRenderer*)>("KestrumEngine.CanvasRenderer::get_materialCount", &GetMaterialCount);
        m_Fakes.Add<void(CanvasRenderer*, int32_t)>("KestrumEngine.CanvasRenderer::set_materialCount",
                                                    &SetMaterialCount);
        m_Fakes.Add<void(CanvasRenderer*, Material*, int32_t)>("KestrumEngine.CanvasRenderer::SetMaterial",
                                                               &SetMaterial);
        m_Fakes.Add<void(CanvasRenderer*, Texture*)>("KestrumEngine.CanvasRenderer::SetTexture", &SetTexture);
        m_Fakes.Add<bool(CanvasGroup*)>("KestrumEngine.CanvasGroup::get_blocksRaycasts", &GetBlocksRaycasts);
        s_Renderer = RendererCalls{};
    }
    FakeNatives m_Fakes;

    template<class T>
    static T* NewTwin()
    {
        return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
    }
};

TEST_F(CanvasRendererTest, AMaterialWithATextureTakesTheFirstSlotAndMakesItWhenThereIsNone)
{
    // The stand-ins never look behind the material: any address names one.
    static char materialToken;
    Material* material = reinterpret_cast<Material*>(&materialToken);
    const struct
    {
        int32_t countBefore;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {"get_materialCount", "set_materialCount 1", "SetMaterial 0", "SetTexture"}},
        {3, {"get_materialCount", "set_materialCount 3", "SetMaterial 0", "SetTexture"}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.countBefore);
        // Without this reset the second row would still hold the calls of the first.
        s_Renderer = RendererCalls{};
        s_Renderer.materialCount = row.countBefore;
        auto* renderer = NewTwin<CanvasRenderer>();
        auto* texture = NewTwin<Texture>();
        renderer->SetMaterial(material, texture);
        EXPECT_EQ(s_Renderer.calls, row.calls);
        // The count ends as the larger of the old count and 1: 0 grows to 1, while 3 is written
        // back as 3, so slots beyond the first are not cut off.
        EXPECT_EQ(s_Renderer.materialCount, row.countBefore > 1 ? row.countBefore : 1);
        EXPECT_EQ(s_Renderer.materials, std::vector<const Material*>{material});
        EXPECT_EQ(s_Renderer.textures, std::vector<Texture*>{texture});
    }
}

TEST_F(CanvasRendererTest, AGroupAcceptsRaycastsExactlyWhenItBlocksThemWhereverAndWhoeverAsks)
{
    auto* group = NewTwin<CanvasGroup>();
    // The flag alone decides the answer; neither a far-off point nor the null second argument may
    // change it.
    for (bool blocks : {false, true})
    {
        s_BlocksRaycasts = blocks;
        EXPECT_EQ(group->AcceptsRaycastAt(KestrumEngine::Vector2(0.0f, 0.0f), nullptr), blocks);
        EXPECT_EQ(group->AcceptsRaycastAt(KestrumEngine::Vector2(-1e9f, 3.5f), nullptr), blocks);
    }
}
}
