/*
 * Checks how a sprite turns its atlas, texture, scale or size, and pivot into a four-cornered
 * quad, and how that quad reaches the mesh and renderer of its game object. The tests drive a
 * sprite in one of two ways: they set its fields and let frames run, or they call Initialise, then
 * SetAtlas, then a texture setter, and only then size or pivot it. That order matters because a
 * texture is looked up in the current atlas and sizes are derived from the texture's pixels.
 * Results are read both from the sprite's own corner fields and from the mesh, so a change that
 * stops short of the mesh is noticed.
 */
#include "BoneAnimation2D/AtlasSprite.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshFilter.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "Tests/Support/BoneCharacterTestSupport.h"
#include "Tests/Support/BoneRigTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace atlas_sprite_tests
{
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

corvane::String* SpriteText(const char* text)
{
    return corvane::String::New(text);
}

// A sprite object over the fixture atlas (arm: 20 x 80 pixels, default pivot (0, 0.5); body:
// 100 x 50 at uv (0, 0, 0.390625, 0.1953125)), its atlas drawn with material A.
class AtlasSpriteTest : public kestrum::test::BoneRigTest
{
protected:
    void SetUp() override
    {
        // The material handed to the atlas below belongs to the base fixture, so the base has to
        // be set up first.
        BoneRigTest::SetUp();
        m_Atlas = kestrum::test::MakeFixtureAtlas();
        m_Atlas->material = m_MaterialA;
        m_Object = KestrumEngine::GameObject::New(SpriteText("Sprite"));
        // The sprite is left uninitialised on purpose: one test needs it to build itself when it
        // starts, and the others call Initialise themselves.
        m_Sprite = m_Object->AddComponent<AtlasSprite>();
    }
    void TearDown() override
    {
        // The sprite goes before the atlas it refers to, and the base fixture goes last.
        KestrumEngine::Object::DestroyImmediate(m_Object);
        KestrumEngine::Object::DestroyImmediate(m_Atlas);
        BoneRigTest::TearDown();
    }

    // Corners run top left, bottom left, bottom right, top right. The mesh vertices, UVs and
    // expected tables use the same order, so index 3 is the top right everywhere.
    std::vector<Vector2> Corners() const
    {
        return {m_Sprite->topLeft, m_Sprite->bottomLeft, m_Sprite->bottomRight, m_Sprite->topRight};
    }
    std::vector<Vector3> MeshVertices() const
    {
        std::vector<Vector3> result;
        auto* vertices = m_Sprite->mesh->get_vertices();
        for (int32_t i = 0; i < vertices->get_Length(); ++i)
            result.push_back((*vertices)[i]);
        return result;
    }

    TextureAtlas* m_Atlas = nullptr;
    KestrumEngine::GameObject* m_Object = nullptr;
    AtlasSprite* m_Sprite = nullptr;
};

// A sprite that a scene places names its atlas and texture only: its first frame builds the quad,
// gives the renderer the atlas material, and the mesh holds the four corners.
TEST_F(AtlasSpriteTest, ASpritePlacedWithItsFieldsOnlyIsBuiltWhenItStarts)
{
    // Plain field writes, with no setter called, so nothing is built until frames run.
    m_Sprite->atlas = m_Atlas;
    m_Sprite->textureGuid = SpriteText("tex-body");
    m_Sprite->scale = Vector2{2.0f, 2.0f};
    ASSERT_TRUE(RunFramesUntil([&] { return m_Sprite->mesh != nullptr; }, 2));

    auto* filter = m_Object->GetComponent<KestrumEngine::MeshFilter>();
    auto* renderer = m_Object->GetComponent<KestrumEngine::MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(filter->get_sharedMesh(), m_Sprite->mesh);
    EXPECT_EQ(renderer->get_sharedMaterial(), m_MaterialA);
    EXPECT_EQ(m_Sprite->textureIndex, 0);
    // The body texture is 100 x 50 pixels and the scale is 2, giving 200 x 100. The corners below
    // lie half of that, 100 and 50, either side of the origin.
    EXPECT_EQ(m_Sprite->size, Vector2(200.0f, 100.0f));
    EXPECT_EQ(MeshVertices(),
              (std::vector<Vector3>{
                  {-100.0f, 50.0f, 0.0f}, {-100.0f, -50.0f, 0.0f}, {100.0f, -50.0f, 0.0f}, {100.0f, 50.0f, 0.0f}}));
    auto* uv = m_Sprite->mesh->get_uv();
    ASSERT_EQ(uv->get_Length(), 4);
    // V grows upwards: the top corners take the far edge of the atlas rectangle, 0.1953125, and
    // the bottom corners take 0.
    EXPECT_EQ((*uv)[0], Vector2(0.0f, 0.1953125f)) << "top left";
    EXPECT_EQ((*uv)[2], Vector2(0.390625f, 0.0f)) << "bottom right";
    std::vector<int32_t> triangles;
    for (int32_t i = 0; i < m_Sprite->triangles->get_Length(); ++i)
        triangles.push_back((*m_Sprite->triangles)[i]);
    // The two triangles are top left, top right, bottom left and top right, bottom right, bottom
    // left. Both run clockwise when seen from -z, which agrees with the normals below.
    EXPECT_EQ(triangles, (std::vector<int32_t>{0, 3, 1, 3, 2, 1}));
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ((*m_Sprite->normals)[i], Vector3(0.0f, 0.0f, -1.0f)) << "the quad faces -z";

    m_Sprite->SetColor(1.0f, 0.5f, 0.25f, 1.0f);
    EXPECT_EQ((*m_Sprite->colors)[3], KestrumEngine::Color(1.0f, 0.5f, 0.25f, 1.0f));
    // Only the sprite component is destroyed. The filter stays on the object and keeps its mesh,
    // which must be empty so that no stale quad is drawn.
    KestrumEngine::Object::DestroyImmediate(m_Sprite);
    EXPECT_EQ(filter->get_sharedMesh()->get_vertexCount(), 0) << "the mesh is cleared when the sprite goes";
}

// One sizing call and the state expected after it.
struct SizingRow
{
    const char* what;
    const char* guid;
    // Picks the setter: true passes the given pair to SetSize, false passes it to SetScale.
    bool explicitSize;
    Vector2 given;
    Vector2 size;
    Vector2 scale;
    Vector2 half; // of a texture the atlas holds
};

TEST_F(AtlasSpriteTest, ScaleAndSizeFollowEachOtherThroughTheTexturesPixels)
{
    // Entry 2 is the arm. Its size becomes 64 x 32, so a scale of (2, 3) gives 128 x 96 with
    // halves 64 x 48, and a size of 100 x 50 gives a scale of 100 / 64 = 50 / 32 = 1.5625. For a
    // GUID the atlas lacks there are no pixels to convert with: the given value is kept and the
    // other one becomes (1, 1).
    m_Atlas->textureSizes->set_Item(2, Vector2{64.0f, 32.0f});
    const std::vector<SizingRow> rows = {
        {"scale on a 64 x 32 texture", "tex-arm", false, {2.0f, 3.0f}, {128.0f, 96.0f}, {2.0f, 3.0f}, {64.0f, 48.0f}},
        {"size on a 64 x 32 texture",
         "tex-arm",
         true,
         {100.0f, 50.0f},
         {100.0f, 50.0f},
         {1.5625f, 1.5625f},
         {50.0f, 25.0f}},
        {"scale of a GUID the atlas lacks", "tex-tail", false, {2.0f, 3.0f}, {1.0f, 1.0f}, {2.0f, 3.0f}, {}},
        {"size of a GUID the atlas lacks", "tex-tail", true, {10.0f, 20.0f}, {10.0f, 20.0f}, {1.0f, 1.0f}, {}},
    };
    m_Sprite->Initialise();
    m_Sprite->SetAtlas(m_Atlas);
    // The rows share one sprite, so each also shows that nothing lingers from the row before, such
    // as the size mode.
    for (const SizingRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        m_Sprite->SetTexture(SpriteText(row.guid));
        if (row.explicitSize)
            m_Sprite->SetSize(row.given.x, row.given.y);
        else
            m_Sprite->SetScale(row.given.x, row.given.y);
        EXPECT_EQ(m_Sprite->sizeMode, row.explicitSize ? AtlasSprite::kExplicitSize : AtlasSprite::kSizeFromScale);
        EXPECT_EQ(m_Sprite->size, row.size);
        EXPECT_EQ(m_Sprite->scale, row.scale);
        // A texture that was not found has index -1 and its GUID is cleared. The row has no half
        // size to compare, so the loop moves on after checking the collapsed quad.
        if (m_Sprite->textureIndex == -1)
        {
            // The quad collapses to the origin with zero UVs.
            EXPECT_EQ(m_Sprite->textureGuid->ToUtf8(), "");
            EXPECT_EQ(Corners(), std::vector<Vector2>(4, Vector2(0.0f, 0.0f)));
            EXPECT_EQ((*m_Sprite->uvs)[0], Vector2(0.0f, 0.0f));
            continue;
        }
        EXPECT_EQ(Vector2(m_Sprite->halfWidth, m_Sprite->halfHeight), row.half);
    }
}

// One pivot setting and the corners it gives for a quad of 10 x 20.
struct PivotRow
{
    const char* what;
    bool useDefault;
    Vector2 offset;
    std::vector<Vector2> corners;
};

TEST_F(AtlasSpriteTest, ThePivotPointSitsAtTheObjectsOrigin)
{
    // Each corner is its centred position minus the pivot offset times the size. For an offset of
    // (0.5, 0.5) the shift is (5, 10), which takes the top left from (-5, 10) to (-10, 0). The
    // default pivot (0, 0.5) shifts by (0, 10), which puts the top edge at y = 0.
    const std::vector<PivotRow> rows = {
        {"centred", false, {0.0f, 0.0f}, {{-5.0f, 10.0f}, {-5.0f, -10.0f}, {5.0f, -10.0f}, {5.0f, 10.0f}}},
        {"pivot at the top right",
         false,
         {0.5f, 0.5f},
         {{-10.0f, 0.0f}, {-10.0f, -20.0f}, {0.0f, -20.0f}, {0.0f, 0.0f}}},
        {"the atlas's default pivot (0, 0.5)",
         true,
         {0.0f, 0.0f},
         {{-5.0f, 0.0f}, {-5.0f, -20.0f}, {5.0f, -20.0f}, {5.0f, 0.0f}}},
    };
    m_Sprite->Initialise();
    m_Sprite->SetAtlas(m_Atlas);
    m_Sprite->SetTexture(SpriteText("tex-arm"));
    m_Sprite->SetSize(10.0f, 20.0f);
    for (const PivotRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Cleared first because SetPivot ignores an offset given while the sprite is still on the
        // default pivot.
        m_Sprite->useDefaultPivot = false;
        m_Sprite->SetPivot(row.useDefault, row.offset.x, row.offset.y);
        EXPECT_EQ(Corners(), row.corners);
        EXPECT_EQ(MeshVertices()[3], Vector3(row.corners[3].x, row.corners[3].y, 0.0f)) << "the mesh follows";
    }
}

TEST_F(AtlasSpriteTest, AnOffsetGivenWhileOnTheDefaultPivotIsNotTaken)
{
    m_Sprite->pivotOffset = Vector2{0.1f, 0.1f};
    m_Sprite->useDefaultPivot = true;
    // The first call only leaves the default pivot and keeps the stored (0.1, 0.1). The same call
    // repeated, now off the default, stores (0.2, 0.2).
    m_Sprite->SetPivot(false, 0.2f, 0.2f);
    EXPECT_FALSE(m_Sprite->useDefaultPivot);
    EXPECT_EQ(m_Sprite->pivotOffset, Vector2(0.1f, 0.1f));
    m_Sprite->SetPivot(false, 0.2f, 0.2f);
    EXPECT_EQ(m_Sprite->pivotOffset, Vector2(0.2f, 0.2f));
}

TEST_F(AtlasSpriteTest, WithoutAnAtlasTheQuadCollapsesAndTheRendererDrawsNothing)
{
    m_Sprite->Initialise();
    m_Sprite->SetAtlas(m_Atlas);
    m_Sprite->SetTextureByName(SpriteText("head"));
    EXPECT_EQ(m_Sprite->GetTextureName()->ToUtf8(), "head");
    // Corner 1 is the bottom left, so this is the origin of the head's rectangle in the atlas.
    const Vector2 headUv = (*m_Sprite->uvs)[1];
    EXPECT_EQ(headUv, Vector2(0.5f, 0.0f));
    // Sizing without an atlas collapses the quad and leaves the UVs as they were.
    m_Sprite->atlas = nullptr;
    m_Sprite->SetScale(2.0f, 3.0f);
    EXPECT_EQ(m_Sprite->size, Vector2(1.0f, 1.0f));
    EXPECT_EQ(Corners(), std::vector<Vector2>(4, Vector2(0.0f, 0.0f)));
    // Only the corners collapse here. Choosing a texture the atlas lacks, by contrast, also zeroes
    // the UVs.
    EXPECT_EQ((*m_Sprite->uvs)[1], headUv);
    // Put back so that SetAtlas(nullptr) below starts from a sprite that has an atlas, and its
    // clearing of index, name and material can be seen.
    m_Sprite->atlas = m_Atlas;

    m_Sprite->SetAtlas(nullptr);
    EXPECT_EQ(m_Sprite->textureIndex, -1);
    EXPECT_EQ(m_Sprite->GetTextureName()->ToUtf8(), "");
    EXPECT_EQ(m_Object->GetComponent<KestrumEngine::MeshRenderer>()->get_sharedMaterial(), nullptr);
    m_Sprite->SetScale(2.0f, 2.0f);
    EXPECT_EQ(m_Sprite->size, Vector2(1.0f, 1.0f));
    EXPECT_EQ(Corners(), std::vector<Vector2>(4, Vector2(0.0f, 0.0f)));
    // Names are turned into GUIDs through the atlas, so without one the GUID stays empty.
    m_Sprite->SetTextureByName(SpriteText("body"));
    EXPECT_EQ(m_Sprite->textureGuid->ToUtf8(), "") << "no atlas to name it";
}

TEST_F(AtlasSpriteTest, ACopyTakesTheOtherSpritesQuadIntoItsOwnMesh)
{
    m_Sprite->Initialise();
    m_Sprite->SetAtlas(m_Atlas);
    m_Sprite->SetTexture(SpriteText("tex-head"));
    auto* other = KestrumEngine::GameObject::New(SpriteText("Copy"));
    auto* copy = other->AddComponent<AtlasSprite>();
    copy->Initialise();
    copy->CopyFrom(m_Sprite, true);
    // This compares pointers: both sprites refer to one vertex array, so a write into its elements
    // shows in both. The mesh is not shared, as the check below requires.
    EXPECT_EQ(copy->vertices, m_Sprite->vertices) << "the arrays are shared";
    EXPECT_EQ(copy->textureGuid->ToUtf8(), "tex-head");
    EXPECT_EQ(copy->size, Vector2(64.0f, 64.0f));
    ASSERT_NE(copy->mesh, nullptr);
    EXPECT_NE(copy->mesh, m_Sprite->mesh);
    EXPECT_EQ(copy->mesh->get_vertexCount(), 4);
    // The head is 64 x 64 and centred, so its top left lies at (-32, 32).
    EXPECT_EQ((*copy->mesh->get_vertices())[0], Vector3(-32.0f, 32.0f, 0.0f));
    KestrumEngine::Object::DestroyImmediate(other);
}
}
