/*
 * Calls the flare job functions directly on the test's thread and checks their numbers, with no
 * device or camera involved. The visibility tests feed flares through FlareTargetVisibility, which
 * picks a goal of 0 or 1, and FlareVisibilityJob, which moves the stored visibility towards it; a
 * scripted ray-cast service stands in for the scene. The geometry tests run FlareGeometryJob on a
 * vertex buffer longer than the range it is given, so that writes past the range show up.
 * InViewFlare and Element supply a plain starting case, from which a test changes the few fields
 * it is about.
 */
#include "Runtime/Rendering/Flares/FlareJobs.h"

#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Rendering/ScreenQuadVertex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Answers the rays in order from a script (true: hit), remembering what it was asked.
class ScriptedRaycast : public IRaycast
{
public:
    // The hit structure is left untouched, so code under test can rely on nothing but the returned
    // flag.
    bool Raycast(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction, RaycastHit&, float maxDistance) override
    {
        rays.push_back(ray);
        masks.push_back(layerMask);
        lengths.push_back(maxDistance);
        // The ray was stored above, so its index is size - 1, and the script repeats when it runs
        // out: with {true, false} the third ray takes index 2 % 2 = 0, a hit. An empty script
        // means that no ray hits.
        return hits.empty() ? false : hits[(rays.size() - 1) % hits.size()];
    }
    void RaycastAll(const Ray&, uint32_t, QueryTriggerInteraction, dynamic_array<RaycastHit>&, float) override {}
    Kestrum::GameObject* GetHitGameObject(const RaycastHit&) const override { return nullptr; }
    int32_t BatchIntersect(const dynamic_array<BatchSegment>&, BatchHit*, uint32_t, bool, int32_t,
                           QueryTriggerInteraction, bool) override
    {
        return 0;
    }
    int32_t BatchQuery(const dynamic_array<BatchSegment>&, BatchHit*, uint32_t, bool, int32_t, QueryTriggerInteraction,
                       bool) override
    {
        return 0;
    }

    std::vector<bool> hits;
    std::vector<Ray> rays;
    std::vector<uint32_t> masks;
    std::vector<float> lengths;
};

// A point flare in the middle of the viewport, 10 units ahead, with fade speed 3. The caller's
// variable holds the visibility and must outlive the use of the result.
FlareVisibilityInput InViewFlare(float* visibility)
{
    // Values are matched to the structure's fields by position, so reordering those fields changes
    // what is set here.
    return FlareVisibilityInput{
        Vector3f(0.5f, 0.5f, 10.0f), Vector3f(0.0f, 0.0f, 10.0f), Vector3f(0.0f, 0.0f, 0.0f), ~6u, 3.0f, 0, visibility};
}

// Runs frames of one flare at dt 0.1 with the script's occlusion, returning the visibility after
// each frame.
std::vector<float> RunFrames(float start, const std::vector<bool>& occluded, IRaycast* raycast)
{
    // The job reads and writes this variable through the record's pointer, which is how the
    // visibility carries over from one frame to the next.
    float visibility = start;
    FlareVisibilityRecord record;
    record.count = 1;
    record.flares[0] = InViewFlare(&visibility);
    record.farClip = 1000.0f;
    record.cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    record.deltaTime = 0.1f;
    record.raycast = raycast;
    std::vector<float> values;
    for (size_t frame = 0; frame < occluded.size(); ++frame)
    {
        // A null service also makes this cast null, so the script is skipped and the list's length
        // still sets the number of frames. One entry per frame gives the same answer to any ray of
        // that frame.
        if (auto* scripted = dynamic_cast<ScriptedRaycast*>(raycast))
            scripted->hits = {occluded[frame]};
        FlareVisibilityJob(record);
        values.push_back(visibility);
    }
    return values;
}

