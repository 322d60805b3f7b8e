// The sprite asset: quad and tight geometry, texture coordinates, bounds, UV rectangles, the checks
// of geometry read from files and the fall-back to the quad.

#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Tests/Runtime/Rendering/Sprites/SpriteTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrum::test;

namespace
{
// One row of the quad test. Positions and coordinates list the corners as top left, top right,
// bottom left, bottom right, the order in which the quad's vertices are stored.
struct QuadCase
{
    const char* name;
    Vector2f pivot;
    // The unshifted value for the rotation bits of settingsRaw: 0 leaves the coordinates alone, 1
    // swaps u and 2 swaps v.
    uint32_t rotation;
    float positions[4][2];
    float uvs[4][2];
};

// Positions are the corner's distance from the pivot in pixels divided by the pixels per unit. For
// the 64 x 32 rectangle at 100 pixels a unit, a centred pivot puts the right edge at 32 / 100 =
// 0.32, and a corner pivot puts it at 64 / 100 = 0.64. Mirroring changes the coordinates but
// leaves the positions as they were.
TEST_F(SpriteTest, AQuadSpriteHasItsVerticesIndicesTransformAndCoordinates)
{
    const QuadCase cases[] = {
        {"centred pivot",
         {0.5f, 0.5f},
         0,
         {{-0.32f, 0.16f}, {0.32f, 0.16f}, {-0.32f, -0.16f}, {0.32f, -0.16f}},
         {{0, 1}, {1, 1}, {0, 0}, {1, 0}}},
        {"corner pivot",
         {0.0f, 0.0f},
         0,
         {{0, 0.32f}, {0.64f, 0.32f}, {0, 0}, {0.64f, 0}},
         {{0, 1}, {1, 1}, {0, 0}, {1, 0}}},
        {"u mirrored",
         {0.5f, 0.5f},
         1,
         {{-0.32f, 0.16f}, {0.32f, 0.16f}, {-0.32f, -0.16f}, {0.32f, -0.16f}},
         {{1, 1}, {0, 1}, {1, 0}, {0, 0}}},
        {"v mirrored",
         {0.5f, 0.5f},
         2,
         {{-0.32f, 0.16f}, {0.32f, 0.16f}, {-0.32f, -0.16f}, {0.32f, -0.16f}},
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    };
    Texture2D& texture = MakeOpaqueTexture(64, 32);
    for (const QuadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 32), c.pivot, 100.0f, 0, Sprite::kMeshFullRect);
        SpriteRenderData& rd = sprite.GetRenderData();
        // OR-ing is enough because each case makes a new sprite, whose rotation bits start at
        // zero.
        rd.settingsRaw |= c.rotation << SpriteRenderData::kRotationShift;
        // MakeSprite has already awoken the sprite with no rotation, so the coordinates have to be
        // generated again for the bits to show in them.
        rd.GenerateUVs(true, c.pivot, sprite.GetRect());
        const SharedSpriteRenderData& data = *rd.GetSharedData();
        // Stops the test here on a wrong count, since the loop below indexes four vertices.
        ASSERT_EQ(data.vertices.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(data.vertices[i].pos.x, c.positions[i][0], 1e-6f) << i;
            EXPECT_NEAR(data.vertices[i].pos.y, c.positions[i][1], 1e-6f) << i;
            EXPECT_EQ(data.vertices[i].pos.z, 0.0f);
            EXPECT_NEAR(data.vertices[i].uv.x, c.uvs[i][0], 1e-6f) << i;
            EXPECT_NEAR(data.vertices[i].uv.y, c.uvs[i][1], 1e-6f) << i;
        }
        // Two triangles that share the edge from vertex 1 to vertex 2, both wound clockwise.
        EXPECT_EQ(std::vector<uint16_t>(data.indices.begin(), data.indices.end()),
                  (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
        EXPECT_EQ(rd.settingsRaw & SpriteRenderData::kTightMeshBit, 0u);
    }
    const Sprite& centred = MakeSprite(&texture, Rectf(0, 0, 64, 32), {0.5f, 0.5f}, 100.0f, 0, 0);
    // The transform holds the scale and the pivot's pixel position for each axis: x is 100 pixels
    // a unit around 0.5 * 64 = 32, y is 100 around 0.5 * 32 = 16.
    const Vector4f& t = centred.GetRenderData().uvTransform;
    EXPECT_EQ(t.x, 100.0f);
    EXPECT_EQ(t.y, 32.0f);
    EXPECT_EQ(t.z, 100.0f);
    EXPECT_EQ(t.w, 16.0f);
    const Sprite& corner = MakeSprite(&texture, Rectf(0, 0, 64, 32), {0.0f, 0.0f}, 100.0f, 0, 0);
    // The offset is the pivot's distance in pixels from the middle of the rectangle: (0 - 0.5) *
    // 64 = -32 and (0 - 0.5) * 32 = -16.
    EXPECT_EQ(corner.GetOffset().x, -32.0f);
    EXPECT_EQ(corner.GetOffset().y, -16.0f);
}

TEST_F(SpriteTest, ATightRequestBelowThirtyTwoPixelsIsAQuadRecordingTheRequest)
{
    Texture2D& texture = MakeOpaqueTexture(64, 64);
    // Only the width is below the limit, 31 against a height of 40, so one short side is enough to
    // get the quad.
    const Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 31, 40), {0.5f, 0.5f}, 100.0f, 0, Sprite::kMeshTight);
    EXPECT_EQ(sprite.GetRenderData().GetSharedData()->vertices.size(), 4u);
    // The bit tells what was asked for, not what was built, so it can't be used to conclude that
    // the geometry is tight.
    EXPECT_NE(sprite.GetRenderData().settingsRaw & SpriteRenderData::kTightMeshBit, 0u);
}

