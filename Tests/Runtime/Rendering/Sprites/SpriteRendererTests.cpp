// The sprite renderer: vertex layouts and colours, the direct draw with mirroring, the material
// warning, bounds, texture properties and the batched draw's groups, jobs and references.

#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteBatch.h"
#include "Runtime/Rendering/Sprites/SpriteGeometryWriter.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Rendering/Sprites/SpriteTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ThreadTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrum::test;

namespace
{
// A shader reading position, colour and the first coordinates, plus the extra channels given.
ShaderChannelAssignments AssignmentsFor(uint32_t extraChannels)
{
    ShaderChannelAssignments assignments;
    assignments.Clear();
    assignments.Bind(0, 0);
    assignments.Bind(2, 1);
    assignments.Bind(3, 2);
    if (extraChannels & kSpriteChannelNormal)
        assignments.Bind(1, 3);
    if (extraChannels & kSpriteChannelTangent)
        assignments.Bind(7, 4);
    return assignments;
}

TEST(SpriteVertexLayout, TheStrideFollowsTheChannelsAndATangentNeedsANormal)
{
    struct Case
    {
        const char* name;
        uint32_t extra;
        uint32_t stride;
        bool tangent;
    };
    const Case cases[] = {
        {"position, colour, uv", 0, 24, false},
        {"with normal", kSpriteChannelNormal, 36, false},
        {"with normal and tangent", kSpriteChannelNormal | kSpriteChannelTangent, 52, true},
        {"tangent without normal", kSpriteChannelTangent, 24, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t channels = GetSpriteChannelMask(AssignmentsFor(c.extra).sourceMask);
        EXPECT_EQ(GetSpriteVertexSize(channels), c.stride);
        EXPECT_EQ((channels & kSpriteChannelTangent) != 0, c.tangent);
        EXPECT_EQ(channels & 0x0Du, 0x0Du);
    }
}

TEST(SpriteVertexColor, TintsArePackedInTheActiveColorSpace)
{
    struct Case
    {
        const char* name;
        ColorRGBAf color;
        ColorSpace space;
        uint8_t expected[4];
    };
    const Case cases[] = {
        {"gamma half grey", ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), ColorSpace::kGamma, {128, 128, 128, 255}},
        {"linear half grey", ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), ColorSpace::kLinear, {55, 55, 55, 255}},
        {"linear above one", ColorRGBAf(2.0f, 0.0f, 1.0f, 0.5f), ColorSpace::kLinear, {255, 0, 255, 128}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t packed = PackSpriteColor(c.color, c.space);
        uint8_t bytes[4];
        std::memcpy(bytes, &packed, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(bytes[i], c.expected[i]) << i;
    }
}

class SpriteRendererTest : public SpriteTest
{
protected:
    // The batch writers run on the job queue.
    ScopedJobQueue m_Queue{3};

    SpriteRenderer& MakeRenderer(const char* name, Sprite* sprite)
    {
        Kestrum::GameObject* gameObject = NewGameObject(name);
        m_Roots.push_back(gameObject);
        SpriteRenderer* renderer = AddNewComponent<SpriteRenderer>(*gameObject);
        renderer->SetSprite(sprite != nullptr ? sprite->GetInstanceID() : 0);
        return *renderer;
    }
    // A sprite whose geometry is a fan of the vertex count (all positions at the origin; indices
    // past 16 bits wrap, which only the sprites too large to draw have).
    Sprite& MakeSpriteOfVertices(size_t vertexCount)
    {
        Sprite& sprite = MakeSprite();
        SharedSpriteRenderData& data = *sprite.GetRenderData().UnshareData();
        data.vertices.resize_uninitialized(vertexCount);
        for (SpriteVertex& vertex : data.vertices)
            vertex = SpriteVertex{Vector3f(0, 0, 0), Vector2f(0, 0)};
        for (size_t i = 1; i + 1 < vertexCount; ++i)
        {
            for (size_t index : {size_t(0), i, i + 1})
                data.indices.push_back(uint16_t(index));
        }
        return sprite;
    }
    std::vector<RecordingGfxDevice::Call> Draws() const
    {
        std::vector<RecordingGfxDevice::Call> draws;
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
        {
            if (call.kind == RecordingGfxDevice::CallKind::kDrawBuffers)
                draws.push_back(call);
        }
        return draws;
    }
};

// The floats of vertex i of a draw (stride bytes each from the range's base vertex).
const float* VertexOf(const RecordingGfxDevice::Call& draw, uint32_t stride, uint32_t i)
{
    return reinterpret_cast<const float*>(draw.vertexBytes.data() + (draw.ranges[0].baseVertex + i) * stride);
}

TEST_F(SpriteRendererTest, ADirectDrawWritesTheQuadMirroredWithItsCoordinatesAndTint)
{
    Texture2D& texture = MakeOpaqueTexture(64, 32);
    Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 32), {0.25f, 0.5f}, 100.0f, 0, 0);
    SpriteRenderer& renderer = MakeRenderer("Hero", &sprite);
    renderer.SetColor(ColorRGBAf(1.0f, 0.0f, 0.5f, 1.0f));
    for (const bool flip : {false, true})
    {
        SCOPED_TRACE(flip ? "flipped" : "plain");
        m_Device.ClearCalls();
        renderer.SetFlipX(flip);
        renderer.RenderWithChannels(0, AssignmentsFor(0));
        const std::vector<RecordingGfxDevice::Call> draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        ASSERT_EQ(draws[0].ranges.size(), 1u);
        EXPECT_EQ(draws[0].ranges[0].indexCount, 6u);
        const SharedSpriteRenderData& source = *sprite.GetRenderData().GetSharedData();
        for (uint32_t i = 0; i < 4; ++i)
        {
            const float* vertex = VertexOf(draws[0], 24, i);
            EXPECT_FLOAT_EQ(vertex[0], flip ? -source.vertices[i].pos.x : source.vertices[i].pos.x);
            EXPECT_FLOAT_EQ(vertex[1], source.vertices[i].pos.y);
            uint8_t color[4];
            std::memcpy(color, &vertex[3], 4);
            EXPECT_EQ(color[0], 255);
            EXPECT_EQ(color[1], 0);
            EXPECT_EQ(color[2], 128);
            EXPECT_FLOAT_EQ(vertex[4], source.vertices[i].uv.x);
            EXPECT_FLOAT_EQ(vertex[5], source.vertices[i].uv.y);
        }
    }
}

