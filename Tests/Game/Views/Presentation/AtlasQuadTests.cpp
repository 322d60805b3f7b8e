/*
 * Checks quads that show a pixel rectangle of a texture: pixels to UVs, the fitted scale, sprites
 * looked up by name, repeated frames and clean-up. SetFrame is the common path: it gives the quad
 * its private mesh, writes four UVs and hands the material to the renderer. That mesh is a copy of
 * the built-in quad, so the fixture must provide the resource before a quad is made and unload it
 * after the scene has gone.
 */
#include "Game/Views/Presentation/AtlasQuad.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshFilter.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/UI/KitTestFont.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitSpriteFrame.h"

#include <gtest/gtest.h>

#include <optional>

namespace atlas_quad_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;

// With the engine's built-in quad mesh (four vertices) that the quads copy.
class AtlasQuadTest : public kestrum::test::KitTextScene
{
protected:
    void SetUp() override
    {
        KitTextScene::SetUp();
        // The fake manager has to hold the stored mesh before the default resources are
        // initialized, because the lookup of Quad.fbx below goes through it.
        m_Persistent.emplace();
        m_Persistent->AddStoredObjectAtPath(BuiltinResourceManager::kResourceFilePath, kBuiltinQuadIdentifier,
                                            Mesh::kClassID);
        GetBuiltinResourceManager().InitializeDefaultResources();
        auto* quad = static_cast<KestrumEngine::Mesh*>(
            GetScriptingWrapper(GetBuiltinResourceManager().GetResource(Mesh::kClassID, "Quad.fbx")));
        // The order is bottom left, top right, bottom right, top left. UVs are written per vertex,
        // so ExpectUvCorners must list its corners in the same order.
        auto* vertices = corvane::Array<KestrumEngine::Vector3>::New(4);
        (*vertices)[0] = {-0.5f, -0.5f, 0};
        (*vertices)[1] = {0.5f, 0.5f, 0};
        (*vertices)[2] = {0.5f, -0.5f, 0};
        (*vertices)[3] = {-0.5f, 0.5f, 0};
        // Vertices go in before the triangles, whose indices refer to them.
        quad->set_vertices(vertices);
        auto* triangles = corvane::Array<int32_t>::New(6);
        // Two triangles that share the diagonal between vertices 0 and 1.
        const int32_t order[] = {0, 1, 2, 1, 0, 3};
        for (size_t i = 0; i < 6; ++i)
            (*triangles)[i] = order[i];
        quad->set_triangles(triangles);
    }
    void TearDown() override
    {
        // Undone in reverse: the scene's quads go first, then the resources they copied, then the
        // manager that supplied them.
        KitTextScene::TearDown();
        GetBuiltinResourceManager().UnloadBuiltinResources();
        m_Persistent.reset();
    }
    static constexpr int32_t kBuiltinQuadIdentifier = 10210;
    // Optional, so that it is created in SetUp and released in TearDown instead of living as long
    // as the fixture object.
    std::optional<kestrum::test::FakePersistentManager> m_Persistent;

    // Makes a new frame object per call. SetFrame ignores a frame it already has, so equal values
    // in a new object still count as a change.
    AtlasQuadFrame* FrameOf(KestrumEngine::Material* material, Vector2 offset, Vector2 size)
    {
        AtlasQuadFrame* frame = AtlasQuadFrame::New();
        frame->material = material;
        frame->pixelOffset = offset;
        frame->pixelSize = size;
        return frame;
    }
    // The ASSERT lines leave this helper only; the calling test goes on after such a failure.
    static void ExpectUvCorners(AtlasQuad* quad, Rect expected)
    {
        corvane::Array<Vector2>* uv = quad->quadMesh->get_uv();
        ASSERT_NE(uv, nullptr);
        ASSERT_EQ(uv->GetLength(), 4u);
        const Vector2 corners[] = {{expected.get_xMin(), expected.get_yMin()},
                                   {expected.get_xMax(), expected.get_yMax()},
                                   {expected.get_xMax(), expected.get_yMin()},
                                   {expected.get_xMin(), expected.get_yMax()}};
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ((*uv)[i].x, corners[i].x) << "corner " << i;
            EXPECT_FLOAT_EQ((*uv)[i].y, corners[i].y) << "corner " << i;
        }
    }
};