// A disc of radius 12 around (24, 20) in a 48 x 40 texture.
AlphaPicture DiscPicture()
{
    // Starts from a picture with an empty block; the loop then raises only the alpha of the pixels
    // in the disc.
    AlphaPicture picture = MakeBlockPicture(48, 40, 0, 0, 0, 0);
    for (int32_t y = 0; y < 40; ++y)
    {
        for (int32_t x = 0; x < 48; ++x)
        {
            // Distances are measured from pixel centres, hence the half. In row 20, pixel 35 gives
            // 11.5 and 0.5, or 132.5, which is within 144; pixel 36 gives 12.5 and falls outside.
            // The disc therefore spans 12 to 36 across and 8 to 32 up.
            const float dx = x + 0.5f - 24, dy = y + 0.5f - 20;
            if (dx * dx + dy * dy <= 144.0f)
                picture.pixels[(size_t(y) * 48 + size_t(x)) * 4 + 3] = 255;
        }
    }
    return picture;
}

// Checks a traced outline by its properties rather than by exact vertices: where it lies, how its
// triangles wind, how much area they cover and the range of their coordinates. The tracer may thus
// place its vertices differently without breaking the test.
TEST_F(SpriteTest, ATightSpriteFollowsTheOpaquePixels)
{
    Texture2D& texture = MakeTexture(DiscPicture());
    const Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 48, 40), {0.5f, 0.5f}, 10.0f, 0, Sprite::kMeshTight);
    const SpriteRenderData& rd = sprite.GetRenderData();
    const SharedSpriteRenderData& data = *rd.GetSharedData();
    EXPECT_NE(rd.settingsRaw & SpriteRenderData::kTightMeshBit, 0u);
    // More than four vertices rules out the fall-back quad, which would also carry the tight bit.
    ASSERT_GT(data.vertices.size(), 4u);
    ASSERT_EQ(data.indices.size() % 3, 0u);
    // The traced area: the disc grown by the extrusion and the offset, inside the rectangle.
    EXPECT_GE(rd.textureRect.x, 9.0f);
    EXPECT_LE(rd.textureRect.x + rd.textureRect.width, 39.0f);
    // The limits leave three pixels around the disc on each side: 12 - 3 = 9 and 36 + 3 = 39
    // across, 8 - 3 = 5 and 32 + 3 = 35 up.
    EXPECT_GE(rd.textureRect.y, 5.0f);
    EXPECT_LE(rd.textureRect.y + rd.textureRect.height, 35.0f);
    // The sprite's rectangle starts at 0 in the texture, so a place within the rectangle and a
    // place in the texture are the same number.
    EXPECT_EQ(rd.textureRectOffset.x, rd.textureRect.x);
    double area = 0.0;
    for (size_t t = 0; t < data.indices.size(); t += 3)
    {
        const Vector3f &a = data.vertices[data.indices[t]].pos, &b = data.vertices[data.indices[t + 1]].pos,
                       &c = data.vertices[data.indices[t + 2]].pos;
        // Clockwise in local units, as the quad's triangles are.
        const double signedArea = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        // Strictly below zero, so a triangle with no area fails as well as one wound the other
        // way.
        EXPECT_LT(signedArea, 0.0);
        // The cross product is twice the triangle's area and negative for this winding, so half of
        // it is subtracted to make the sum positive.
        area -= signedArea / 2;
    }
    // More than the disc (4.52 units squared at 10 pixels a unit), far less than the rectangle.
    EXPECT_GT(area, 4.5);
    // The full rectangle would cover 4.8 * 4.0 = 19.2 units squared, so a quad can't pass this
    // limit.
    EXPECT_LT(area, 9.0);
    for (const SpriteVertex& vertex : data.vertices)
    {
        EXPECT_GE(vertex.uv.x, 0.0f);
        EXPECT_LE(vertex.uv.x, 1.0f);
        EXPECT_GE(vertex.uv.y, 0.0f);
        EXPECT_LE(vertex.uv.y, 1.0f);
    }
}

