// Shadow-caster draw keys and cascade masks: a key orders draws by the material's caster state
// first, then the batching key, then the caster's depth, with two-sided casters last; under stable
// fit a caster keeps the bits of the cascades whose sphere reaches it in the light's plane.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Shadows/ShadowMapJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// One row gives the four inputs of MakeShadowDrawKey and the key expected from them. A row moves
// at most one input off zero, so a field that spilled into a neighbour's bits would break the
// equality.
struct DrawKeyCase
{
    const char* what;
    float depth;
    int32_t batchingKey;
    uint32_t stateKey;
    bool twoSided;
    uint64_t key;
};
}

TEST(ShadowDrawKeyTest, FieldsLandInTheirBits)
{
    // Depth fills 14 bits from bit 0: 0.5 x 16383 = 8191.5, which truncates to 8191. The batching
    // key starts at bit 16, so 0x12345 loses its leading 1 and leaves 0x2345. The state key starts
    // at bit 32 and has 31 bits, because bit 63 belongs to two-sided casting.
    const DrawKeyCase cases[] = {
        {"nothing", 0.0f, 0, 0, false, 0},
        {"depth clamps below", -1.0f, 0, 0, false, 0},
        {"depth clamps above", 2.0f, 0, 0, false, 16383},
        {"half depth truncates", 0.5f, 0, 0, false, 8191},
        {"batching key keeps its low 16 bits", 0.0f, 0x12345, 0, false, uint64_t(0x2345) << 16},
        {"state key keeps its low 31 bits", 0.0f, 0, 0xFFFFFFFFu, false, uint64_t(0x7FFFFFFF) << 32},
        {"two-sided casting", 0.0f, 0, 0, true, uint64_t(1) << 63},
    };
    for (const DrawKeyCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MakeShadowDrawKey(c.depth, c.batchingKey, c.stateKey, c.twoSided), c.key);
    }
}

TEST(ShadowDrawKeyTest, TheStateKeyOrdersBeforeTheBatchingKeyAndTheDepth)
{
    // Depth 0.1 is the smallest under state 7, yet batching key 2 puts it behind both draws of
    // batching key 1. The two-sided draw has the smallest state key, 1, and still goes last
    // because bit 63 outweighs all lower bits.
    std::vector<uint64_t> keys = {
        MakeShadowDrawKey(0.9f, 1, 7, false), MakeShadowDrawKey(0.1f, 2, 7, false),
        MakeShadowDrawKey(0.0f, 0, 9, false), MakeShadowDrawKey(0.2f, 1, 7, false),
        MakeShadowDrawKey(0.0f, 0, 1, true),
    };
    std::sort(keys.begin(), keys.end());
    const std::vector<uint64_t> expected = {
        MakeShadowDrawKey(0.2f, 1, 7, false), MakeShadowDrawKey(0.9f, 1, 7, false),
        MakeShadowDrawKey(0.1f, 2, 7, false), MakeShadowDrawKey(0.0f, 0, 9, false),
        MakeShadowDrawKey(0.0f, 0, 1, true),
    };
    EXPECT_EQ(keys, expected);
}

TEST(ShadowCascadeMaskTest, StableFitKeepsTheCascadesWhoseSphereReachesTheCaster)
{
    // A light looking straight down: its plane is the world's x-z plane.
    SharedLightData* light = KS_NEW(SharedLightData, MemoryLabel::Default)();
    light->m_MemoryLabel = MemoryLabel::Default;
    Matrix4x4f worldToLocal;
    worldToLocal.SetIdentity();
    // Light space takes y from world z, and z from 10 - world y: a point at height 10 has depth 0
    // and one on the ground has depth 10.
    worldToLocal.Get(1, 1) = 0.0f;
    worldToLocal.Get(1, 2) = 1.0f;
    worldToLocal.Get(2, 1) = -1.0f;
    worldToLocal.Get(2, 2) = 0.0f;
    worldToLocal.Get(2, 3) = 10.0f;
    light->SetTransform(Vector3f(0, 10, 0), worldToLocal);
    light->m_Type = 1;
    light->ComputeDerivedValues();

    auto* job = KS_NEW(ShadowMapJobHeader, MemoryLabel::TempJobAlloc)();
    // The job holds its own reference on the light. ReleaseShadowMapJob gives it back, which
    // leaves the test's own reference for the Release at the end.
    light->AddRef();
    job->light = light;
    job->lightType = 1;
    job->cascadeCount = 2;
    // An orthographic view: only the spheres decide.
    job->cullData.orthographic = 1;
    // A sphere is its centre with the squared radius in w. The first has radius 2 and spans z 3 to
    // 7, the second has radius 14 and spans z 6 to 34, so they overlap only between 6 and 7.
    job->splitSpheres[0] = Vector4f(0, 0, 5, 4.0f);
    job->splitSpheres[1] = Vector4f(0, 0, 20, 196.0f);
    // In the height case the caster is sqrt(1.5 x 1.5 + 2 x 2) = 2.5 from the first centre in the
    // light's plane. That is more than the radius of 2, but the caster's own extent closes the
    // gap. Its height of 40 would rule it out if the distance were taken in three dimensions.
    const struct
    {
        const char* what;
        Vector3f center;
        int32_t mask;
    } cases[] = {
        {"inside both spheres", Vector3f(0, 1, 7), 0x3},
        {"only the first", Vector3f(0, 1, 3), ~0x2},
        {"only the second", Vector3f(0, 30, 20), ~0x1},
        {"height along the light does not count", Vector3f(1.5f, 40, 3), ~0x2},
        {"beyond both", Vector3f(40, 1, 5), ~0x3},
    };
    for (const auto& c : cases)
    {
        VisibleNode node;
        node.worldAABB = AABB(c.center, Vector3f(0.5f, 0.5f, 0.5f));
        job->casters.push_back(node);
        // Masks run parallel to casters by index, so each caster needs its entry before the call.
        // They start with all bits set.
        job->casterMasks.push_back(~0);
    }
    ComputeCasterCascadeMasks(*job);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        // Two cascades are in use, so only bits 0 and 1 are compared; the higher bits are left
        // unchecked.
        EXPECT_EQ(job->casterMasks[i] & 0x3, cases[i].mask & 0x3);
    }
    ReleaseShadowMapJob(job);
    light->Release(MemoryLabel::Default);
}

