// Culling groups culled with a camera: visibility against the camera's planes, distance bands
// around the reference point, the target-camera rule, the changed-state events over two frames and
// the refusal of counts beyond their arrays.

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/CullingGroup.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
// Fixture for culls with two cameras and a single plane. Groups made through NewGroup belong to
// m_Groups, while the cameras come from the base fixture, which the groups merely point at.
class CullingGroupCullTest : public RenderTextureCameraTestBase
{
protected:
    CullingGroupCullTest() : RenderTextureCameraTestBase(64, 32) {}
    void SetUp() override
    {
        RenderTextureCameraTestBase::SetUp();
        m_Camera = &NewCamera();
        m_Other = &NewCamera();
        // The view keeps x >= 0.
        const Plane keepPositiveX{Vector3f(1, 0, 0), 0.0f};
        // A sphere counts as in view while x plus its radius reaches past 0: x = -0.5 with radius
        // 1 reaches 0.5 and is visible, x = -5 reaches -4 and is not.
        SetCullingPlanes(m_Parameters, &keepPositiveX, 1);
    }
    void TearDown() override
    {
        // Groups hold a pointer to their target camera, so they go before the base fixture is torn
        // down. The job queue is a member and still exists here.
        for (CullingGroup* group : m_Groups)
            KS_DELETE(group, MemoryLabel::Culling);
        RenderTextureCameraTestBase::TearDown();
    }
    // A test that deletes a group itself has to take it out of m_Groups first, or TearDown deletes
    // it a second time.
    CullingGroup& NewGroup(const Camera* target)
    {
        auto* group = KS_NEW(CullingGroup, MemoryLabel::Culling)(nullptr);
        group->SetTargetCamera(target);
        m_Groups.push_back(group);
        return *group;
    }
    // Runs a whole cull, with states ready to read on return. It also reports the changes of the
    // camera's own groups, so tests that want to inspect those events call CullCullingGroups and
    // SyncFence themselves.
    void Cull(const Camera* camera)
    {
        JobFence none;
        UpdateCullingGroups(m_Parameters, camera, none);
    }
    // With becameVisible true this gathers the spheres that turned visible, with false the
    // remaining changes. The result is copied out of the temporary array so that it can outlive
    // the call.
    static std::vector<CullingGroupEvent> Events(CullingGroup& group, bool becameVisible)
    {
        dynamic_array<CullingGroupEvent> events(MemoryLabel::TempAlloc);
        group.CollectChangedEvents(becameVisible, events);
        return std::vector<CullingGroupEvent>(events.begin(), events.end());
    }

    // Eight workers, so that groups are cut into slices.
    ScopedJobQueue m_Queue{9};
    Camera* m_Camera = nullptr;
    Camera* m_Other = nullptr;
    CullingParameters m_Parameters;
    std::vector<CullingGroup*> m_Groups;
};

// Bands at 5 and 10 around the origin.
const float kGroupBandDistances[] = {5.0f, 10.0f};
}