// Flattens the x and y of the vertices into one list. Comparing two lists thus compares the vertex
// count, order and exact values, and leaves out the texture coordinates.
std::vector<float> PositionsOf(const Sprite& sprite)
{
    std::vector<float> positions;
    for (const SpriteVertex& vertex : sprite.GetRenderData().GetSharedData()->vertices)
        positions.insert(positions.end(), {vertex.pos.x, vertex.pos.y});
    return positions;
}

// Compares whole outlines to show that the extrusion is clamped: 0 is traced as 1 and 100 as 32.
// The last check proves that the amount matters at all, without which the first two would also
// pass if it were ignored.
TEST_F(SpriteTest, ExtrusionIsTracedBetweenOneAndThirtyTwoPixels)
{
    // The block starts 46 pixels in from the left and bottom, so even an extrusion of 32 has room
    // there: 46 - 32 = 14.
    Texture2D& texture = MakeTexture(MakeBlockPicture(96, 96, 46, 46, 50, 50));
    const auto traced = [&](uint32_t extrude) {
        return PositionsOf(MakeSprite(&texture, Rectf(0, 0, 96, 96), {0.5f, 0.5f}, 1.0f, extrude, 1));
    };
    EXPECT_EQ(traced(0), traced(1));
    EXPECT_EQ(traced(100), traced(32));
    EXPECT_NE(traced(1), traced(32));
}

TEST_F(SpriteTest, PixelsThatCannotBeReadAreReportedAndLeaveNoGeometry)
{
    Texture2D& texture = MakeOpaqueTexture(64, 64);
    // This must come before the sprite is made, because the outline is traced from the pixels
    // during Initialize.
    texture.GetWritableTextureData()->FreePixels();
    // Recording starts before the sprite is made, as the message is logged while it is being
    // initialized.
    LogEntryRecorder log;
    const Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 64), {0.5f, 0.5f}, 100.0f, 0, 1, true);
    bool reported = false;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        reported = reported || entry.message == "Sprite outline generation failed - could not read texture pixel "
                                                "data. Did you forget to make the texture readable?";
    EXPECT_TRUE(reported);
    // Unreadable pixels leave the geometry empty; the quad is not used in their place, unlike
    // after a failed tessellation.
    EXPECT_TRUE(sprite.GetRenderData().GetSharedData()->vertices.empty());
}

// One infinite coordinate in a given outline makes the tessellation fail. The sprite must then
// still be drawable, with the four vertices and six indices of a quad over its whole rectangle.
TEST_F(SpriteTest, AFailedTessellationFallsBackToTheQuad)
{
    Texture2D& texture = MakeOpaqueTexture(64, 64);
    const float huge = std::numeric_limits<float>::infinity();
    const SpriteOutlineList outlines = {{Vector2f(-10, -10), Vector2f(huge, -10), Vector2f(10, 10)}};
    const Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 64), {0.5f, 0.5f}, 100.0f, 0, 1, true, &outlines);
    const SharedSpriteRenderData& data = *sprite.GetRenderData().GetSharedData();
    EXPECT_EQ(data.vertices.size(), 4u);
    EXPECT_EQ(data.indices.size(), 6u);
    // The texture rectangle has to be the full 64 pixels too, not one measured from the outline
    // that failed.
    EXPECT_EQ(sprite.GetRenderData().textureRect.width, 64.0f);
}

