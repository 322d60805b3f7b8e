// Shadowed lights of a cull: which active lights get a record, and which renderers their caster
// culling jobs keep per light type (the caster region, shadow casting, the light's layers, a spot
// light's cone and a point light's range for lights culled after the directional ones), combined
// in renderer order over several slices and shrunk by a custom cull.

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Shadows/ShadowCasterCulling.h"
#include "Tests/Support/CullingTestScene.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
// Runs caster culling on small scenes and compares the renderer indices it keeps. The shared
// fixture provides one light, a camera's cull data and a job queue. A test places renderers in one
// of the output's lists, adds the light as active, creates its record with AddShadowedLights,
// culls, and then reads the record's list of the same index. Records are destroyed before the
// active lights are cleared or the light is released, and this order is repeated for each case in
// a loop.
constexpr int32_t kShadowedSpot = 0;
constexpr int32_t kShadowedDirectional = 1;
constexpr int32_t kShadowedPoint = 2;
constexpr int32_t kShadowedHiddenLayer = 5;

// Light and camera are set up by hand so that distances can be checked on paper. Tests change the
// light's type or shadow type in place, and the active entries see it because they point to this
// same light.
class ShadowedLightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Light = KS_NEW(SharedLightData, MemoryLabel::Default)();
        // The label must agree with the one passed to Release in TearDown.
        m_Light->m_MemoryLabel = MemoryLabel::Default;
        // At (0, 10, 0) looking straight down (its +z to world -y).
        Matrix4x4f worldToLocal;
        worldToLocal.SetIdentity();
        worldToLocal.Get(1, 1) = 0.0f;
        worldToLocal.Get(1, 2) = 1.0f;
        worldToLocal.Get(2, 1) = -1.0f;
        worldToLocal.Get(2, 2) = 0.0f;
        // The local depth becomes 10 - y, so the light itself is at 0 and the ground at y = 0 is
        // 10 in front of it.
        worldToLocal.Get(2, 3) = 10.0f;
        m_Light->SetTransform(Vector3f(0, 10, 0), worldToLocal);
        m_Light->m_Range = 20.0f;
        m_Light->m_SpotAngle = 60.0f;
        m_Light->m_Shadows.m_Type = 1;
        // Comes after the range, angle and transform are set, since values derived from them would
        // otherwise be out of date.
        m_Light->ComputeDerivedValues();

        m_Output.hasShadowCullData = true;
        ShadowCullData& camera = m_Output.shadowCullData;
        camera.nearClip = 0.3f;
        camera.farClip = 100.0f;
        camera.shadowDistance = 50.0f;
        camera.position = Vector3f(0, 2, -10);
        camera.viewDirection = Vector3f(0, 0, 1);
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.6f, 0.3f, 100.0f);
        Matrix4x4f view;
        // The camera looks along +z while the projection expects -z in front, so z is negated.
        // World z = 0 then becomes view z = -10, ten in front of the camera at z = -10.
        view.SetScale(Vector3f(1, 1, -1));
        view.Get(1, 3) = -2.0f;
        view.Get(2, 3) = -10.0f;
        MultiplyMatrices4x4(projection, view, camera.worldToClip);
        camera.shadowViewProjection = camera.worldToClip;
        // The inverse has to belong to the same matrix as the planes below, or the caster region
        // and the view would disagree.
        Matrix4x4f::Invert_Full(camera.worldToClip, camera.shadowClipToWorld);
        ExtractProjectionPlanes(camera.worldToClip, camera.shadowCullPlanes);
    }
    void TearDown() override
    {
        // Takes the records away while the active lights they refer to by index still exist; the
        // light goes last, because the active entries point to it.
        DestroyShadowedLights(m_Output);
        m_Output.activeLights.lights.clear();
        m_Light->Release(MemoryLabel::Default);
    }
    ActiveLight& AddActive(bool hasShadows, bool inView)
    {
        ActiveLight active;
        active.lightData = m_Light;
        active.hasShadows = hasShadows;
        active.castsShadowsInView = inView;
        // All layers but one are allowed, so a renderer on kShadowedHiddenLayer tests the layer
        // check in otherwise identical conditions.
        active.cullingMask = static_cast<int32_t>(~(1u << kShadowedHiddenLayer));
        m_Output.activeLights.lights.push_back(active);
        return m_Output.activeLights.lights.back();
    }
    // The list number is the index of the renderer list in the culling parameters. The indices are
    // copied, so the result stays usable after the record is destroyed.
    std::vector<int32_t> CastersOfList(const ShadowedLight& record, int list) const
    {
        const RendererCullList& found = record.casters[list];
        return std::vector<int32_t>(found.indices, found.indices + found.count);
    }

    // Declared before the output so that it is destroyed after it: members go in reverse order.
    ScopedJobQueue m_Queue{4};
    SharedLightData* m_Light = nullptr;
    CullingOutput m_Output;
};