TEST_F(AtlasQuadTest, PixelRectanglesBecomeUvRectanglesAndCellsMoveThemByWholeFrames)
{
    // The uvRight and uvTop columns are edges, not sizes. First row: 128/256 = 0.5, (128 + 64)/256
    // = 0.75 and 32/256 = 0.125. The last row starts left of the texture and yields -0.25, so the
    // result is neither clamped nor wrapped.
    const struct
    {
        int32_t x, y, w, h;
        float uvX, uvY, uvRight, uvTop;
    } cases[] = {
        {128, 0, 64, 32, 0.5f, 0.0f, 0.75f, 0.125f},
        {192, 64, 64, 32, 0.75f, 0.25f, 1.0f, 0.375f},
        {0, 0, 256, 256, 0.0f, 0.0f, 1.0f, 1.0f},
        {-64, 0, 64, 32, -0.25f, 0.0f, 0.0f, 0.125f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const Rect uv = AtlasQuad::PixelRectToUv(c.x, c.y, c.w, c.h, 256, 256);
        EXPECT_FLOAT_EQ(uv.get_xMin(), c.uvX);
        EXPECT_FLOAT_EQ(uv.get_yMin(), c.uvY);
        EXPECT_FLOAT_EQ(uv.get_xMax(), c.uvRight);
        EXPECT_FLOAT_EQ(uv.get_yMax(), c.uvTop);
    }

    GameObject* host = NewHost("Tile");
    auto* quad = host->AddComponent<AtlasQuad>();
    // Keeps the transform's scale out of this test, which is about UVs.
    quad->fitToPixels = false;
    quad->SetFrame(FrameOf(NewTexturedMaterial("Sheet", 256, 256), {128, 0}, {64, 32}));
    ExpectUvCorners(quad, Rect{0.5f, 0.0f, 0.25f, 0.125f});
    // Moves by whole frames from the frame's own place: x = 0.5 + 1 * 0.25 = 0.75 and y = 0 + 2 *
    // 0.125 = 0.25. The size stays the same.
    quad->SetCell(1, 2);
    ExpectUvCorners(quad, Rect{0.75f, 0.25f, 0.25f, 0.125f});
    EXPECT_EQ(host->GetComponent<KestrumEngine::MeshFilter>()->get_sharedMesh(), quad->quadMesh);
}

TEST_F(AtlasQuadTest, FittingToPixelsTruncatesEachProductToAWholeNumber)
{
    // Scale is pixel size times pixelScale times the scale the object woke with, cut toward zero.
    // With 0.05 the products 3.2 and 1.6 become 3 and 1, where rounding would give 2. With -0.05
    // they become -3 and -1, where a floor would give -4 and -2. A small factor such as 0.01
    // collapses the quad to 0.
    const struct
    {
        float pixelScale;
        KestrumEngine::Vector3 woken;
        float sx, sy;
    } cases[] = {
        {0.01f, {1, 1, 1}, 0, 0},     {1.0f, {1, 1, 1}, 64, 32},   {0.05f, {1, 1, 1}, 3, 1},
        {1.0f, {0.5f, 2, 1}, 32, 64}, {-0.05f, {1, 1, 1}, -3, -1},
    };
    KestrumEngine::Material* sheet = NewTexturedMaterial("Sheet", 256, 256);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pixelScale);
        // A new host per row, because fitting overwrites the very scale it starts from.
        GameObject* host = NewHost("Fitted");
        // Set before the component is added, so that it is the scale the quad wakes with. Its z
        // passes through unchanged.
        host->get_transform()->set_localScale(c.woken);
        auto* quad = host->AddComponent<AtlasQuad>();
        quad->pixelScale = c.pixelScale;
        quad->SetFrame(FrameOf(sheet, {0, 0}, {64, 32}));
        const KestrumEngine::Vector3 scale = host->get_transform()->get_localScale();
        EXPECT_FLOAT_EQ(scale.x, c.sx);
        EXPECT_FLOAT_EQ(scale.y, c.sy);
        EXPECT_FLOAT_EQ(scale.z, c.woken.z);
    }
}

TEST_F(AtlasQuadTest, AtlasSpritesCountRowsFromTheTopAndAMissingNameKeepsTheFrameAfterOneErrorLine)
{
    KestrumEngine::Material* sheet = NewTexturedMaterial("Atlas", 256, 256);
    KitAtlas* atlas = kestrum::test::AddAtlas(NewHost("Atlas"), sheet);
    KitSpriteFrame* coin = KitSpriteFrame::New();
    coin->name = corvane::String::New("coin");
    // The sprite's y counts down from the top of the atlas, while a frame's offset counts up from
    // the bottom. So 0 becomes 256 - 0 - 32 = 224, and 224/256 = 0.875 in UV.
    coin->SetArea(64, 0, 64, 32);
    atlas->spriteRecords->Add(coin);
    // Needed after adding to the list directly, so that the lookup by name finds the new sprite.
    atlas->RebuildNameIndex();

    GameObject* host = NewHost("Coin Quad");
    auto* quad = host->AddComponent<AtlasQuad>();
    quad->atlas = atlas;
    quad->spriteName = corvane::String::New("coin");
    quad->fitToPixels = false;
    // The quad resolves its atlas and sprite name in its first frame, so the fields are set before
    // this runs.
    m_Loop->RunFrame();
    ASSERT_NE(quad->frame, nullptr);
    EXPECT_FLOAT_EQ(quad->frame->pixelOffset.y, 224) << "256 - 0 - 32";
    EXPECT_FLOAT_EQ(quad->frame->pixelOffset.x, 64);
    EXPECT_EQ(host->GetComponent<KestrumEngine::MeshRenderer>()->get_sharedMaterial(), sheet);
    ExpectUvCorners(quad, Rect{0.25f, 0.875f, 0.25f, 0.125f});

    AtlasQuadFrame* before = quad->frame;
    // The lookup fails before the quad is changed, so the old frame stays in use. A direct caller
    // gets the exception itself.
    EXPECT_THROW(quad->SetSprite(atlas, corvane::String::New("gem")), corvane::ScriptThrow);
    EXPECT_EQ(quad->frame, before);

    GameObject* other = NewHost("Bad Name");
    auto* badQuad = other->AddComponent<AtlasQuad>();
    badQuad->atlas = atlas;
    badQuad->spriteName = corvane::String::New("gem");
    m_Loop->RunFrame();
    // Inside the frame loop the same failure becomes one logged error. The count of 1 also shows
    // that the exception caught above was not logged.
    EXPECT_EQ(ErrorsContaining(AtlasQuad::kMissingSpriteStart), 1);
    EXPECT_EQ(ErrorsContaining("gem"), 1);
    EXPECT_EQ(badQuad->frame, nullptr);
    EXPECT_EQ(badQuad->quadMesh, nullptr);
}