// With a centred pivot and one pixel a unit, an outline point becomes a vertex position unchanged,
// so -10.25 must come out as exactly that. Rounding to whole pixels would lose the quarter.
TEST_F(SpriteTest, GivenPolygonOutlinesAreTheGeometryUnsnapped)
{
    Texture2D& texture = MakeOpaqueTexture(64, 64);
    const SpriteOutlineList outlines = {{Vector2f(-10.25f, -10), Vector2f(10, -10), Vector2f(10, 10.5f)}};
    // The polygon flag with outlines decides the geometry here, although the mesh type passed is
    // the one that gives a quad elsewhere.
    const Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 64), {0.5f, 0.5f}, 1.0f, 0, 0, true, &outlines);
    const SharedSpriteRenderData& data = *sprite.GetRenderData().GetSharedData();
    ASSERT_EQ(data.vertices.size(), 3u);
    EXPECT_EQ(data.indices.size(), 3u);
    bool keptQuarter = false;
    // Searches the vertices because the tessellator's order isn't part of what is tested. The
    // exact comparison works as -10.25 has an exact float value.
    for (const SpriteVertex& vertex : data.vertices)
        keptQuarter = keptQuarter || vertex.pos.x == -10.25f;
    EXPECT_TRUE(keptQuarter);
}

TEST_F(SpriteTest, BoundsPaddingAndUVRectanglesFollowTheRectangle)
{
    Texture2D& texture = MakeOpaqueTexture(128, 64);
    // Initialized by hand because the fixture's longer MakeSprite has no border parameter.
    Sprite& sprite = MakeSprite();
    sprite.Initialize(&texture, Rectf(32, 16, 64, 32), {0.25f, 0.5f}, 100.0f, 0, 0, Vector4f(4, 5, 6, 7), false,
                      nullptr);
    const AABB bounds = sprite.GetBounds(Vector2f(1, 2), false, false);
    // The pivot lies 0.25 * 64 = 16 pixels from the left edge, so the sprite runs from -0.16 to
    // 0.48 units. Its middle is 0.16, and the position passed in adds 1.
    EXPECT_NEAR(bounds.m_Center.x, 1.16f, 1e-5f);
    EXPECT_NEAR(bounds.m_Center.y, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.x, 0.32f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.z, 0.1f, 1e-6f);
    const AABB flipped = sprite.GetBounds(Vector2f(0, 0), true, true);
    // Flipping mirrors the sprite about its pivot, not about its middle, so the centre moves from
    // 0.16 to -0.16.
    EXPECT_NEAR(flipped.m_Center.x, -0.16f, 1e-5f);
    const Vector4f padding = sprite.GetPadding();
    // The geometry is a quad that fills the rectangle, so nothing is trimmed off and there is no
    // padding.
    EXPECT_EQ(padding.x, 0.0f);
    EXPECT_EQ(padding.z, 0.0f);
    const Vector4f outer = sprite.GetOuterUV();
    // The outer rectangle is left, bottom, right and top over the texture size: 32 / 128, 16 / 64,
    // 96 / 128 and 48 / 64.
    EXPECT_FLOAT_EQ(outer.x, 0.25f);
    EXPECT_FLOAT_EQ(outer.y, 0.25f);
    EXPECT_FLOAT_EQ(outer.z, 0.75f);
    EXPECT_FLOAT_EQ(outer.w, 0.75f);
    const Vector4f inner = sprite.GetInnerUV();
    // The inner rectangle moves each edge in by its border, given as left 4, bottom 5, right 6 and
    // top 7: 32 + 4 = 36, 16 + 5 = 21, 96 - 6 = 90 and 48 - 7 = 41.
    EXPECT_FLOAT_EQ(inner.x, 36.0f / 128);
    EXPECT_FLOAT_EQ(inner.y, 21.0f / 64);
    EXPECT_FLOAT_EQ(inner.z, 90.0f / 128);
    EXPECT_FLOAT_EQ(inner.w, 41.0f / 64);
    EXPECT_EQ(sprite.GetBorder().x + sprite.GetBorder().z, 10.0f);
}

