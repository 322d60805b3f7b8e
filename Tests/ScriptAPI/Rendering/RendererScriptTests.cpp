#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "ScriptAPI/Rendering/SkinnedMeshRenderer.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/ScriptAPI/Rendering/RenderingScriptTest.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using ScriptMeshRenderer = KestrumEngine::MeshRenderer;
using ScriptSpriteRenderer = KestrumEngine::SpriteRenderer;

namespace
{
// A mesh renderer and a sprite renderer on game objects of their own.
class RendererScriptTest : public RenderingScriptTest
{
protected:
    void SetUp() override
    {
        RenderingScriptTest::SetUp();
        m_Renderer = TwinOf<ScriptMeshRenderer>(*AddNewComponent<::MeshRenderer>(NewGameObject("Mesh")));
        m_SpriteRenderer = TwinOf<ScriptSpriteRenderer>(*AddNewComponent<::SpriteRenderer>(NewGameObject("Sprite")));
    }
    static ::Renderer& Native(KestrumEngine::Renderer* renderer)
    {
        return *static_cast<::Renderer*>(renderer->GetNativePointer());
    }

    ScriptMeshRenderer* m_Renderer = nullptr;
    ScriptSpriteRenderer* m_SpriteRenderer = nullptr;
};

TEST_F(RendererScriptTest, TheTwinsOfRenderersAreOfTheirOwnClasses)
{
    EXPECT_EQ(&m_Renderer->GetClass(), &corvane::ClassOf<ScriptMeshRenderer>());
    EXPECT_EQ(&m_SpriteRenderer->GetClass(), &corvane::ClassOf<ScriptSpriteRenderer>());
}

TEST_F(RendererScriptTest, SortingOrdersOutside16BitsAreClampedWithAWarning)
{
    const struct
    {
        int32_t set;
        int32_t read;
        const char* warning;
    } cases[] = {
        {-32768, -32768, nullptr},
        {32767, 32767, nullptr},
        {0, 0, nullptr},
        {40000, 32767, "Renderer sorting order 40000 is outside -32768..32767; 32767 is used"},
        {-40000, -32768, "Renderer sorting order -40000 is outside -32768..32767; -32768 is used"},
    };
    for (KestrumEngine::Renderer* renderer :
         {static_cast<KestrumEngine::Renderer*>(m_Renderer), static_cast<KestrumEngine::Renderer*>(m_SpriteRenderer)})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.set);
            ResetLog();
            renderer->set_sortingOrder(c.set);
            EXPECT_EQ(renderer->get_sortingOrder(), c.read);
            if (c.warning != nullptr)
                EXPECT_EQ(LoggedMessages(), std::vector<std::string>{c.warning});
            else
                EXPECT_TRUE(LoggedMessages().empty());
        }
    }
}

TEST_F(RendererScriptTest, EnabledShadowsAndSortingLayerReachTheEngine)
{
    ::Renderer& native = Native(m_Renderer);
    m_Renderer->set_enabled(false);
    EXPECT_FALSE(native.GetEnabled());
    EXPECT_FALSE(m_Renderer->get_enabled());
    m_Renderer->set_enabled(true);
    EXPECT_TRUE(m_Renderer->get_enabled());
    m_Renderer->set_shadowCastingMode(KestrumEngine::Rendering::ShadowCastingMode::TwoSided);
    EXPECT_EQ(native.GetCastShadows(), 2);
    m_Renderer->set_receiveShadows(false);
    EXPECT_EQ(native.GetReceiveShadows(), 0);
    m_Renderer->set_sortingLayerName(corvane::String::New("Default"));
    EXPECT_EQ(m_Renderer->get_sortingLayerID(), native.GetSortingLayerID());

    const KestrumEngine::Bounds bounds = m_Renderer->get_bounds();
    EXPECT_EQ(bounds.m_Extents.x, 0.0f) << "a renderer with nothing to draw has an empty box";
    EXPECT_EQ(bounds.m_Center.x, 0.0f);
}

TEST_F(RendererScriptTest, ASpriteRendererTakesItsSpriteAndTint)
{
    ::Texture2D& texture = NewTexture(16, 16);
    KestrumEngine::Sprite* sprite =
        KestrumEngine::Sprite::Create(TwinOf<KestrumEngine::Texture2D>(texture), KestrumEngine::Rect(0, 0, 16, 16),
                                      KestrumEngine::Vector2(0.5f, 0.5f));
    ASSERT_NE(sprite, nullptr);
    Own(sprite->GetInstanceID());
    EXPECT_EQ(m_SpriteRenderer->get_sprite(), nullptr);
    m_SpriteRenderer->set_sprite(sprite);
    EXPECT_EQ(m_SpriteRenderer->get_sprite(), sprite);
    m_SpriteRenderer->set_color(KestrumEngine::Color(0.5f, 0.25f, 1.0f, 0.75f));
    const KestrumEngine::Color tint = m_SpriteRenderer->get_color();
    EXPECT_EQ(tint.r, 0.5f);
    EXPECT_EQ(tint.g, 0.25f);
    EXPECT_EQ(tint.b, 1.0f);
    EXPECT_EQ(tint.a, 0.75f);
    m_SpriteRenderer->set_sprite(nullptr);
    EXPECT_EQ(m_SpriteRenderer->get_sprite(), nullptr);
}

TEST_F(RendererScriptTest, ASkinnedMeshRendererHoldsItsMesh)
{
    auto* skinned =
        TwinOf<KestrumEngine::SkinnedMeshRenderer>(*AddNewComponent<::SkinnedMeshRenderer>(NewGameObject("Skinned")));
    KestrumEngine::Mesh* mesh = KestrumEngine::Mesh::New();
    Own(mesh->GetInstanceID());
    EXPECT_EQ(skinned->get_sharedMesh(), nullptr);
    skinned->set_sharedMesh(mesh);
    EXPECT_EQ(skinned->get_sharedMesh(), mesh);
    skinned->set_sharedMesh(nullptr);
    EXPECT_EQ(skinned->get_sharedMesh(), nullptr);
}

TEST_F(RendererScriptTest, ADestroyedRendererRaisesTheNullReferenceException)
{
    DestroyGameObjectHierarchy(*Native(m_SpriteRenderer).GetGameObjectPtr());
    ASSERT_EQ(m_SpriteRenderer->GetNativePointer(), nullptr);
    EXPECT_EQ(RaisedText([&] { m_SpriteRenderer->get_sortingOrder(); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedText([&] { m_SpriteRenderer->get_color(); }), "NullReferenceException: ");
}
}