// A thin rod 6 long along its own x, turned -60 degrees about z so that it runs parallel to the
// spot cone's side at x = (10 - y) tan 30: its world box is much larger than the rod.
class ShadowedRodRenderer : public FixedBoxRenderer
{
public:
    // The world half extents follow from the turn: 3 * 0.5 + 0.1 * 0.866 = 1.587 in x and 3 *
    // 0.866 + 0.1 * 0.5 = 2.648 in y.
    explicit ShadowedRodRenderer(const Vector3f& center)
        : FixedBoxRenderer(0, AABB(center, Vector3f(1.587f, 2.648f, 0.1f)))
    {
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(3.0f, 0.1f, 0.1f));
        m_LocalToWorld.SetIdentity();
        // The first column is the rod's long axis in the world, (0.5, -0.866). Its x to y ratio is
        // -tan 30, the slope of the cone's side.
        m_LocalToWorld.Get(0, 0) = 0.5f;
        m_LocalToWorld.Get(1, 0) = -0.8660254f;
        m_LocalToWorld.Get(0, 1) = 0.8660254f;
        m_LocalToWorld.Get(1, 1) = 0.5f;
        m_LocalToWorld.Get(0, 3) = center.x;
        m_LocalToWorld.Get(1, 3) = center.y;
        m_LocalToWorld.Get(2, 3) = center.z;
    }
    AABB WorldBox() const { return m_WorldAABB; }
};

// A custom cull edits the list in place and lowers the count. It judges the index itself and not
// its position, so the outcome doesn't depend on how the list was divided.
void DropOddIndices(void*, const SceneNode*, const AABB*, int32_t* indices, int32_t& count)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (indices[i] % 2 == 0)
            indices[kept++] = indices[i];
    count = kept;
}
}

// An unshadowed light is put first, so the active index 1 and the record index 0 differ and can't
// be confused. The links are checked in both directions, with -1 standing for no record.
TEST_F(ShadowedLightTest, OnlyLightsWithBothShadowFlagsAndAShadowTypeGetARecord)
{
    const struct
    {
        bool hasShadows;
        bool inView;
        int32_t shadowType;
        bool record;
    } cases[] = {
        {true, true, 1, true},  {false, true, 1, false}, {true, false, 1, false},
        {true, true, 0, false}, {true, true, 2, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hasShadows << c.inView << c.shadowType);
        // Starts the case without records; one left over from the previous case would refer to a
        // light that is about to be cleared.
        DestroyShadowedLights(m_Output);
        m_Output.activeLights.lights.clear();
        m_Light->m_Shadows.m_Type = c.shadowType;
        AddActive(false, false);
        AddActive(c.hasShadows, c.inView);
        EXPECT_EQ(AddShadowedLights(m_Output, 0, 2), c.record ? 1 : 0);
        ASSERT_EQ(m_Output.shadowedLights.size(), c.record ? 1u : 0u);
        EXPECT_EQ(m_Output.activeLights.lights[0].shadowedLightIndex, -1);
        EXPECT_EQ(m_Output.activeLights.lights[1].shadowedLightIndex, c.record ? 0 : -1);
        if (c.record)
        {
            EXPECT_EQ(m_Output.shadowedLights[0]->activeLightIndex, 1);
        }
        EXPECT_EQ(AddShadowedLights(m_Output, 0, 2), 0) << "a light keeps its one record";
    }
}