TEST_F(SpriteRendererTest, ASecondMaterialWarnsAndDrawsNothing)
{
    Texture2D& texture = MakeOpaqueTexture(64, 32);
    Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 32), {0.5f, 0.5f}, 100.0f, 0, 0);
    SpriteRenderer& renderer = MakeRenderer("Twice", &sprite);
    LogEntryRecorder log;
    renderer.RenderWithChannels(1, AssignmentsFor(0));
    EXPECT_TRUE(Draws().empty());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Twice has more than 1 material attached to its SpriteRenderer. Use Debug "
                                        "Inspector to reset the SpriteRenderer's material list.");
    renderer.RenderWithChannels(0, AssignmentsFor(0));
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(SpriteRendererTest, WithoutASpriteOrGeometryNothingIsDrawn)
{
    SpriteRenderer& none = MakeRenderer("None", nullptr);
    none.RenderWithChannels(0, AssignmentsFor(0));
    SpriteRenderer& empty = MakeRenderer("Empty", &MakeSprite());
    empty.RenderWithChannels(0, AssignmentsFor(0));
    EXPECT_TRUE(Draws().empty());
}

TEST_F(SpriteRendererTest, MirroredBoundsAndANonUniformTransformType)
{
    Texture2D& texture = MakeOpaqueTexture(64, 32);
    Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 32), {0.0f, 0.0f}, 100.0f, 0, 0);
    SpriteRenderer& renderer = MakeRenderer("Bounds", &sprite);
    TransformOf(*renderer.GetGameObjectPtr()).SetLocalScale(Vector3f(-2.0f, 1.0f, 1.0f));
    renderer.SetFlipX(true);
    renderer.SetTransformDirty();
    renderer.SetBoundsDirty();
    renderer.UpdateTransformInfo();
    AABB local;
    renderer.GetLocalAABB(local);
    EXPECT_NEAR(local.m_Center.x, -0.32f, 1e-6f);
    EXPECT_NEAR(local.m_Extent.x, 0.32f, 1e-6f);
    EXPECT_EQ(renderer.GetTransformType() & 7, 2);
    AABB world;
    renderer.GetWorldAABB(world);
    EXPECT_NEAR(world.m_Center.x, 0.64f, 1e-5f);
    EXPECT_NEAR(world.m_Extent.x, 0.64f, 1e-5f);
}