// Follows the dirty flag through its life: it stays set while there is no texture to measure
// against, an awake with a texture clears it, and invalidation sets it again until the next awake.
TEST_F(SpriteTest, CoordinatesWaitForATextureAndAreRedoneAfterInvalidation)
{
    Sprite& sprite = MakeSprite();
    sprite.SetGeometry(Rectf(0, 0, 64, 32), 100.0f, Vector2f(0.5f, 0.5f));
    // Builds the positions directly, as these need only the rectangle, the offset and the scale,
    // not a texture.
    sprite.GetRenderData().GenerateQuad(sprite.GetRect(), sprite.GetOffset(), 100.0f);
    sprite.AwakeFromLoad(0);
    EXPECT_TRUE(sprite.GetRenderData().uvDirty);
    Texture2D& texture = MakeOpaqueTexture(64, 32);
    sprite.GetRenderData().texture.SetInstanceID(texture.GetInstanceID());
    sprite.AwakeFromLoad(0);
    EXPECT_FALSE(sprite.GetRenderData().uvDirty);
    InvalidateAllSpriteUVs();
    EXPECT_TRUE(sprite.GetRenderData().uvDirty);
    // A new master texture limit reloads the textures and marks the coordinates again.
    sprite.AwakeFromLoad(0);
    // The flag has to be clear at this point, or the last check would pass on what
    // InvalidateAllSpriteUVs left behind.
    ASSERT_FALSE(sprite.GetRenderData().uvDirty);
    SetMasterTextureLimit(1, true);
    EXPECT_TRUE(sprite.GetRenderData().uvDirty);
}

// Writes a sprite and reads it into an empty one. Coordinates aren't in the stream, so the sprite
// that was read holds zeros and is marked dirty until its own awake computes them.
TEST_F(SpriteTest, ARoundTripKeepsGeometryAndSettingsWithCoordinatesLeftForAwake)
{
    Texture2D& texture = MakeOpaqueTexture(64, 32);
    Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 32), {0.25f, 0.5f}, 50.0f, 3, 0);
    sprite.SetName("hero");
    const Bytes bytes = WriteStreamed(static_cast<Object&>(sprite));
    Sprite& read = MakeSprite();
    // The reader must use up exactly the bytes written; a field written but not read, or read at
    // another size, shows here.
    EXPECT_EQ(ReadStreamed<StreamedReader>(static_cast<Object&>(read), bytes), bytes.size());
    EXPECT_STREQ(read.GetName(), "hero");
    EXPECT_EQ(read.GetRect().width, 64.0f);
    EXPECT_EQ(read.GetOffset().x, sprite.GetOffset().x);
    EXPECT_EQ(read.GetPixelsToUnits(), 50.0f);
    EXPECT_EQ(read.GetExtrude(), 3u);
    EXPECT_EQ(read.GetRenderData().texture, sprite.GetRenderData().texture);
    // This reference is used again after the awake, so the test also relies on the awake filling
    // in the coordinates in the same shared data.
    const SharedSpriteRenderData& data = *read.GetRenderData().GetSharedData();
    ASSERT_EQ(data.vertices.size(), 4u);
    EXPECT_EQ(data.vertices[1].pos.x, sprite.GetRenderData().GetSharedData()->vertices[1].pos.x);
    // Vertex 1 is the top right corner, whose finished u is 1, so the 0 here can only mean not yet
    // computed. Vertex 0 would have 0 in both states.
    EXPECT_EQ(data.vertices[1].uv.x, 0.0f);
    EXPECT_TRUE(read.GetRenderData().uvDirty);
    read.AwakeFromLoad(0);
    EXPECT_EQ(data.vertices[1].uv.x, 1.0f);
}