TEST(FlareVisibilityTest, FlaresFadeOutAtHalfTheRateTheyFadeIn)
{
    ScriptedRaycast raycast;
    const std::vector<float> out = RunFrames(1.0f, std::vector<bool>(7, true), &raycast);
    // A full step is 3 * 0.1 = 0.3, and fading out takes half of it, 0.15. The seventh frame would
    // give 0.1 - 0.15 = -0.05 and stops at 0.
    const float expectedOut[7] = {0.85f, 0.7f, 0.55f, 0.4f, 0.25f, 0.1f, 0.0f};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(out[i], expectedOut[i], 1e-5f) << "frame " << i + 1;
    const std::vector<float> in = RunFrames(0.0f, std::vector<bool>(4, false), &raycast);
    // The fourth step would reach 1.2 and stops at 1.
    const float expectedIn[4] = {0.3f, 0.6f, 0.9f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(in[i], expectedIn[i], 1e-5f) << "frame " << i + 1;
    // Occluded, then visible again: down by 0.15, up by 0.3.
    const std::vector<float> mixed = RunFrames(0.5f, {true, false, false}, &raycast);
    EXPECT_NEAR(mixed[0], 0.35f, 1e-5f);
    EXPECT_NEAR(mixed[1], 0.65f, 1e-5f);
    EXPECT_NEAR(mixed[2], 0.95f, 1e-5f);
    // Without a ray-cast service a flare in view is never occluded.
    EXPECT_NEAR(RunFrames(0.0f, std::vector<bool>(2, true), nullptr)[1], 0.6f, 1e-5f);
}

TEST(FlareVisibilityTest, TheTargetNeedsTheFlareStrictlyInsideTheViewportAndBeforeTheFarPlane)
{
    struct Case
    {
        Vector3f viewport;
        bool directional;
        float target;
    };
    // The viewport's edges 0 and 1 are outside, and so is a depth equal to the far plane at 1000.
    // A directional flare skips the depth test on both sides, but still has to lie inside the
    // viewport.
    const Case cases[] = {{Vector3f(0.0f, 0.5f, 10.0f), false, 0.0f},
                          {Vector3f(1.0f, 0.5f, 10.0f), false, 0.0f},
                          {Vector3f(0.5f, 0.0f, 10.0f), false, 0.0f},
                          {Vector3f(0.001f, 0.999f, 10.0f), false, 1.0f},
                          {Vector3f(0.5f, 0.5f, 1000.0f), false, 0.0f},
                          {Vector3f(0.5f, 0.5f, 5000.0f), true, 1.0f},
                          // Behind the camera the point projects mirrored into the viewport.
                          {Vector3f(0.5f, 0.5f, -10.0f), false, 0.0f},
                          {Vector3f(0.5f, 0.5f, -10.0f), true, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.viewport.x << ", " << c.viewport.y << ", " << c.viewport.z);
        float visibility = 0.0f;
        FlareVisibilityInput flare = InViewFlare(&visibility);
        flare.viewportPoint = c.viewport;
        flare.directional = c.directional ? 1 : 0;
        // Exact comparison is fine because the goal is 0 or 1 and involves no fading.
        EXPECT_EQ(FlareTargetVisibility(flare, 1000.0f, Vector3f(0, 0, 0), nullptr), c.target);
    }
}

TEST(FlareVisibilityTest, RaysGoToThePointLightOrTenThousandUnitsAgainstTheDirectionalLight)
{
    ScriptedRaycast raycast;
    float visibility = 0.0f;
    FlareVisibilityInput point = InViewFlare(&visibility);
    // A 3-4-5 triangle: seen from the origin, the ray has length 5 and direction (0.6, 0.8, 0).
    point.worldTarget = Vector3f(3.0f, 4.0f, 0.0f);
    FlareTargetVisibility(point, 1000.0f, Vector3f(0.0f, 0.0f, 0.0f), &raycast);
    FlareVisibilityInput sun = InViewFlare(&visibility);
    sun.directional = 1;
    // The light shines down, so the ray towards it goes the opposite way, up. It starts at the
    // camera position (1, 2, 3), hence the origin z of 3 below.
    sun.direction = Vector3f(0.0f, -1.0f, 0.0f);
    FlareTargetVisibility(sun, 1000.0f, Vector3f(1.0f, 2.0f, 3.0f), &raycast);
    ASSERT_EQ(raycast.rays.size(), 2u);
    EXPECT_FLOAT_EQ(raycast.lengths[0], 5.0f);
    EXPECT_FLOAT_EQ(raycast.rays[0].direction.x, 0.6f);
    EXPECT_FLOAT_EQ(raycast.rays[0].direction.y, 0.8f);
    EXPECT_EQ(raycast.masks[0], ~6u) << "layers 1 and 2 are ignored";
    EXPECT_FLOAT_EQ(raycast.lengths[1], 10000.0f);
    EXPECT_FLOAT_EQ(raycast.rays[1].direction.y, 1.0f);
    EXPECT_FLOAT_EQ(raycast.rays[1].origin.z, 3.0f);
}

TEST(FlareTextureCellTest, LayoutsCutTheTextureIntoImagesWithIndicesKeptInside)
{
    // Different values for the two axes, so that mixing them up would fail.
    const Vector2f half(0.01f, 0.02f);
    struct Case
    {
        int32_t layout, image;
        // Order: low u, low v, high u, high v.
        float cell[4];
    };
    // Layout 0, image 1 covers (0, 0.5) to (0.5, 0.75); moved in by half a texel it becomes 0.01,
    // 0.52, 0.49, 0.73. In layout 1, images 0 and 2 are moved in at their high edges but keep the
    // low ones, while images 3 and 10 are moved in on all sides. A negative layout gives the cells
    // of layout 0.
    const Case cases[] = {
        {0, 0, {0.01f, 0.02f, 0.99f, 0.48f}},
        {0, 1, {0.01f, 0.52f, 0.49f, 0.73f}},
        {0, 4, {0.51f, 0.77f, 0.99f, 0.98f}},
        {1, 0, {0.0f, 0.0f, 0.99f, 0.48f}},
        {1, 2, {0.0f, 0.75f, 0.49f, 0.98f}},
        {1, 3, {0.51f, 0.52f, 0.74f, 0.605f}},
        {1, 10, {0.76f, 0.895f, 0.99f, 0.98f}},
        // A 2 x 2 grid: image 3 from (0.5, 0.5), shrunk by half a texel.
        {3, 3, {0.51f, 0.52f, 0.99f, 0.98f}},
        // Images the layout does not have: the last and the first cell.
        {3, 7, {0.51f, 0.52f, 0.99f, 0.98f}},
        {3, -2, {0.01f, 0.02f, 0.49f, 0.48f}},
        {1, 40, {0.76f, 0.895f, 0.99f, 0.98f}},
        {0, 5, {0.51f, 0.77f, 0.99f, 0.98f}},
        {-3, 1, {0.01f, 0.52f, 0.49f, 0.73f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "layout " << c.layout << " image " << c.image);
        float cell[4];
        GetFlareTextureCell(c.layout, c.image, half, cell);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(cell[i], c.cell[i], 1e-6f) << i;
    }
}

struct GeometryOutput
{
    std::vector<ScreenQuadVertex> vertices;
};

// Runs the job over the elements with space for room vertices, four per element. The list must fit
// the record's fixed array, as the copy below does not check.
GeometryOutput RunGeometry(const std::vector<FlareGeometryElement>& elements, uint32_t room)
{
    auto record = std::make_unique<FlareGeometryRecord>();
    record->count = static_cast<int32_t>(elements.size());
    record->linearColorSpace = false;
    std::copy(elements.begin(), elements.end(), record->elements);
    GeometryOutput result;
    // Four vertices more than the job is told about, filled with 9, so a write beyond the range is
    // visible without leaving the buffer.
    result.vertices.assign(room + 4, ScreenQuadVertex{9, 9, 9, ColorRGBA32(0, 0, 0, 0), 9, 9});
    GfxJobOutput output;
    output.vertexPointer = result.vertices.data();
    output.vertexCount = room;
    const FlareGeometryRecord* pointer = record.get();
    uint8_t data[kGfxJobDataBytes] = {};
    // The job data carries the address of the record, not its contents, so the record has to live
    // until the job has run.
    memcpy(data, &pointer, sizeof(pointer));
    FlareGeometryJob(&output, data);
    return result;
}

// One element of a flare at (2, 1, -10) in view space. With layout 3 and no half texel, the
// texture coordinates come out as exact halves.
FlareGeometryElement Element(float position, float size)
{
    FlareGeometryElement item;
    item.element.imageIndex = 0;
    item.element.position = position;
    item.element.size = size;
    item.element.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    item.element.useLightColor = 0;
    item.brightness = 1.0f;
    item.flareColor = ColorRGBAf(1, 1, 1, 1);
    item.layout = 3;
    item.viewPosition = Vector3f(2.0f, 1.0f, -10.0f);
    item.halfTexel = Vector2f(0.0f, 0.0f);
    return item;
}

TEST(FlareGeometryJobTest, ElementsSitAlongTheLineFromTheFlareToTheViewAxis)
{
    const GeometryOutput output = RunGeometry({Element(0.0f, 10.0f), Element(1.0f, 10.0f)}, 8);
    // Half size 10 x -10 x 0.01 = -1: the corners use the signed value.
    const ScreenQuadVertex* onFlare = &output.vertices[0];
    // Corner 0 is the centre minus the half size: 2 - (-1) = 3 and 1 - (-1) = 2. Corner 2 lies
    // opposite, at (1, 0).
    EXPECT_FLOAT_EQ(onFlare[0].x, 3.0f);
    EXPECT_FLOAT_EQ(onFlare[0].y, 2.0f);
    EXPECT_FLOAT_EQ(onFlare[2].x, 1.0f);
    EXPECT_FLOAT_EQ(onFlare[2].y, 0.0f);
    EXPECT_FLOAT_EQ(onFlare[0].z, -10.0f);
    EXPECT_FLOAT_EQ(onFlare[0].u, 0.5f);
    // Image 0 spans 0 to 0.5 in the cell's coordinates; v is turned over when written, 1 - 0 = 1.
    EXPECT_FLOAT_EQ(onFlare[0].v, 1.0f);
    // Position 1 scales the flare's x and y by 1 - 1 = 0. The mean of two opposite corners is the
    // centre, whatever the sign of the size.
    const ScreenQuadVertex* onAxis = &output.vertices[4];
    EXPECT_FLOAT_EQ((onAxis[0].x + onAxis[2].x) / 2, 0.0f);
    EXPECT_FLOAT_EQ((onAxis[0].y + onAxis[2].y) / 2, 0.0f);
    // Without the light colour the element colour takes the brightness (1 stays 1).
    EXPECT_EQ(onFlare[0].color, ColorRGBA32(255, 128, 64, 255));
}

TEST(FlareGeometryJobTest, AJobWritesNoMoreThanItsRange)
{
    // Room for 4 vertices is one quad, so the job has to stop before the second element.
    const GeometryOutput output = RunGeometry({Element(0.0f, 10.0f), Element(0.5f, 10.0f)}, 4);
    EXPECT_FLOAT_EQ(output.vertices[3].z, -10.0f);
    EXPECT_EQ(output.vertices[4].z, 9.0f) << "the second element had no room";
}
}
