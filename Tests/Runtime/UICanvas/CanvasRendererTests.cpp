/*
 * Follows changes made through a canvas renderer's setters: they gather as pending bits on the
 * renderer, and a sync by the canvas manager carries them into the renderer's element in the
 * canvas's render data. The fixture builds one canvas with one renderer and updates it once, so
 * that the element exists. Tests then change something, sync, and look at the element, the
 * canvas's totals or the flags raised by that sync. Many cases build on the state left by the one
 * before, so their order matters.
 */
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasManager.h"
#include "Runtime/UICanvas/CanvasRenderer.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

// A world-space root canvas with one renderer, attached by a first update.
class CanvasRendererTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        GameObject* root = NewGameObject("Root");
        m_Roots.push_back(root);
        // The root is inactive while its parts are added, so the canvas first becomes active with
        // its RectTransform already in place.
        root->SetActive(false);
        AddComponent(*root, UI::RectTransform::kClassID, nullptr, nullptr);
        m_Canvas = AddNewComponent<UI::Canvas>(*root);
        root->SetActive(true);
        GameObject* image = NewGameObject("Image");
        TransformOf(*image).SetParent(&TransformOf(*root));
        m_Renderer = AddNewComponent<UI::CanvasRenderer>(*image);
        m_Mesh = std::make_unique<Produced<Mesh>>();
        // Attaches the renderer to the canvas. Element() indexes without a check and relies on
        // this update having run.
        m_Canvas->UpdateCanvas(false);
    }
    void TearDown() override
    {
        // The scene goes first because the renderer may still refer to the mesh.
        SceneGraphTest::TearDown();
        m_Mesh.reset();
    }

    // Brings the renderer's changes into its element; returns the canvas's flags before the sync.
    uint16_t Sync()
    {
        // Cleared first, so that the returned flags come from this sync and not from earlier work.
        m_Canvas->GetRenderData().flags = 0;
        UI::GetCanvasManager()->SyncDirtyRenderers(m_Canvas);
        return m_Canvas->GetRenderData().flags;
    }
    const CanvasElement& Element() { return m_Canvas->GetRenderData().elements[0]; }

    // Two sub-meshes of 4 and 3 vertices, 6 and 3 indices.
    void GiveTwoSubMeshes()
    {
        // Only the counts are filled in, there is no vertex data behind them. That is enough for
        // the slot and total checks.
        SharedMeshData& data = (*m_Mesh)->GetSharedMeshData();
        data.m_SubMeshes.resize(2);
        data.m_SubMeshes[0].vertexCount = 4;
        data.m_SubMeshes[0].indexCount = 6;
        data.m_SubMeshes[1].vertexCount = 3;
        data.m_SubMeshes[1].indexCount = 3;
        m_Renderer->SetMesh(m_Mesh->object);
    }

    UI::Canvas* m_Canvas = nullptr;
    UI::CanvasRenderer* m_Renderer = nullptr;
    std::unique_ptr<Produced<Mesh>> m_Mesh;
};