// Writes broken geometry and expects the read itself to drop it, since no awake follows. Vertices
// and indices are both cleared, so no index is left pointing at a missing vertex.
TEST_F(SpriteTest, GeometryFromAFileThatDoesNotDescribeTrianglesIsRefused)
{
    struct Case
    {
        const char* name;
        size_t vertices;
        std::vector<uint16_t> indices;
    };
    // Each case breaks one rule. Four indices leave a triangle unfinished, index 4 is one past the
    // last of four vertices, and the third case has valid indices, so that its vertex count alone
    // is the reason to refuse it.
    const Case cases[] = {
        {"index count not a multiple of three", 4, {0, 1, 2, 2}},
        {"index beyond the vertices", 4, {0, 1, 2, 2, 1, 4}},
        {"more vertices than 16-bit indices reach", 65536, {0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sprite& sprite = MakeSprite();
        SharedSpriteRenderData& data = *sprite.GetRenderData().UnshareData();
        data.vertices.resize_uninitialized(c.vertices);
        // The resize leaves the new vertices uninitialized, so they are filled before being
        // written out.
        for (SpriteVertex& vertex : data.vertices)
            vertex = SpriteVertex{Vector3f(0, 0, 0), Vector2f(0, 0)};
        data.indices.assign(c.indices.data(), c.indices.data() + c.indices.size());
        const Bytes bytes = WriteStreamed(static_cast<Object&>(sprite));
        Sprite& read = MakeSprite();
        // Created just before the read, so that the single entry expected below comes from reading
        // and not from building or writing the sprite.
        LogEntryRecorder log;
        ReadStreamed<StreamedReader>(static_cast<Object&>(read), bytes);
        EXPECT_TRUE(read.GetRenderData().GetSharedData()->vertices.empty());
        EXPECT_TRUE(read.GetRenderData().GetSharedData()->indices.empty());
        ASSERT_EQ(log.Count(), 1);
        EXPECT_NE(log.Entries()[0].message.find("invalid geometry"), std::string::npos);
    }
}

// Sprite geometry is reference counted and copied on write. A holder with its own reference keeps
// seeing the old vertices while the sprite moves on to new data.
TEST_F(SpriteTest, GeometryHeldByADrawIsCopiedBeforeTheSpriteChangesIt)
{
    Texture2D& texture = MakeOpaqueTexture(64, 32);
    Sprite& sprite = MakeSprite(&texture, Rectf(0, 0, 64, 32), {0.5f, 0.5f}, 100.0f, 0, 0);
    SharedSpriteRenderData* held = sprite.GetRenderData().GetSharedData();
    // Stands for the reference a draw takes. Without it the sprite would be the only owner and
    // could rewrite the data in place.
    held->AddRef();
    sprite.GetRenderData().GenerateQuad(Rectf(0, 0, 32, 32), Vector2f(0, 0), 100.0f);
    EXPECT_NE(sprite.GetRenderData().GetSharedData(), held);
    // The top right corner stays at 32 / 100 = 0.32 in the held data, while the new 32 pixel wide
    // quad has 16 / 100 = 0.16.
    EXPECT_NEAR(held->vertices[1].pos.x, 0.32f, 1e-6f);
    EXPECT_NEAR(sprite.GetRenderData().GetSharedData()->vertices[1].pos.x, 0.16f, 1e-6f);
    // Balances the AddRef above. This may be the last reference, so the held data isn't touched
    // afterwards.
    held->Release(MemoryLabel::Sprites);
}
}

namespace
{
// The fields down to the render data's own, as "depth name type version flow-style".
TEST_F(SpriteTest, TheTypeTreeListsTheFieldsInStreamOrder)
{
    Sprite& sprite = MakeSprite();
    const TypeTree tree = TreeOf(sprite);
    std::vector<std::string> fields;
    std::vector<std::string> vertexFields;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const std::string line = std::to_string(node.GetNode().depth) + " " + node.Name() + " " + node.Type() + " " +
                                 std::to_string(node.GetNode().version) +
                                 ((node.GetNode().metaFlags & 0x200000u) != 0 ? " flow" : "");
        // Takes the first SpriteVertex node and the one straight after it, which in the tree's
        // depth-first order is its first field.
        if (std::string(node.Type()) == "SpriteVertex" || (!vertexFields.empty() && vertexFields.size() < 2))
            vertexFields.push_back(line);
        const uint32_t depth = node.GetNode().depth;
        // Containers put an Array node one level below themselves. That of the name would land at
        // depth 2 among the real fields, so it is left out by name.
        if ((depth == 1 || depth == 2) && std::string(node.Name()) != "Array")
            fields.push_back(line);
    }
    const std::vector<std::string> expected = {
        "1 m_Name string 1",
        "1 m_Rect Rectf 2",
        "2 x float 1",
        "2 y float 1",
        "2 width float 1",
        "2 height float 1",
        "1 m_Offset Vector2f 1 flow",
        "2 x float 1 flow",
        "2 y float 1 flow",
        "1 m_Border Vector4f 1 flow",
        "2 x float 1 flow",
        "2 y float 1 flow",
        "2 z float 1 flow",
        "2 w float 1 flow",
        "1 m_PixelsToUnits float 1",
        "1 m_Extrude unsigned int 1",
        "1 m_IsPolygon bool 1",
        "1 m_RD SpriteRenderData 1",
        "2 texture PPtr<Texture2D> 1",
        "2 alphaTexture PPtr<Texture2D> 1",
        "2 vertices vector 1",
        "2 indices vector 1",
        "2 textureRect Rectf 2",
        "2 textureRectOffset Vector2f 1 flow",
        "2 settingsRaw unsigned int 1",
        "2 uvTransform Vector4f 1 flow",
    };
    // The lists are compared in order, so moving, adding or renaming a field, or changing its
    // version, fails here and means the stream layout has changed.
    EXPECT_EQ(fields, expected);
    // Vertices are stored as positions only.
    ASSERT_EQ(vertexFields.size(), 2u);
    // Depth 4 comes from the vertices at 2, their Array at 3 and the element at 4.
    EXPECT_EQ(vertexFields[0], "4 data SpriteVertex 2");
    EXPECT_EQ(vertexFields[1], "5 pos Vector3f 1 flow");
}
}