TEST(ShadowDrawKeyTest, CastersShareABatchOnlyWhileTheirLODFadesMatch)
{
    // Positive fades match by sixteenth: 0.13 x 16 = 2.08 and 0.18 x 16 = 2.88 both give 2, while
    // 0.19 x 16 = 3.04 gives 3. Negative ones are percentages and match within 1e-6, so a
    // difference of 5e-7 batches and one of 1e-4 does not.
    const struct
    {
        const char* what;
        float previous;
        float next;
        bool batch;
    } cases[] = {
        {"no LOD group on either", 0.0f, 0.0f, true},
        {"one sixteenth", 0.13f, 0.18f, true},
        {"neighbouring sixteenths", 0.18f, 0.19f, false},
        {"a fading caster after one that does not", 0.0f, 0.5f, false},
        {"cross-fade after percentage", -0.5f, 0.5f, false},
        {"percentages within 1e-6", -0.25f, -0.2500005f, true},
        {"percentages farther apart", -0.25f, -0.2501f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShadowLODFadesBatch(c.previous, c.next), c.batch);
        EXPECT_EQ(ShadowLODFadesBatch(c.next, c.previous), c.batch) << "either way round";
    }
}

TEST(ShadowDrawKeyTest, RendererTypesFiveToEightDrawWithoutNormalBias)
{
    // The loop passes both ends of the range, so types 4 and 9 check that the neighbours still get
    // the bias.
    for (uint8_t type = 0; type <= 10; ++type)
    {
        // Without the cast a uint8_t would be streamed as a character instead of a number.
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(ShadowCasterDrawsWithoutNormalBias(type), type >= 5 && type <= 8);
    }
}

TEST(ShadowCascadeMaskTest, ACascadesCastersStartWhereItsSliceStartsNotAtTheMovedSplit)
{
    // A light straight down over a camera at the origin looking along +z. Stable fit moved the
    // first split out from 5 (where the second cascade's slice starts) to 10.
    SharedLightData* light = KS_NEW(SharedLightData, MemoryLabel::Default)();
    light->m_MemoryLabel = MemoryLabel::Default;
    Matrix4x4f worldToLocal;
    worldToLocal.SetIdentity();
    worldToLocal.Get(1, 1) = 0.0f;
    worldToLocal.Get(1, 2) = 1.0f;
    worldToLocal.Get(2, 1) = -1.0f;
    worldToLocal.Get(2, 2) = 0.0f;
    worldToLocal.Get(2, 3) = 10.0f;
    light->SetTransform(Vector3f(0, 10, 0), worldToLocal);
    light->m_Type = 1;
    light->ComputeDerivedValues();
    const struct
    {
        const char* what;
        float sliceNear;
        bool keepsSecond;
    } cases[] = {
        {"from the slice's start", 5.0f, true},
        {"from the moved split when the start is unknown", -1.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* job = KS_NEW(ShadowMapJobHeader, MemoryLabel::TempJobAlloc)();
        light->AddRef();
        job->light = light;
        job->lightType = 1;
        job->cascadeCount = 2;
        ShadowCullData& camera = job->cullData;
        camera.fieldOfView = 60.0f;
        camera.aspect = 1.0f;
        camera.nearClip = 0.3f;
        camera.farClip = 100.0f;
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        Matrix4x4f view;
        // Flipping z puts points on world +z in front of a projection that looks along -z.
        view.SetScale(Vector3f(1, 1, -1));
        MultiplyMatrices4x4(projection, view, camera.shadowViewProjection);
        // Cascade i runs from entry i to entry i + 1. The caster spans z 6.5 to 7.5: it is past a
        // slice start of 5 but short of the moved split at 10, so only the slice start keeps it in
        // the second cascade.
        const float splits[] = {0.3f, 10.0f, 30.0f, 30.3f, 30.6f};
        std::copy(std::begin(splits), std::end(splits), job->splitDistances);
        job->cascadeSliceNear[0] = 0.3f;
        // A negative start means unknown, and the cascade then begins at its entry in
        // splitDistances, here 10.
        job->cascadeSliceNear[1] = c.sliceNear;
        VisibleNode node;
        node.worldAABB = AABB(Vector3f(0, 0, 7), Vector3f(0.5f, 0.5f, 0.5f));
        job->casters.push_back(node);
        job->casterMasks.push_back(~0);
        ComputeCasterCascadeMasks(*job);
        EXPECT_EQ((job->casterMasks[0] & 0x2) != 0, c.keepsSecond);
        EXPECT_NE(job->casterMasks[0] & 0x1, 0) << "the first cascade reaches to 10";
        ReleaseShadowMapJob(job);
    }
    light->Release(MemoryLabel::Default);
}
