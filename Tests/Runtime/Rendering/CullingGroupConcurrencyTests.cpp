// Culling groups culled by eight workers: groups cut into slices agree with the single-sphere
// rule, and destroying a group while its culling jobs may still run waits for them first.

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/CullingGroup.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int kConcurrentSpheresPerGroup = 3000;
const float kConcurrentBandDistances[] = {10.0f, 20.0f, 40.0f};

// The band a sphere at distance x (radius 0.5) from the origin falls in.
uint8_t ExpectedConcurrentBand(float x)
{
    const float v = x * x - 0.25f;
    uint8_t band = 0;
    for (const float distance : kConcurrentBandDistances)
        band = static_cast<uint8_t>(band + (v > distance * distance ? 1 : 0));
    return band;
}
}

TEST(CullingGroupConcurrency, SlicedGroupsAgreeAndADisposalWaitsForTheJobs)
{
    ScopedJobQueue queue(9);
    std::vector<std::vector<Vector4f>> spheres(3);
    std::vector<CullingGroup*> groups;
    for (size_t g = 0; g < spheres.size(); ++g)
    {
        for (int i = 0; i < kConcurrentSpheresPerGroup; ++i)
            spheres[g].push_back(Vector4f(static_cast<float>((i * 7 + static_cast<int>(g)) % 60), 0, 0, 0.5f));
        auto* group = KS_NEW(CullingGroup, MemoryLabel::Culling)(nullptr);
        ASSERT_TRUE(
            group->SetBoundingSpheres(spheres[g].data(), kConcurrentSpheresPerGroup, kConcurrentSpheresPerGroup));
        ASSERT_TRUE(group->SetBoundingDistances(kConcurrentBandDistances, 3, 3));
        group->SetKeepBeyondLastBand(true);
        groups.push_back(group);
    }
    CullingParameters parameters;
    const JobFence none;
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        CullCullingGroups(CullingGroupRegistry::GetFence(), parameters, nullptr, none);
        if (frame == 2)
        {
            // Disposed while the jobs may still read its spheres: the destructor waits for them.
            KS_DELETE(groups.back(), MemoryLabel::Culling);
            groups.pop_back();
            spheres.pop_back();
        }
        SyncFence(CullingGroupRegistry::GetFence());
        for (size_t g = 0; g < groups.size(); ++g)
            for (int i = 0; i < kConcurrentSpheresPerGroup; i += 97)
                ASSERT_EQ(groups[g]->GetState(i), ExpectedConcurrentBand(spheres[g][static_cast<size_t>(i)].x));
        // The scripts move their spheres between frames.
        for (std::vector<Vector4f>& list : spheres)
            for (Vector4f& sphere : list)
                sphere.x = static_cast<float>((static_cast<int>(sphere.x) + 13) % 60);
    }
    for (CullingGroup* group : groups)
        KS_DELETE(group, MemoryLabel::Culling);
}