TEST_F(CanvasRendererTest, SettersRecordChangeBitsThatSyncIntoTheElement)
{
    ASSERT_EQ(m_Canvas->GetRenderData().elements.size(), 1u);
    EXPECT_EQ(m_Renderer->GetAbsoluteDepth(), 0);
    // Takes away what setup left pending, so the first case sees its own bits alone.
    Sync();
    struct Case
    {
        const char* name;
        std::function<void()> change;
        uint16_t bits;
        bool rebuildsBatches;
    };
    // In this table 0x800 is present exactly where a batch rebuild is expected. Setting an equal
    // colour or mesh still counts as a change, while an equal clip rectangle or texture records
    // nothing; the repeated clipping case needs the one before it.
    const Case cases[] = {
        {"colour, even unchanged", [&] { m_Renderer->SetColor(m_Renderer->GetColor()); }, 0x840, true},
        {"material count", [&] { m_Renderer->SetMaterialCount(3); }, 0x808, true},
        {"clipping", [&] { m_Renderer->EnableRectClipping(Vector4f(1, 2, 3, 4)); }, 0x810, true},
        {"the same clipping", [&] { m_Renderer->EnableRectClipping(Vector4f(1, 2, 3, 4)); }, 0, false},
        {"cull", [&] { m_Renderer->SetCull(true); }, 0xA00, true},
        {"the same texture (none)", [&] { m_Renderer->SetTexture(nullptr); }, 0, false},
        {"mesh", [&] { m_Renderer->SetMesh(nullptr); }, 0x825, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(m_Renderer->GetPendingChanges(), c.bits);
        const uint16_t flags = Sync();
        EXPECT_EQ((flags & kCanvasRebuildBatches) != 0, c.rebuildsBatches);
        EXPECT_EQ(m_Renderer->GetPendingChanges(), 0);
    }
    EXPECT_EQ(Element().clipping, 1);
    EXPECT_EQ(Element().clipRect.w, 4.0f);
    EXPECT_EQ(Element().culled, 1);
}

// However many marks there are, one sync must leave nothing pending. After an unmark, that sync
// must neither rebuild the batches nor clear the pending bits.
TEST_F(CanvasRendererTest, MarksRepeatedBetweenSyncsSyncOnceAndAnUnmarkDropsThemAll)
{
    Sync();
    struct Case
    {
        const char* name;
        int marks;
        bool unmarked;
    };
    const Case cases[] = {
        {"one mark", 1, false},
        // Past the list's growth points, where repeated marks are folded.
        {"thousands of marks", 5000, false},
        {"three marks, then unmarked", 3, true},
        {"thousands of marks, then unmarked", 5000, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.marks; ++i)
            m_Renderer->SetColor(ColorRGBAf(float(i % 2), 0.5f, 0.25f, 1.0f));
        // Unmarking takes the renderer out of the manager's dirty list but leaves its pending bits
        // alone, so the sync passes it by.
        if (c.unmarked)
            UI::GetCanvasManager()->UnmarkRendererDirty(m_Canvas, m_Renderer);
        const uint16_t flags = Sync();
        EXPECT_EQ((flags & kCanvasRebuildBatches) != 0, !c.unmarked);
        EXPECT_EQ(m_Renderer->GetPendingChanges() != 0, c.unmarked);
        // What an unmark left pending goes with the next mark.
        m_Renderer->SetColor(m_Renderer->GetColor());
        Sync();
        EXPECT_EQ(m_Renderer->GetPendingChanges(), 0);
    }
}

TEST_F(CanvasRendererTest, OnlyAnAlphaOnlyTexture2DSamplesItsColoursFromTheVertices)
{
    Produced<Texture2D> glyphs;
    ASSERT_TRUE(glyphs->InitTextureStorage(8, 8, kTexFormatAlpha8, 0, 1, 1, nullptr));
    Produced<Texture2D> image;
    ASSERT_TRUE(image->InitTextureStorage(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
    Sync();
    struct Case
    {
        const char* name;
        Texture* texture;
        uint8_t alphaTexture;
        bool rebuildsBatches;
    };
    // The cases run in order on one renderer: the second repeats the first case's texture and must
    // not rebuild, and the last goes from a texture to none, which resets both the ID and the
    // alpha flag to 0.
    const Case cases[] = {
        {"alpha-only", glyphs.object, 1, true},
        {"the same alpha-only texture", glyphs.object, 1, false},
        {"colours", image.object, 0, true},
        {"none", nullptr, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Renderer->SetTexture(c.texture);
        EXPECT_EQ((Sync() & kCanvasRebuildBatches) != 0, c.rebuildsBatches);
        EXPECT_EQ(Element().alphaTexture, c.alphaTexture);
        EXPECT_EQ(Element().textureID, c.texture != nullptr ? int32_t(c.texture->GetTextureID().value) : 0);
    }
}

// The slot count is the smaller of sub-meshes and materials: 2 with three materials, 1 with one.
// The totals are 4 + 3 = 7 vertices and 6 + 3 = 9 indices, and drop to 0 while the renderer is
// culled.
TEST_F(CanvasRendererTest, SlotsAndContributionsFollowSubMeshesMaterialsCullAndPop)
{
    GiveTwoSubMeshes();
    m_Renderer->SetMaterialCount(3);
    Sync();
    EXPECT_EQ(Element().slotCount, 2u);
    EXPECT_EQ(m_Canvas->GetRenderData().vertexTotal, 7u);
    EXPECT_EQ(m_Canvas->GetRenderData().indexTotal, 9u);
    m_Renderer->SetMaterialCount(1);
    Sync();
    EXPECT_EQ(Element().slotCount, 1u);
    m_Renderer->SetCull(true);
    Sync();
    EXPECT_EQ(m_Canvas->GetRenderData().vertexTotal, 0u);
    m_Renderer->SetCull(false);
    m_Renderer->SetHasPopInstruction(true);
    // A pop instruction gives the renderer a second element that contributes the same geometry
    // again, so the totals double to 14 and 18.
    m_Canvas->UpdateCanvas(false);
    EXPECT_EQ(m_Canvas->GetRenderData().elements.size(), 2u);
    EXPECT_EQ(m_Canvas->GetRenderData().vertexTotal, 14u);
    EXPECT_EQ(m_Canvas->GetRenderData().indexTotal, 18u);
}

TEST_F(CanvasRendererTest, BadMaterialIndicesAndTooManySubMeshesAreLogged)
{
    LogRecorder log;
    Produced<Material> material;
    m_Renderer->SetMaterialCount(1);
    // With one material the only valid index is 0. The pop material fails even at index 0, because
    // no pop material count has been set, and both calls log the same message.
    m_Renderer->SetMaterial(material.object, 1);
    m_Renderer->SetPopMaterial(material.object, 0);
    ASSERT_EQ(log.Count("Failed setting material. Index is out of bounds."), 2);
    EXPECT_EQ(log.Entries()[0].mode, 1);
    m_Renderer->SetMaterial(material.object, 0);
    Sync();
    EXPECT_EQ(Element().materials[0], material->GetInstanceID());

    (*m_Mesh)->GetSharedMeshData().m_SubMeshes.resize(9);
    // Nine sub-meshes is one over the limit of eight.
    m_Renderer->SetMesh(m_Mesh->object);
    ASSERT_EQ(log.Count("Mesh has more than the 8 submeshes. Extra submeshes will be ignored."), 1);
    EXPECT_EQ(log.Entries().back().mode, 512);
}

TEST_F(CanvasRendererTest, MovingTheCanvasRefreshesMatricesWithoutTheRebatchBit)
{
    Sync();
    TransformOf(*m_Canvas->GetGameObjectPtr()).SetLocalPosition(Vector3f(5, 0, 0));
    // Compared with 0x813 below, the missing bit is 0x800, the one that goes with a batch rebuild:
    // when the whole canvas moves, the renderer keeps its place within it.
    EXPECT_EQ(m_Renderer->GetPendingChanges(), 0x13);
    EXPECT_TRUE(m_Renderer->HasMoved());
    // Moving the renderer itself rebuilds the batches.
    Sync();
    TransformOf(*m_Renderer->GetGameObjectPtr()).SetLocalPosition(Vector3f(1, 0, 0));
    EXPECT_EQ(m_Renderer->GetPendingChanges(), 0x813);
}
}
}