TEST_F(AtlasQuadTest, TheSameFrameTwiceTouchesNothingAndAFrameWithoutTextureLeavesTheQuadAlone)
{
    KestrumEngine::Material* sheet = NewTexturedMaterial("Sheet", 256, 256);
    GameObject* host = NewHost("Tile");
    auto* quad = host->AddComponent<AtlasQuad>();
    quad->fitToPixels = false;
    AtlasQuadFrame* frame = FrameOf(sheet, {0, 0}, {128, 128});
    quad->SetFrame(frame);
    KestrumEngine::Mesh* mesh = quad->quadMesh;
    auto* renderer = host->GetComponent<KestrumEngine::MeshRenderer>();
    // Changed behind the quad's back: a second set of the same frame must not notice.
    frame->pixelSize = Vector2{64, 64};
    renderer->set_sharedMaterial(NewTexturedMaterial("Other", 256, 256));
    KestrumEngine::Material* other = renderer->get_sharedMaterial();
    // Same object, so SetFrame returns early. Otherwise the UVs would shrink to 64/256 = 0.25 and
    // the sheet would replace the other material.
    quad->SetFrame(frame);
    EXPECT_EQ(quad->quadMesh, mesh);
    EXPECT_EQ(renderer->get_sharedMaterial(), other);
    ExpectUvCorners(quad, Rect{0, 0, 0.5f, 0.5f});

    // A new frame, but its material has no texture and so no size to divide by. The quad keeps its
    // UVs of 128/256 = 0.5, and ComputeUvRect answers an empty rectangle.
    quad->SetFrame(FrameOf(NewMaterial("Untextured"), {0, 0}, {64, 64}));
    ExpectUvCorners(quad, Rect{0, 0, 0.5f, 0.5f});
    EXPECT_EQ(quad->ComputeUvRect(), (Rect{0, 0, 0, 0}));

    // Destroys the component but not the host, so the filter and the renderer live on and must let
    // go of the mesh and material.
    KestrumEngine::Object::DestroyImmediate(quad);
    EXPECT_EQ(host->GetComponent<KestrumEngine::MeshFilter>()->get_sharedMesh(), nullptr);
    EXPECT_EQ(renderer->get_sharedMaterial(), nullptr);
    // The references are dropped at once, but the mesh is checked only after a frame, when a
    // deferred destroy has been carried out.
    m_Loop->RunFrame();
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(mesh)) << "the private copy is destroyed";
}

TEST_F(AtlasQuadTest, EveryQuadCopiesTheOneSharedTemplateAndKeepsAnExistingRenderer)
{
    GameObject* first = NewHost("First");
    KestrumEngine::Mesh* a = nullptr;
    a = AtlasQuad::CreateQuadMesh(first);
    auto* renderer = first->GetComponent<KestrumEngine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The template is static and loaded on first need; the second quad must reuse it.
    KestrumEngine::Mesh* shared = AtlasQuad::s_TemplateMesh;
    ASSERT_NE(shared, nullptr);
    GameObject* second = NewHost("Second");
    auto* ownRenderer = second->AddComponent<KestrumEngine::MeshRenderer>();
    KestrumEngine::Mesh* b = AtlasQuad::CreateQuadMesh(second);
    EXPECT_EQ(AtlasQuad::s_TemplateMesh, shared);
    // Each quad writes its own UVs into its mesh. A shared mesh would make one quad's frame show
    // on the others.
    EXPECT_NE(a, b);
    EXPECT_NE(a, shared);
    EXPECT_EQ(second->GetComponent<KestrumEngine::MeshRenderer>(), ownRenderer) << "no second renderer";
    EXPECT_EQ(a->get_vertexCount(), 4);
}
}
