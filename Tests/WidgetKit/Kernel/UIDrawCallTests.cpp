/*
 * Takes a UI draw call through its life: out of a pool, filled with vertices, uploaded to a mesh,
 * given clip values at render time and handed back. The fixture's helpers acquire a draw call and
 * append raw geometry. UploadGeometry then checks the lists, builds the mesh and picks the shader
 * variant, and OnWillRenderObject writes the clip values into the live material, so the tests read
 * shader and clip results only after those steps. The pool and the index-array cache are static
 * and shared by all draw calls.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Kernel/UIDrawCall.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using KestrumEngine::Color32;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;
using ::testing::ElementsAre;

class UIDrawCallTest : public kestrum::test::KitPanelScene
{
protected:
    UIDrawCall* NewDrawCall(KitPanel* panel)
    {
        return UIDrawCall::Acquire(panel, nullptr, nullptr, FindShader("Kit/Tinted"));
    }
    // The three counts are separate so that a test can make lists of unequal length. Entries are
    // appended to whatever the lists already hold, so a second fill gives exact counts only
    // because an upload empties them in between.
    static void Fill(UIDrawCall* drawCall, int32_t positions, int32_t uvs, int32_t colours)
    {
        for (int32_t i = 0; i < positions; ++i)
            drawCall->vertexPositions->Add(Vector3(static_cast<float>(i), 0.0f, 0.0f));
        for (int32_t i = 0; i < uvs; ++i)
            drawCall->vertexUVs->Add(Vector2(0.0f, 0.0f));
        for (int32_t i = 0; i < colours; ++i)
            drawCall->vertexColors->Add(Color32(255, 255, 255, 255));
    }
    // Reads the live material rather than the one passed to Acquire. The material, its shader and
    // the name must all exist, so the tests call this after an upload.
    static std::string ShaderNameOf(UIDrawCall* drawCall)
    {
        return drawCall->get_liveMaterial()->get_shader()->get_name()->ToUtf8();
    }
};

TEST_F(UIDrawCallTest, UploadsWholeQuadsAndRefusesBadOrOversizedGeometry)
{
    struct Case
    {
        int32_t positions, uvs, colours;
        int32_t triangles;
        const char* error;
    };
    // Four vertices make one quad of two triangles, so 64996 vertices are 16249 quads and 32498
    // triangles. The "whole quads" rows cover no vertices at all, a count that is not a multiple
    // of four, too few texture coordinates and one colour too few. 65000 does divide by four, so
    // that row can be refused for its size alone.
    const Case cases[] = {
        {4, 4, 4, 2, nullptr},
        {0, 0, 0, 0, "whole quads"},
        {6, 6, 6, 0, "whole quads"},
        {8, 4, 8, 0, "whole quads"},
        {8, 8, 7, 0, "whole quads"},
        {64996, 64996, 64996, 32498, nullptr},
        {65000, 65000, 65000, 0, "Too many vertices on one panel: 65000"},
    };
    KitPanel* panel = NewPanel("Panel");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.positions);
        UIDrawCall* drawCall = NewDrawCall(panel);
        // A good upload first, so a refused one is seen to clear the mesh.
        Fill(drawCall, 4, 4, 4);
        drawCall->UploadGeometry(1);
        // Logged errors add up across the rows and four rows expect the same words, so a refusal
        // is measured as one entry more than before. Accepted rows have no text to look for and
        // leave the loop before this number is used.
        const int before = ErrorsContaining(c.error != nullptr ? c.error : "vertex");
        Fill(drawCall, c.positions, c.uvs, c.colours);
        drawCall->UploadGeometry(1);
        // A count is never negative, so a sum of zero means that all three lists are empty.
        EXPECT_EQ(drawCall->vertexPositions->count + drawCall->vertexUVs->count + drawCall->vertexColors->count, 0)
            << "the lists are emptied after every upload";
        if (c.error == nullptr)
        {
            EXPECT_EQ(drawCall->get_triangleCount(), c.triangles);
            EXPECT_EQ(drawCall->drawMesh->get_vertexCount(), c.positions);
            continue;
        }
        EXPECT_EQ(ErrorsContaining(c.error), before + 1);
        EXPECT_EQ(drawCall->drawMesh->get_vertexCount(), 0) << "the mesh is cleared";
        // The other refused rows are judged by their error and the emptied mesh; the triangle
        // count is compared for the oversized row alone.
        if (c.positions >= UIDrawCall::kMaxVertices)
        {
            EXPECT_EQ(drawCall->get_triangleCount(), 0);
        }
    }
    EXPECT_EQ(ErrorsContaining("vertex count: 6"), 1) << "the count is named";
}

TEST_F(UIDrawCallTest, OneQuadIsTwoTrianglesOverItsFourCorners)
{
    UIDrawCall* drawCall = NewDrawCall(NewPanel("Panel"));
    Fill(drawCall, 4, 4, 4);
    drawCall->UploadGeometry(1);
    corvane::Array<int32_t>* indices = drawCall->drawMesh->GetIndices(0);
    ASSERT_NE(indices, nullptr);
    // The two triangles share the edge between corners 0 and 2 and run round the quad in the same
    // direction, so both face the same way.
    EXPECT_THAT(std::vector<int32_t>(indices->begin(), indices->end()), ElementsAre(0, 1, 2, 2, 3, 0));
    EXPECT_EQ(drawCall->widgetsWritten, 1);
}

TEST_F(UIDrawCallTest, IndexArraysAreSharedByCountAndTheTwelfthCountEvictsTheOldest)
{
    // The cache lives as long as the program: eleven counts no other test draws push out whatever
    // ran before.
    for (int32_t quads = 101; quads <= 111; ++quads)
        UIDrawCall::GetQuadIndices(quads * 4, quads * 6);
    KitPanel* panel = NewPanel("Panel");
    // The cache now holds the arrays for 404 to 444 vertices. The first upload of 8 vertices
    // pushes out the one for 404 and becomes the newest entry; the second upload finds it there.
    UIDrawCall* first = NewDrawCall(panel);
    UIDrawCall* second = NewDrawCall(panel);
    Fill(first, 8, 8, 8);
    Fill(second, 8, 8, 8);
    first->UploadGeometry(2);
    second->UploadGeometry(2);
    // Compares addresses, since two separate arrays with equal contents would not be sharing.
    EXPECT_EQ(first->triangleIndices, second->triangleIndices);

    // Eleven more distinct counts: the array of 8 vertices was the oldest and goes.
    corvane::Array<int32_t>* eight = first->triangleIndices;
    // These are the counts 12 to 52. The first ten push out the arrays for 408 to 444 vertices and
    // the eleventh pushes out the one for 8; one count fewer would leave it cached.
    for (int32_t quads = 3; quads <= 13; ++quads)
        UIDrawCall::GetQuadIndices(quads * 4, quads * 6);
    EXPECT_EQ(UIDrawCall::CachedIndexArrayCount(), 11);
    // The draw calls still hold the evicted array, so the new one must have another address.
    EXPECT_NE(UIDrawCall::GetQuadIndices(8, 12), eight) << "built anew after the eviction";
    EXPECT_THAT(std::vector<int32_t>(eight->begin(), eight->end()), ElementsAre(0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4))
        << "a shared array is never written after it was made";
}

TEST_F(UIDrawCallTest, ThePoolTakesADrawCallOnceAndNeverHandsOutADestroyedOne)
{
    KitPanel* panel = NewPanel("Panel");
    UIDrawCall* drawCall = NewDrawCall(panel);
    // The second call must change nothing. With two entries for one draw call, two later Acquire
    // calls could hand the same object to two owners.
    UIDrawCall::Recycle(drawCall);
    UIDrawCall::Recycle(drawCall);
    EXPECT_EQ(UIDrawCall::get_pooledList()->count, 1);
    EXPECT_FALSE(drawCall->get_gameObject()->get_activeSelf());
    EXPECT_EQ(UIDrawCall::Acquire(panel, nullptr, nullptr, nullptr), drawCall) << "reused";
    EXPECT_TRUE(drawCall->get_gameObject()->get_activeSelf());
    EXPECT_EQ(UIDrawCall::CountForPanel(panel), 1);

    // A scene unload destroys a pooled one behind the pool's back.
    UIDrawCall::Recycle(drawCall);
    // The draw call component goes with its game object, while the pool list still holds the
    // pointer. Acquire has to pass over that dead entry and also drop it, which is why the list is
    // empty afterwards.
    KestrumEngine::Object::DestroyImmediate(drawCall->get_gameObject());
    UIDrawCall* fresh = UIDrawCall::Acquire(panel, nullptr, nullptr, nullptr);
    EXPECT_TRUE(KitAlive(fresh));
    EXPECT_NE(fresh, drawCall);
    EXPECT_EQ(UIDrawCall::get_pooledList()->count, 0);
    EXPECT_EQ(UIDrawCall::CountForPanel(panel), 1) << "destroyed entries are not counted";
}

TEST_F(UIDrawCallTest, ShaderNamesLoseTheirVariantParts)
{
    // The "Hidden/" prefix and one trailing variant part are cut. A trailing 0 is no variant
    // number and stays, and " 1" stays whole because cutting it would leave an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"Hidden/Kit/Tinted 2", "Kit/Tinted"},
        {"Kit/Tinted (Mask)", "Kit/Tinted"},
        {"Kit/Tinted (SoftClip)", "Kit/Tinted"},
        {"Kit/Text Legacy", "Kit/Text"},
        {"Kit/Tinted 0", "Kit/Tinted 0"},
        {"A 1", "A"},
        {" 1", " 1"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(UIDrawCall::NormaliseShaderName(corvane::String::New(name))->ToUtf8(), expected) << name;
}

TEST_F(UIDrawCallTest, TheClipCountPicksTheShaderVariantWithFallbacks)
{
    struct Case
    {
        std::vector<const char*> shaders;
        int32_t clippingPanels;
        const char* chosen;
        bool legacy;
    };
    // For one clipping panel the order of choice is the hidden numbered shader, the plain numbered
    // one, then "(SoftClip)", which alone sets legacyClip. The fifth row shows that "(SoftClip)"
    // does not serve two levels: the base shader is kept instead.
    const Case cases[] = {
        {{"Kit/Tinted", "Hidden/Kit/Tinted 1", "Kit/Tinted 1"}, 1, "Hidden/Kit/Tinted 1", false},
        {{"Kit/Tinted", "Kit/Tinted 1"}, 1, "Kit/Tinted 1", false},
        {{"Kit/Tinted", "Kit/Tinted (SoftClip)"}, 1, "Kit/Tinted (SoftClip)", true},
        {{"Kit/Tinted", "Kit/Tinted 2"}, 2, "Kit/Tinted 2", false},
        {{"Kit/Tinted", "Kit/Tinted (SoftClip)"}, 2, "Kit/Tinted", false},
        {{"Kit/Tinted"}, 0, "Kit/Tinted", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        // Each row needs its own shader set. If the hidden variant of the first row were still
        // there, it would win in the second.
        UseShaders(c.shaders);
        KestrumEngine::GameObject* parent = nullptr;
        KitPanel* inner = nullptr;
        // The row with no clipping panels still needs one panel to own the draw call, so the loop
        // runs at least once and that panel is left unclipped.
        for (int32_t i = 0; i < std::max(1, c.clippingPanels); ++i)
        {
            inner = NewPanel("Clip", parent);
            inner->set_clipMode(c.clippingPanels > 0 ? KitClipMode::SoftEdges : KitClipMode::Unclipped);
            // Links the panel to the one it was created under, so that the clip levels can be
            // counted outwards from the innermost.
            inner->FindEnclosingPanel();
            parent = inner->get_gameObject();
        }
        UIDrawCall* drawCall = UIDrawCall::Acquire(inner, nullptr, nullptr, FindShader("Kit/Tinted"));
        // Set before the upload, because the upload picks the variant from this panel's clip
        // levels.
        drawCall->clipPanel = inner;
        Fill(drawCall, 4, 4, 4);
        drawCall->UploadGeometry(1);
        EXPECT_EQ(ShaderNameOf(drawCall), c.chosen);
        EXPECT_EQ(drawCall->legacyClip, c.legacy);
        EXPECT_EQ(drawCall->get_isClipping(), c.clippingPanels > 0);
    }
}

TEST_F(UIDrawCallTest, AMissingClipVariantOfAMaterialsShaderIsReportedAndTheCopyKeepsItsShader)
{
    UseShaders({"Tests/Plain"});
    KitPanel* panel = NewPanel("Clip");
    panel->set_clipMode(KitClipMode::SoftEdges);
    // With no shader given, the base shader is the material's own, and no variant of it exists in
    // the set above.
    UIDrawCall* drawCall = UIDrawCall::Acquire(panel, NewMaterial("Plain"), nullptr, nullptr);
    drawCall->clipPanel = panel;
    Fill(drawCall, 4, 4, 4);
    drawCall->UploadGeometry(1);
    EXPECT_EQ(ErrorsContaining("Tests/Plain has no clipping variant for 1 clipping levels"), 1);
    EXPECT_EQ(ShaderNameOf(drawCall), "Tests/Plain");
    EXPECT_EQ(drawCall->get_liveMaterial()->get_name()->ToUtf8(), "[Kit] Plain");
    EXPECT_EQ(drawCall->get_liveMaterial()->get_renderQueue(), 3000);
}

TEST_F(UIDrawCallTest, FiveSoftClippingPanelsFillFourClipSlots)
{
    KestrumEngine::GameObject* parent = nullptr;
    std::vector<KitPanel*> chain;
    for (int32_t i = 0; i < 5; ++i)
    {
        KitPanel* panel = NewPanel("Clip", parent);
        panel->set_clipMode(KitClipMode::SoftEdges);
        panel->clipEdgeSoftness = Vector2(0.0f, 10.0f);
        panel->FindEnclosingPanel();
        // Each outer panel's region is 100 wider than the one inside it.
        panel->drawCallClipRegion = Vector4(0.0f, 0.0f, 500.0f - 100.0f * static_cast<float>(i), 50.0f);
        chain.push_back(panel);
        parent = panel->get_gameObject();
    }
    KitPanel* inner = chain.back();
    // The layer count is not capped at four; only the slots in the material are.
    EXPECT_EQ(inner->get_clipLayerCount(), 5);
    UIDrawCall* drawCall = UIDrawCall::Acquire(inner, nullptr, nullptr, FindShader("Kit/Tinted"));
    drawCall->clipPanel = inner;
    Fill(drawCall, 4, 4, 4);
    drawCall->UploadGeometry(1);
    drawCall->OnWillRenderObject();
    KestrumEngine::Material* material = drawCall->get_liveMaterial();
    // Slot 0 takes the innermost panel with half width 100 and slot 3 the one with 400. The
    // outermost, 500 wide by half, gets no slot. The vertical value is half height over softness,
    // 50 / 10 = 5.
    for (int32_t slot = 0; slot < 4; ++slot)
    {
        const std::string digit = std::to_string(slot);
        const KestrumEngine::Color range = material->GetColor(corvane::String::New(("_ClipRange" + digit).c_str()));
        const KestrumEngine::Color args = material->GetColor(corvane::String::New(("_ClipArgs" + digit).c_str()));
        // Slot s holds panel 4 - s (innermost first): half width 100 + 100 s.
        EXPECT_FLOAT_EQ(range.b, 1.0f / (100.0f + 100.0f * static_cast<float>(slot))) << slot;
        EXPECT_FLOAT_EQ(args.r, 1000.0f) << "no horizontal softness";
        EXPECT_FLOAT_EQ(args.g, 5.0f);
        EXPECT_FLOAT_EQ(args.a, 1.0f) << "no rotation";
    }
    EXPECT_FALSE(material->HasProperty(corvane::String::New("_ClipRange4")));
}

TEST_F(UIDrawCallTest, AParentPanelTurnedAboutXOrYIsWarnedAboutAndClipsWithZOnly)
{
    KitPanel* outer = NewPanel("Outer");
    outer->set_clipMode(KitClipMode::SoftEdges);
    KitPanel* inner = NewPanel("Inner", outer->get_gameObject());
    inner->set_clipMode(KitClipMode::SoftEdges);
    inner->FindEnclosingPanel();
    outer->get_transform()->set_rotation(KestrumEngine::Quaternion::Euler(20.0f, 0.0f, 30.0f));
    // Set after the outer panel has turned, since that turn carries the child along. The inner
    // panel then stands unrotated in the world, 30 degrees of Z away from its parent.
    inner->get_transform()->set_rotation(KestrumEngine::Quaternion::get_identity());
    UIDrawCall* drawCall = UIDrawCall::Acquire(inner, nullptr, nullptr, FindShader("Kit/Tinted"));
    drawCall->clipPanel = inner;
    Fill(drawCall, 4, 4, 4);
    drawCall->UploadGeometry(1);
    drawCall->OnWillRenderObject();
    EXPECT_EQ(EntriesContaining("only correct for panels without X and Y rotation"), 1);
    const KestrumEngine::Color args = drawCall->get_liveMaterial()->GetColor(corvane::String::New("_ClipArgs1"));
    // Slot 1 belongs to the outer panel. The factor turns degrees into radians, so the expected
    // sine is -0.5; the 20 degrees about X play no part.
    EXPECT_NEAR(args.b, std::sin(-30.0f * 0.017453292f), 1e-4f) << "the Z difference";
}
}

namespace
{
TEST_F(UIDrawCallTest, ATextureMaskPanelUsesTheMaskVariantAndItsRegion)
{
    UseShaders({"Kit/Tinted", "Hidden/Kit/Tinted (Mask)"});
    KitPanel* panel = NewPanel("Mask");
    panel->set_clipMode(KitClipMode::ByTexture);
    panel->drawCallClipRegion = Vector4(10.0f, -20.0f, 50.0f, 40.0f);
    UIDrawCall* drawCall = UIDrawCall::Acquire(panel, nullptr, nullptr, FindShader("Kit/Tinted"));
    drawCall->clipPanel = panel;
    Fill(drawCall, 4, 4, 4);
    drawCall->UploadGeometry(1);
    EXPECT_EQ(ShaderNameOf(drawCall), "Hidden/Kit/Tinted (Mask)");
    drawCall->OnWillRenderObject();
    const KestrumEngine::Color range = drawCall->get_liveMaterial()->GetColor(corvane::String::New("_ClipRange0"));
    // The region is centre and half size, and the shader gets offset and scale: -10 / 50 = -0.2,
    // 20 / 40 = 0.5, 1 / 50 = 0.02 and 1 / 40 = 0.025.
    EXPECT_FLOAT_EQ(range.r, -0.2f);
    EXPECT_FLOAT_EQ(range.g, 0.5f);
    EXPECT_FLOAT_EQ(range.b, 0.02f);
    EXPECT_FLOAT_EQ(range.a, 0.025f);

    // Back to soft edges: the next render picks the clip-count variant again.
    panel->set_clipMode(KitClipMode::SoftEdges);
    UseShaders({"Kit/Tinted", "Kit/Tinted 1"});
    // No upload comes between the mode change and this call, so rendering alone must notice the
    // change and swap the shader.
    drawCall->OnWillRenderObject();
    EXPECT_EQ(ShaderNameOf(drawCall), "Kit/Tinted 1");
    EXPECT_FALSE(drawCall->maskClip);
}
}
