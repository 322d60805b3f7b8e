/*
 * Checks halos at three levels: the distance fade of a colour, the vertices a geometry job writes,
 * and the manager that keeps the halo list, culls it and schedules the jobs. The first two are
 * called directly with hand-made input. The manager tests draw through a device that notes the
 * vertex count of each requested job, so a render is judged by those counts, at 21 strip vertices
 * per halo. Halos in front of the camera have a negative view z.
 */
#include "Runtime/Rendering/Halos/HaloManager.h"

#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/ScreenQuadVertex.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Tests/Runtime/Rendering/Halos/ScreenEffectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kestrum::test;

namespace
{
class HaloManagerTest : public ScreenEffectsTest
{
protected:
    // The manager is created after the base set-up and destroyed before the base teardown, so it
    // lives only while the test device and the current camera are in place.
    void SetUp() override
    {
        ScreenEffectsTest::SetUp();
        HaloManager::Create();
    }
    void TearDown() override
    {
        HaloManager::Destroy();
        // A test that withholds the shaders relies on this line to undo it, even when an assertion
        // ends that test early.
        SetEngineShadersWithheld(false);
        ScreenEffectsTest::TearDown();
    }
    // A halo of the size at view depth z (world z = -z in front of the camera).
    int32_t AddHaloAt(float viewZ, float size, int32_t layerMask = 1)
    {
        HaloManager& halos = *GetHaloManager();
        const int32_t handle = halos.AddHalo();
        halos.UpdateHalo(handle, Vector3f(0.0f, 0.0f, -viewZ), ColorRGBA32(200, 100, 50, 255), layerMask, size);
        return handle;
    }
    void Render()
    {
        CullingOutput culling;
        GetHaloManager()->Render(culling, nullptr);
    }
};

TEST(HaloAttenuationTest, HalosFadeFromTwiceTheirRadiusToTheirRadius)
{
    struct Case
    {
        float viewZ;
        // Fade weight from 0 to 255. With radius 2, depth 3 lies halfway between 2 and 4, and 0.5
        // * 255 rounds to 128; depth 3.99 gives 0.995 * 255, rounded to 254.
        int32_t k;
    };
    // -1 marks full colour.
    const Case cases[] = {{-3.0f, 128}, {-4.0f, -1}, {-10.0f, -1}, {-2.0f, 0}, {-3.99f, 254}};
    const ColorRGBA32 color(200, 100, 50, 255);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.viewZ);
        const ColorRGBA32 result = GetHaloAttenuatedColor(color, c.viewZ, 2.0f);
        if (c.k < 0)
        {
            EXPECT_EQ(result, color);
            continue;
        }
        // 200 at weight 128 becomes (200 * 129) >> 8 = 100, while weight 0 takes even 255 down to
        // 0.
        const auto scale = [&](uint8_t channel) { return uint8_t((channel * (c.k + 1)) >> 8); };
        EXPECT_EQ(result, ColorRGBA32(scale(200), scale(100), scale(50), scale(255)));
    }
}

// A strip of 21 vertices holds 19 triangles, of which the eight of the form P, C, next P have an
// area. The doubled centre at both ends lets several halos share one strip: the triangles joining
// two halos then repeat a corner and draw nothing.
TEST(HaloGeometryJobTest, EachHaloIsAFanOfEightTrianglesInsideOneStrip)
{
    auto record = std::make_unique<HaloGeometryRecord>();
    record->count = 1;
    record->linearColorSpace = false;
    record->halos[0] =
        HaloEntry{Vector3f(0, 0, 0), Vector3f(1.0f, 2.0f, -10.0f), ColorRGBA32(10, 20, 30, 40), 2.0f, 1, 1};
    ScreenQuadVertex vertices[21];
    GfxJobOutput output;
    output.vertexPointer = vertices;
    output.vertexCount = 21;
    const HaloGeometryRecord* pointer = record.get();
    uint8_t data[kGfxJobDataBytes] = {};
    // The job data carries the address of the record, not a copy, so the record has to outlive the
    // job.
    memcpy(data, &pointer, sizeof(pointer));
    HaloGeometryJob(&output, data);
    // C, C, P0, C, P1, ..., C, P7, C, P0, C, C.
    const float rim[8][2] = {{-1, 2}, {-1, 0}, {1, 0}, {3, 0}, {3, 2}, {3, 4}, {1, 4}, {-1, 4}};
    const int order[21] = {-1, -1, 0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 7, -1, 0, -1, -1};
    for (int i = 0; i < 21; ++i)
    {
        SCOPED_TRACE(i);
        const ScreenQuadVertex& v = vertices[i];
        if (order[i] < 0)
        {
            EXPECT_FLOAT_EQ(v.x, 1.0f);
            EXPECT_FLOAT_EQ(v.y, 2.0f);
            // The centre is raised towards the camera by a third of the size, here from -10 to
            // -9.334, while the rim stays at the halo's depth.
            EXPECT_FLOAT_EQ(v.z, -10.0f + 0.333f * 2.0f);
            EXPECT_EQ(v.u, 0.5f);
            EXPECT_EQ(v.v, 0.5f);
        }
        else
        {
            EXPECT_FLOAT_EQ(v.x, rim[order[i]][0]);
            EXPECT_FLOAT_EQ(v.y, rim[order[i]][1]);
            EXPECT_FLOAT_EQ(v.z, -10.0f);
        }
        EXPECT_EQ(v.color, ColorRGBA32(10, 20, 30, 40));
    }
}