// The same six boxes are culled four ways. A light culled along with the directional ones keeps
// what the camera's caster region allows, while one culled afterwards is also limited by its own
// shape.
TEST_F(ShadowedLightTest, CasterListsFollowTheLightTypeAndWhenItWasCulled)
{
    CullingTestScene scene;
    const Vector3f half(0.5f, 0.5f, 0.5f);
    // Nine below the light the cone is 9 * tan 30 = 5.2 wide to each side, so z = 2 lies inside
    // and z = 10 outside.
    scene.Add(0, AABB(Vector3f(0, 1, 2), half));                    // 0: under the light
    scene.Add(0, AABB(Vector3f(0, 1, 10), half));                   // 1: outside the cone, in range
    // About 41 from the light, against a range of 20. The box before it is only about 13.5 away,
    // which is why the point light keeps it.
    scene.Add(0, AABB(Vector3f(0, 1, 40), half));                   // 2: beyond the range
    scene.Add(0, AABB(Vector3f(200, 1, 10), half));                 // 3: far to the side of the view
    scene.Add(0, AABB(Vector3f(0, 1, 2), half));                    // 4: casts no shadow
    scene.Add(kShadowedHiddenLayer, AABB(Vector3f(0, 1, 2), half)); // 5: a layer the light leaves out
    // Boxes 4 and 5 stand exactly where box 0 does, so their absence from the results can't come
    // from their position.
    scene.renderers[4]->SetCastShadows(0);
    // List 2 is filled and the others are left empty, to show that results stay under the index of
    // their source list.
    m_Output.parameters.renderers[2] = scene.AsList();

    const struct
    {
        const char* what;
        int32_t type;
        bool appended;
        std::vector<int32_t> casters;
    } cases[] = {
        {"directional", kShadowedDirectional, false, {0, 1, 2}},
        {"spot culled with the directional lights", kShadowedSpot, false, {0, 1, 2}},
        {"spot culled afterwards: its cone", kShadowedSpot, true, {0}},
        {"point culled afterwards: its range", kShadowedPoint, true, {0, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        DestroyShadowedLights(m_Output);
        m_Output.activeLights.lights.clear();
        m_Light->m_Type = c.type;
        AddActive(true, true);
        ASSERT_EQ(AddShadowedLights(m_Output, 0, 1), 1);
        if (c.appended)
            CullShadowCasters(0, 1, m_Output);
        else
            CullShadowCastersWithOcclusion(1, m_Output.parameters, m_Output);
        ShadowedLight* record = GetCulledShadowedLight(m_Output, 0);
        ASSERT_NE(record, nullptr);
        EXPECT_LE(record->planeCount, kMaxShadowCasterPlanes);
        EXPECT_EQ(CastersOfList(*record, 2), c.casters);
        EXPECT_EQ(record->casters[0].count, 0) << "empty lists stay empty";
    }
}

// Slices may finish in any order, yet the combined list must read as if one loop had made it. That
// is why the indices are compared one by one and not just counted.
TEST_F(ShadowedLightTest, SlicesCombineInRendererOrderAndACustomCullShrinksThem)
{
    // 10000 boxes in view under the light: three slices of one list.
    CullingTestScene scene;
    for (int i = 0; i < 10000; ++i)
        scene.Add(0, AABB(Vector3f(-3.0f + 6.0f * static_cast<float>(i) / 10000.0f, 1, 2), Vector3f(0.1f, 0.1f, 0.1f)));
    m_Output.parameters.renderers[1] = scene.AsList();
    m_Light->m_Type = kShadowedDirectional;
    for (const bool custom : {false, true})
    {
        SCOPED_TRACE(custom);
        DestroyShadowedLights(m_Output);
        m_Output.activeLights.lights.clear();
        // Set before culling, which takes the callback from the parameters passed to it.
        m_Output.parameters.customCull = custom ? &DropOddIndices : nullptr;
        AddActive(true, true);
        ASSERT_EQ(AddShadowedLights(m_Output, 0, 1), 1);
        CullShadowCastersWithOcclusion(1, m_Output.parameters, m_Output);
        ShadowedLight* record = GetCulledShadowedLight(m_Output, 0);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->sliceCount, 3);
        const std::vector<int32_t> casters = CastersOfList(*record, 1);
        ASSERT_EQ(casters.size(), custom ? 5000u : 10000u);
        // Without the callback the k-th caster is renderer k. With the odd ones dropped it is 2k,
        // so the gaps left in the slices must have been closed.
        for (size_t k = 0; k < casters.size(); ++k)
            ASSERT_EQ(casters[k], static_cast<int32_t>(custom ? 2 * k : k)) << k;
    }
    m_Output.parameters.customCull = nullptr;
}

// The light still gets its record, but with empty lists, so code that looks it up must cope with a
// shadowed light that has no casters.
TEST_F(ShadowedLightTest, TheRenderingPathZeroCullsNoCasters)
{
    CullingTestScene scene;
    scene.Add(0, AABB(Vector3f(0, 1, 2), Vector3f(0.5f, 0.5f, 0.5f)));
    m_Output.parameters.renderers[0] = scene.AsList();
    m_Light->m_Type = kShadowedDirectional;
    AddActive(true, true);
    ASSERT_EQ(AddShadowedLights(m_Output, 0, 1), 1);
    // A changed copy is passed in, which shows that the path is taken from the argument and not
    // from the output's own parameters.
    CullingParameters vertexLit = m_Output.parameters;
    vertexLit.renderingPath = 0;
    CullShadowCastersWithOcclusion(1, vertexLit, m_Output);
    ShadowedLight* record = GetCulledShadowedLight(m_Output, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->casters[0].count, 0);
    // An index past the single active light gives null instead of an out-of-range access.
    EXPECT_EQ(GetCulledShadowedLight(m_Output, 3), nullptr) << "no such active light";
}

// A turned, thin object fills little of its world box, so that box alone would let in casters the
// cone can't reach. The second test uses the renderer's local box with its transform.
TEST_F(ShadowedLightTest, ASpotCulledAfterwardsTestsTheRenderersOwnBoxAgainstItsCone)
{
    // Inside the cone's side 1.732 x + y < 10. Every rod's world box reaches into the cone, but
    // the rod at (4.04, 4, 0) lies along 1.732 x + y = 11, wholly beyond that side.
    const struct
    {
        const char* what;
        Vector3f center;
        bool upToDate;
        bool caster;
    } cases[] = {
        {"a rod across the cone", Vector3f(1.73f, 4, 0), true, true},
        {"a rod beside the cone", Vector3f(4.04f, 4, 0), true, false},
        {"a rod not brought up to date keeps its world box's answer", Vector3f(4.04f, 4, 0), false, true},
    };
    m_Light->m_Type = kShadowedSpot;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ShadowedRodRenderer rod(c.center);
        if (c.upToDate)
            rod.UpdateTransformInfoIfDirty();
        SceneNode node;
        node.renderer = &rod;
        const AABB box = rod.WorldBox();
        // The list points to the node and the box on the stack, so both must live until the
        // results have been read.
        m_Output.parameters.renderers[0] = RendererList{&node, &box, 1};
        DestroyShadowedLights(m_Output);
        m_Output.activeLights.lights.clear();
        AddActive(true, true);
        ASSERT_EQ(AddShadowedLights(m_Output, 0, 1), 1);
        CullShadowCasters(0, 1, m_Output);
        ShadowedLight* record = GetCulledShadowedLight(m_Output, 0);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->casters[0].count, c.caster ? 1 : 0);
        // The rod, node and box end with this pass of the loop. The records and the list are
        // dropped first so that nothing in the output still points to them.
        DestroyShadowedLights(m_Output);
        m_Output.parameters.renderers[0] = RendererList{};
    }
}