TEST_F(SpriteRendererTest, TheSpritesTextureReachesTheRenderersProperties)
{
    Texture2D& texture = MakeOpaqueTexture(64, 32);
    Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 32), {0.5f, 0.5f}, 100.0f, 0, 0);
    SpriteRenderer& renderer = MakeRenderer("Textured", &sprite);
    const ShaderPropertySheet* sheet = renderer.GetCustomProperties();
    ASSERT_NE(sheet, nullptr);
    FastPropertyName mainTex, texelSize, alphaTex;
    mainTex.Init("_MainTex");
    texelSize.Init("_MainTex_TexelSize");
    alphaTex.Init("_AlphaTex");
    const int textureOffset = sheet->FindTextureOffset(mainTex);
    ASSERT_GE(textureOffset, 0);
    EXPECT_EQ(sheet->GetTextureSlotAtOffset(textureOffset).textureID, int32_t(texture.GetTextureID().value));
    EXPECT_EQ(sheet->GetTextureSlotAtOffset(textureOffset).dimension, 2);
    const int texelOffset = sheet->FindVectorOffset(texelSize);
    ASSERT_GE(texelOffset, 0);
    Vector4f value;
    std::memcpy(&value, sheet->GetValueData(texelOffset), sizeof(value));
    EXPECT_FLOAT_EQ(value.x, 1.0f / 64);
    EXPECT_FLOAT_EQ(value.w, 32.0f);
    EXPECT_LT(sheet->FindTextureOffset(alphaTex), 0);
}

TEST_F(SpriteRendererTest, ARoundTripKeepsTheSpriteTintAndFlips)
{
    Sprite& sprite = MakeSprite();
    SpriteRenderer& renderer = MakeRenderer("Saved", &sprite);
    renderer.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    renderer.SetFlipY(true);
    const Bytes bytes = WriteStreamed(static_cast<Object&>(renderer));
    SpriteRenderer& read = MakeRenderer("Read", nullptr);
    EXPECT_EQ(ReadStreamed<StreamedReader>(static_cast<Object&>(read), bytes), bytes.size());
    EXPECT_EQ(read.GetSprite(), renderer.GetSprite());
    EXPECT_EQ(read.GetColor().b, 0.75f);
    EXPECT_FALSE(read.GetFlipX());
    EXPECT_TRUE(read.GetFlipY());
}

struct BatchCase
{
    const char* name;
    std::vector<size_t> vertexCounts;
    std::vector<int32_t> groupJobs;
    int32_t skipped;
};

TEST_F(SpriteRendererTest, BatchesAreSplitIntoGroupsAndJobsAndGiveTheirReferencesBack)
{
    const BatchCase cases[] = {
        {"three large sprites", {20000, 20000, 20000}, {1, 1, 1}, 0},
        {"seventy small sprites", std::vector<size_t>(70, 4), {2}, 0},
        {"a sprite too large for a group between small ones", {4, 40000, 4, 4}, {1, 0, 1}, 0},
        {"a sprite beyond 16-bit indices", {4, 70000, 4}, {1, 1}, 1},
    };
    for (const BatchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Device.ClearCalls();
        std::vector<SpriteBatchNode> nodes;
        std::vector<SharedSpriteRenderData*> geometries;
        for (size_t vertexCount : c.vertexCounts)
        {
            Sprite& sprite = MakeSpriteOfVertices(vertexCount);
            geometries.push_back(sprite.GetRenderData().GetSharedData());
            Matrix4x4f matrix;
            matrix.SetIdentity();
            nodes.push_back(SpriteBatchNode{&MakeRenderer("Batched", &sprite), matrix});
        }
        const SpriteBatchReport report = RenderSpriteBatch(m_Device, nodes.data(), nodes.size(), AssignmentsFor(0));
        EXPECT_EQ(report.groupJobs, c.groupJobs);
        EXPECT_EQ(report.skippedSprites, c.skipped);
        EXPECT_EQ(Draws().size(), c.groupJobs.size());
        for (SharedSpriteRenderData* geometry : geometries)
            EXPECT_EQ(geometry->GetRefCount(), 1);
    }
}