TEST_F(CullingGroupCullTest, VisibilityAndBandsOfEachSphere)
{
    struct Case
    {
        const char* name;
        Vector4f sphere;
        // Bit 0x80 is visibility and the low seven bits are the band, so 0x81 means visible in
        // band 1.
        uint8_t state;
        uint8_t otherCameraState;
    };
    // The band counts the thresholds d for which x * x - r * r > d * d. For x = 7, r = 1 that is
    // 48, above 25 but not above 100: band 1. For x = 20 it is 399, above both: band 2, where the
    // visible bit is dropped because the keep flag is off. For x = 0.5, r = 3 it is negative: band
    // 0.
    const Case cases[] = {
        {"near and in view", Vector4f(2, 0, 0, 1), 0x80, 0},
        {"second band", Vector4f(7, 0, 0, 1), 0x81, 1},
        {"beyond every threshold: invisible in the last band", Vector4f(20, 0, 0, 1), 2, 2},
        {"outside the view", Vector4f(-5, 0, 0, 1), 0, 0},
        {"reaching into the view by its radius", Vector4f(-0.5f, 0, 0, 1), 0x80, 0},
        {"over the reference point: band 0", Vector4f(0.5f, 0, 0, 3), 0x80, 0},
    };
    std::vector<Vector4f> spheres;
    for (const Case& test : cases)
        spheres.push_back(test.sphere);
    CullingGroup& group = NewGroup(m_Camera);
    CullingGroup& other = NewGroup(m_Other);
    for (CullingGroup* g : {&group, &other})
    {
        ASSERT_TRUE(g->SetBoundingSpheres(spheres.data(), static_cast<int32_t>(spheres.size()),
                                          static_cast<int32_t>(spheres.size())));
        ASSERT_TRUE(g->SetBoundingDistances(kGroupBandDistances, 2, 2));
    }
    // The mode is a sum: 1 for deciding visibility, which needs the culling camera to be the
    // target, and 2 for having distance bands.
    EXPECT_EQ(group.GetMode(m_Camera), 3);
    EXPECT_EQ(other.GetMode(m_Camera), 2) << "another camera's cull bands but does not decide visibility";
    Cull(m_Camera);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(group.GetState(static_cast<int32_t>(i)), cases[i].state);
        EXPECT_EQ(other.GetState(static_cast<int32_t>(i)), cases[i].otherCameraState);
    }
    // The culling camera's group reported its changes; the other group sent nothing, so all its
    // changes are still pending.
    EXPECT_TRUE(Events(group, true).empty());
    EXPECT_TRUE(Events(group, false).empty());
    // For this group the spheres at 7 and 20 went from 0 to bands 1 and 2; the other four stay at
    // state 0 and so are no change.
    EXPECT_EQ(Events(other, false).size(), 2u);
}

TEST_F(CullingGroupCullTest, TheSecondFrameReportsOnlyWhatChangedVisibleFirst)
{
    // The group reads this array again at the next cull instead of keeping a copy, so the array
    // must stay in place for as long as the group is culled.
    Vector4f spheres[] = {Vector4f(2, 0, 0, 1), Vector4f(-5, 0, 0, 1), Vector4f(7, 0, 0, 1)};
    CullingGroup& group = NewGroup(m_Camera);
    ASSERT_TRUE(group.SetBoundingSpheres(spheres, 3, 3));
    ASSERT_TRUE(group.SetBoundingDistances(kGroupBandDistances, 2, 2));
    JobFence none;
    CullCullingGroups(CullingGroupRegistry::GetFence(), m_Parameters, m_Camera, none);
    // The jobs read the spheres and write the states, so the fence has to be passed before events
    // are collected or a sphere is moved.
    SyncFence(CullingGroupRegistry::GetFence());
    std::vector<CullingGroupEvent> visible = Events(group, true);
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0].index, 0);
    EXPECT_EQ(visible[0].prevState, 0);
    EXPECT_EQ(visible[0].thisState, 0x80);
    EXPECT_EQ(visible[1].index, 2);
    EXPECT_TRUE(Events(group, false).empty()) << "sphere 1 stays invisible in band 0";

    // The script code moves its spheres in place.
    spheres[0] = Vector4f(-8, 0, 0, 1);
    // At x = 5 the value is 25 - 1 = 24, not above 25, so the sphere stays in band 0 and just
    // gains the visible bit. Sphere 2 does not move and must give no event.
    spheres[1] = Vector4f(5, 0, 0, 1);
    CullCullingGroups(CullingGroupRegistry::GetFence(), m_Parameters, m_Camera, none);
    SyncFence(CullingGroupRegistry::GetFence());
    visible = Events(group, true);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].index, 1);
    EXPECT_EQ(visible[0].prevState, 0x00);
    EXPECT_EQ(visible[0].thisState, 0x80);
    const std::vector<CullingGroupEvent> others = Events(group, false);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].index, 0);
    EXPECT_EQ(others[0].prevState, 0x80);
    // At x = -8 the sphere reaches to -7, outside the view, and 64 - 1 = 63 lies between 25 and
    // 100. It loses the visible bit and enters band 1 in a single event.
    EXPECT_EQ(others[0].thisState, 0x01);
}