// An accepted rectangle is widened to whole pixels and cut to the texture: 2.5 to 6.5 becomes 2 to
// 7, and a width of 33 on a 32 pixel texture becomes 32. The edges need checking as floats, since
// -2.5e38 doesn't fit an int32_t. Both ends matter: 1e30 with a width of -1e30 has its far edge
// back at 0.
TEST(SpritePixelRect, RectanglesWithAnEdgeOutsideTheTextureOrNotANumberAreRefused)
{
    // Comparisons with a NaN are false, so a test that only asks whether an edge is outside would
    // let one through.
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* what;
        Rectf rect;
        bool accepted;
        // The expected pixel edges, with x1 and y1 one past the last pixel. They are zeros in the
        // refused rows, where they aren't compared.
        int32_t x0, y0, x1, y1;
    } cases[] = {
        {"inside", Rectf(2.5f, 1.0f, 4.0f, 3.0f), true, 2, 1, 7, 4},
        {"a pixel of slack past the far side", Rectf(0.0f, 0.0f, 33.0f, 32.0f), true, 0, 0, 32, 32},
        {"far edge at -2.5e38", Rectf(0.0f, 0.0f, -2.5e38f, 4.0f), false, 0, 0, 0, 0},
        {"near edge far out, far edge back at 0", Rectf(1e30f, 0.0f, -1e30f, 4.0f), false, 0, 0, 0, 0},
        {"top edge at -2.5e38", Rectf(0.0f, 0.0f, 4.0f, -2.5e38f), false, 0, 0, 0, 0},
        {"width not a number", Rectf(0.0f, 0.0f, nan, 4.0f), false, 0, 0, 0, 0},
        {"infinite height", Rectf(0.0f, 0.0f, 4.0f, infinity), false, 0, 0, 0, 0},
        {"negative left", Rectf(-1.0f, 0.0f, 4.0f, 4.0f), false, 0, 0, 0, 0},
        {"empty", Rectf(3.0f, 3.0f, 0.0f, 0.0f), false, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_EQ(GetPixelRectOfSprite(c.rect, 32, 32, x0, y0, x1, y1), c.accepted);
        // A refused rectangle promises nothing about the four outputs, so they are looked at only
        // after acceptance.
        if (c.accepted)
        {
            EXPECT_EQ(x0, c.x0);
            EXPECT_EQ(y0, c.y0);
            EXPECT_EQ(x1, c.x1);
            EXPECT_EQ(y1, c.y1);
        }
    }
}