TEST(HaloGeometryJobTest, AJobWritesNoMoreThanItsRangeAndNothingWithoutMemory)
{
    auto record = std::make_unique<HaloGeometryRecord>();
    record->count = 2;
    record->linearColorSpace = false;
    for (HaloEntry& halo : record->halos)
        halo = HaloEntry{Vector3f(0, 0, 0), Vector3f(0, 0, -5), ColorRGBA32(1, 1, 1, 1), 1.0f, 1, 1};
    // The sevens mark untouched memory. The record holds two halos, but the range below has room
    // for the 21 vertices of one.
    std::vector<ScreenQuadVertex> vertices(42, ScreenQuadVertex{7, 7, 7, ColorRGBA32(0, 0, 0, 0), 7, 7});
    GfxJobOutput output;
    output.vertexPointer = vertices.data();
    output.vertexCount = 21;
    const HaloGeometryRecord* pointer = record.get();
    uint8_t data[kGfxJobDataBytes] = {};
    memcpy(data, &pointer, sizeof(pointer));
    HaloGeometryJob(&output, data);
    EXPECT_FLOAT_EQ(vertices[20].z, -5.0f + 0.333f);
    EXPECT_EQ(vertices[21].x, 7.0f) << "the second halo had no room in the range";
    // There is nothing to compare here: the call passes by returning without writing through the
    // null pointer.
    output.vertexPointer = nullptr;
    HaloGeometryJob(&output, data);
}

// A new handle is the last entry's handle plus one, or 1 for an empty list, so order matters: [1,
// 3] gives 4, and [1, 4] gives 5. Numbers can come back once the last halo is gone, so a handle
// must not be used after its halo is removed.
TEST_F(HaloManagerTest, HandlesFollowTheLastHaloAndRemovalKeepsTheOrder)
{
    HaloManager& halos = *GetHaloManager();
    EXPECT_EQ(halos.AddHalo(), 1);
    EXPECT_EQ(halos.AddHalo(), 2);
    EXPECT_EQ(halos.AddHalo(), 3);
    halos.RemoveHalo(2);
    ASSERT_EQ(halos.GetHalos().size(), 2u);
    EXPECT_EQ(halos.GetHalos()[0].handle, 1);
    EXPECT_EQ(halos.GetHalos()[1].handle, 3);
    EXPECT_EQ(halos.AddHalo(), 4);
    halos.RemoveHalo(3);
    EXPECT_EQ(halos.AddHalo(), 5) << "the last remaining handle is 4";
    halos.UpdateHalo(99, Vector3f(1, 2, 3), ColorRGBA32(1, 2, 3, 4), 8, 9.0f);
    for (const HaloEntry& halo : halos.GetHalos())
        EXPECT_EQ(halo.size, 1.0f) << "an unknown handle changes nothing";
    for (int32_t handle : {1, 4, 5})
        halos.DeleteHalo(handle);
    EXPECT_EQ(halos.AddHalo(), 1) << "an emptied list starts again";
    const HaloEntry& fresh = halos.GetHalos()[0];
    EXPECT_EQ(fresh.color, ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(fresh.layerMask, 1);
}

TEST_F(HaloManagerTest, VisibleHalosMakeJobsOf64HalosAndOneOfTheRest)
{
    struct Case
    {
        int halos;
        std::vector<uint32_t> jobs;
    };
    // A full job is 64 * 21 = 1344 vertices; 129 halos make two full jobs and one of 21.
    const Case cases[] = {{0, {}}, {1, {21}}, {64, {1344}}, {65, {1344, 21}}, {129, {1344, 1344, 21}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.halos);
        HaloManager::Destroy();
        HaloManager::Create();
        m_Device.scheduledJobVertices.clear();
        for (int i = 0; i < c.halos; ++i)
            AddHaloAt(-5.0f, 1.0f);
        Render();
        if (c.jobs.empty())
        {
            EXPECT_TRUE(m_Device.scheduledJobVertices.empty());
            continue;
        }
        ASSERT_EQ(m_Device.scheduledJobVertices.size(), 1u) << "one chunk for all jobs";
        EXPECT_EQ(m_Device.scheduledJobVertices[0], c.jobs);
        EXPECT_EQ(m_Device.scheduledPrimitiveTypes[0], kPrimitiveTriangleStrip);
    }
}

TEST_F(HaloManagerTest, HalosTooCloseBehindOrOnHiddenLayersAreLeftOutButGetTheirViewPosition)
{
    // In order: nearer than its radius, behind the camera, on hidden layer 5, and exactly at its
    // radius. The last has faded to weight 0 but still counts as visible, because the limit is
    // inclusive.
    AddHaloAt(-1.9f, 2.0f);
    AddHaloAt(3.0f, 1.0f);
    AddHaloAt(-10.0f, 1.0f, 1 << 5);
    AddHaloAt(-2.0f, 2.0f);
    m_Camera->SetCullingMask(~(1u << 5));
    Render();
    ASSERT_EQ(m_Device.scheduledJobVertices.size(), 1u);
    EXPECT_EQ(m_Device.scheduledJobVertices[0], std::vector<uint32_t>{21}) << "only the halo at its own radius";
    // View positions are filled in before a halo is rejected, so the list shows them for the
    // hidden-layer halo and the one behind the camera too.
    const dynamic_array<HaloEntry>& halos = GetHaloManager()->GetHalos();
    EXPECT_FLOAT_EQ(halos[2].viewPosition.z, -10.0f);
    EXPECT_FLOAT_EQ(halos[1].viewPosition.z, 3.0f);
}

TEST_F(HaloManagerTest, WithoutTheHaloShaderNothingIsDrawn)
{
    SetEngineShadersWithheld(true);
    // Five units away at size 1 this halo would be drawn, so the empty schedule comes from the
    // withheld shader.
    AddHaloAt(-5.0f, 1.0f);
    Render();
    EXPECT_TRUE(m_Device.scheduledJobVertices.empty());
    EXPECT_EQ(GetHaloManager()->GetMaterial(), nullptr);
}
}