TEST_F(CullingGroupCullTest, KeepFlagAndVisibilityOnlyGroups)
{
    const Vector4f spheres[] = {Vector4f(20, 0, 0, 1), Vector4f(-20, 0, 0, 1)};
    CullingGroup& kept = NewGroup(m_Camera);
    ASSERT_TRUE(kept.SetBoundingSpheres(spheres, 2, 2));
    ASSERT_TRUE(kept.SetBoundingDistances(kGroupBandDistances, 2, 2));
    // Without this flag sphere 0 would end as 2, invisible in the last band.
    kept.SetKeepBeyondLastBand(true);
    CullingGroup& plain = NewGroup(m_Camera);
    ASSERT_TRUE(plain.SetBoundingSpheres(spheres, 2, 2));
    EXPECT_EQ(plain.GetMode(m_Camera), 1);
    EXPECT_EQ(plain.GetMode(m_Other), 0);
    Cull(m_Camera);
    EXPECT_EQ(kept.GetState(0), 0x82) << "kept visible beyond the last band";
    EXPECT_EQ(plain.GetState(0), 0x80) << "a group without bands decides visibility only";
    EXPECT_EQ(plain.GetState(1), 0x00);
    // For this camera the mode of the plain group is 0, yet its states must still be rewritten, or
    // the 0x80 of the previous cull would linger.
    Cull(m_Other);
    EXPECT_EQ(plain.GetState(0), 0x00) << "another camera's cull clears the visible bit";
}

TEST_F(CullingGroupCullTest, TheReferencePointMovesTheBands)
{
    const Vector4f spheres[] = {Vector4f(20, 0, 0, 1)};
    CullingGroup& group = NewGroup(m_Camera);
    ASSERT_TRUE(group.SetBoundingSpheres(spheres, 1, 1));
    ASSERT_TRUE(group.SetBoundingDistances(kGroupBandDistances, 2, 2));
    // Distance is now 20 - 18 = 2, and 4 - 1 = 3 is below 25: band 0. Visibility still depends on
    // the camera's plane, not on this point.
    group.SetReferencePoint(Vector3f(18, 0, 0));
    Cull(m_Camera);
    EXPECT_EQ(group.GetState(0), 0x80);
    EXPECT_EQ(group.GetReferencePoint().x, 18.0f);
}

TEST_F(CullingGroupCullTest, CountsBeyondTheirArraysAreRefused)
{
    const Vector4f spheres[] = {Vector4f(1, 0, 0, 1), Vector4f(2, 0, 0, 1)};
    CullingGroup& group = NewGroup(m_Camera);
    LogEntryRecorder log;
    // The second argument is the length of the array, the third the count in use. A refused call
    // leaves the group as it was and logs one entry, which gives the five entries checked below.
    EXPECT_FALSE(group.SetBoundingSpheres(spheres, 2, 3));
    EXPECT_FALSE(group.SetBoundingSpheres(spheres, 2, -1));
    EXPECT_EQ(group.GetBoundingSphereCount(), 0);
    // A count below the array length is accepted, and can later be raised to 2 without passing the
    // array again.
    ASSERT_TRUE(group.SetBoundingSpheres(spheres, 2, 1));
    EXPECT_FALSE(group.SetBoundingSphereCount(3));
    EXPECT_EQ(group.GetBoundingSphereCount(), 1);
    EXPECT_TRUE(group.SetBoundingSphereCount(2));
    EXPECT_FALSE(group.SetBoundingDistances(kGroupBandDistances, 2, 5));
    // The count matches the array here, so it is the band limit alone that refuses it: seven bits
    // hold no more than 127.
    std::vector<float> tooMany(200, 1.0f);
    EXPECT_FALSE(group.SetBoundingDistances(tooMany.data(), 200, 200)) << "bands are seven bits";
    EXPECT_EQ(group.GetBandCount(), 0);
    EXPECT_EQ(log.Count(), 5);
    Cull(m_Camera);
    // Sphere 1 is culled because the count was raised to 2 after the array was set.
    EXPECT_TRUE(group.IsVisible(1));
}

TEST_F(CullingGroupCullTest, DestroyingAGroupMovesTheLastIntoItsSlot)
{
    CullingGroup& first = NewGroup(m_Camera);
    NewGroup(m_Camera);
    CullingGroup& last = NewGroup(m_Camera);
    // Read before the deletion, since the group cannot be asked afterwards.
    const int slot = first.GetRegistryIndex();
    m_Groups.erase(m_Groups.begin());
    KS_DELETE(&first, MemoryLabel::Culling);
    // A registry index is therefore valid just until some group is destroyed; it must not be kept
    // as a lasting handle.
    EXPECT_EQ(last.GetRegistryIndex(), slot);
    EXPECT_EQ(CullingGroupRegistry::GetGroup(static_cast<size_t>(slot)), &last);
}