TEST_F(SpriteRendererTest, ASpriteBeyondSixteenBitIndicesIsWarnedAboutOnce)
{
    Sprite& huge = MakeSpriteOfVertices(70000);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    const SpriteBatchNode node{&MakeRenderer("Huge", &huge), matrix};
    LogEntryRecorder log;
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(RenderSpriteBatch(m_Device, &node, 1, AssignmentsFor(0)).skippedSprites, 1);
    // Once per run: an earlier test may already have had the warning.
    EXPECT_LE(log.Count(), 1);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(SpriteRendererTest, ABatchedGroupDrawsItsSpritesInWorldSpaceInOneRange)
{
    Texture2D& texture = MakeOpaqueTexture(64, 32);
    Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 32), {0.5f, 0.5f}, 100.0f, 0, 0);
    std::vector<SpriteBatchNode> nodes;
    for (int i = 0; i < 3; ++i)
    {
        SpriteRenderer& renderer = MakeRenderer("Row", &sprite);
        renderer.SetFlipY(i == 2);
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(float(i), 0.0f, 0.0f));
        nodes.push_back(SpriteBatchNode{&renderer, matrix});
    }
    RenderSpriteBatch(m_Device, nodes.data(), nodes.size(), AssignmentsFor(0));
    const std::vector<RecordingGfxDevice::Call> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].ranges.size(), 1u);
    EXPECT_EQ(draws[0].ranges[0].vertexCount, 12u);
    EXPECT_EQ(draws[0].ranges[0].indexCount, 18u);
    // Vertex 1 of each sprite: top right, moved by its translation; the third mirrored in y.
    EXPECT_FLOAT_EQ(VertexOf(draws[0], 24, 1)[0], 0.32f);
    EXPECT_FLOAT_EQ(VertexOf(draws[0], 24, 5)[0], 1.32f);
    EXPECT_FLOAT_EQ(VertexOf(draws[0], 24, 9)[1], -0.16f);
    // The indices of each sprite are moved by the vertices before it.
    const uint16_t* indices =
        reinterpret_cast<const uint16_t*>(draws[0].indexBytes.data() + draws[0].ranges[0].firstIndexByte);
    EXPECT_EQ(indices[6] - indices[0], 4);
    EXPECT_EQ(indices[12] - indices[0], 8);
}

// The render loop queues consecutive sprite draws of one pass state in its batch renderer: the run
// reaches the sprite batch and goes out as one draw, in world space.
TEST_F(SpriteRendererTest, ARunQueuedByTheBatchRendererDrawsAsOneGroup)
{
    Texture2D& texture = MakeOpaqueTexture(64, 32);
    Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 32), {0.5f, 0.5f}, 100.0f, 0, 0);
    const ShaderChannelAssignments assignments = AssignmentsFor(0);
    {
        BatchRenderer batch;
        for (int i = 0; i < 3; ++i)
        {
            VisibleNode node;
            node.worldMatrix.SetTranslate(Vector3f(float(i), 0.0f, 0.0f));
            node.renderer = &MakeRenderer("Queued", &sprite);
            batch.Add(*node.renderer, node, 0, &assignments);
        }
        batch.Flush();
    }
    const std::vector<RecordingGfxDevice::Call> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].ranges.size(), 1u);
    EXPECT_EQ(draws[0].ranges[0].vertexCount, 12u);
    EXPECT_FLOAT_EQ(VertexOf(draws[0], 24, 9)[0], 2.32f);
}
}
