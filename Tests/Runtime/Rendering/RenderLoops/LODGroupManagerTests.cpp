// LOD selection frame by frame: bands, percentage and animated fading, culling with fade-out,
// forced masks, the per-camera data's life, and the fade values renderers draw with.

#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace
{
// No camera exists at these addresses. They work because the manager only needs a camera pointer
// as a key for its per-camera data; a selection that read through the pointer would crash these
// tests.
const Camera* const kCamera = reinterpret_cast<const Camera*>(0x1000);
const Camera* const kOtherCamera = reinterpret_cast<const Camera*>(0x2000);

// Fade parameters are stored as uint32_t, and one that is a band width holds the bit pattern of a
// float. Copying the bytes keeps that pattern, where a cast would convert the value: Bits(2.0f) is
// 0x40000000, not 2.
uint32_t Bits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// A group at the origin with the given range ends and fade parameters, no cull limit.
LODGroupRecord Group(std::initializer_list<float> rangeEnds, std::initializer_list<uint32_t> fades = {})
{
    // Value initialisation starts lodCount at 0, which the loop below relies on as its index, and
    // leaves the fade parameters that a caller does not pass at 0, meaning no fade.
    LODGroupRecord record{};
    record.cullLimit = 1e9f;
    for (float end : rangeEnds)
        record.rangeEnd[record.lodCount++] = end;
    // Fade parameters are matched to LODs by position, so a LOD further along needs placeholders
    // before it: {0, x} gives x to LOD 1.
    int i = 0;
    for (uint32_t fade : fades)
        record.fadeParameter[i++] = fade;
    return record;
}

// Orthographic parameters whose metric (with LOD bias 1) is the given value.
LODParameters AtMetric(float metric)
{
    LODParameters parameters;
    parameters.orthographic = true;
    // The orthographic metric is the full view height, twice the size, divided by the bias. A
    // metric of 3 therefore needs a size of 1.5, and the group's position plays no part.
    parameters.orthographicSize = metric * 0.5f;
    return parameters;
}

// One step of a sequence: the first two fields are the input, the last two the mask and fade
// expected after it. Animated fades depend on the frames before, so the order of the steps
// matters.
struct Frame
{
    float metric;
    float deltaTime;
    uint8_t mask;
    float fade;
};

// Selects frame after frame (0.1 s apart from the start time, so each one reselects) and checks
// group 1.
void ExpectFrames(LODGroupManager& manager, const std::vector<Frame>& frames, double start = 10.0)
{
    // Time starts at the given value, so a second call on the same manager must pass a later start
    // to be taken as new frames.
    double now = start;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "frame " << i << " metric " << frames[i].metric);
        const LODCullingData data =
            manager.CalculateLODsAt(AtMetric(frames[i].metric), kCamera, frames[i].deltaTime, now);
        now += 0.1;
        // Slot 0 is the reserved record, so the first added group is number 1 and at least two
        // entries must exist before index 1 is read.
        ASSERT_GE(data.groupCount, 2);
        EXPECT_EQ(data.currentMasks[1], frames[i].mask);
        EXPECT_NEAR(data.currentFades[1], frames[i].fade, 1e-5f);
    }
}
}

TEST(LODGroupManagerTest, OnlyTheReservedRecordSelectsNothing)
{
    // A fresh manager already has one record, which takes part in selection but gives mask 0 and
    // fade 0. A renderer with group 0 and mask 0 thus gets fade 0, the same value as one that is
    // fully shown.
    LODGroupManager manager(0);
    const LODCullingData data = manager.CalculateLODsAt(AtMetric(3), kCamera, 0.016f, 1.0);
    ASSERT_EQ(data.groupCount, 1);
    EXPECT_EQ(data.currentMasks[0], 0);
    EXPECT_EQ(data.currentFades[0], 0.0f);
    EXPECT_EQ(CalculateLODFade(0, 0, data.currentMasks, data.currentFades), 0.0f);
}

TEST(LODGroupManagerTest, PlainRangesAndTheMaximumLevel)
{
    struct Case
    {
        int32_t maximumLevel;
        float metric;
        uint8_t mask;
    };
    // The mask has one bit per LOD, and the first range end greater than the metric wins: 1.5 lies
    // below 2, so LOD 1 gives 2. The ends are exclusive, so 4.0 is already culled. A maximum level
    // skips the finer LODs, so level 2 turns 0.5 into LOD 2, mask 4; a level of 4 or more leaves
    // no LOD of the four.
    const Case cases[] = {{0, 0.5f, 1}, {0, 1.5f, 2}, {0, 3.99f, 8}, {0, 4.0f, 0}, {2, 0.5f, 4},
                          {2, 2.5f, 4}, {2, 3.5f, 8}, {4, 0.5f, 0},  {9, 0.5f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.maximumLevel << " metric " << c.metric);
        // Built anew for each case, so no selection or level carries over from the case before.
        LODGroupManager manager(0);
        manager.AddLODGroup(Group({1, 2, 3, 4}));
        manager.SetMaximumLODLevel(c.maximumLevel);
        const LODCullingData data = manager.CalculateLODsAt(AtMetric(c.metric), kCamera, 0.016f, 1.0);
        EXPECT_EQ(data.currentMasks[1], c.mask);
        EXPECT_EQ(data.currentFades[1], 0.0f);
    }
}

TEST(LODGroupManagerTest, PerspectiveMetricIsTheViewHeightAtTheGroupOverTheBias)
{
    LODGroupManager manager(0);
    LODGroupRecord record = Group({2, 4, 8});
    // The camera position keeps its default, so the distance is 10 and the height of the view
    // there is 10 times 0.175.
    record.referencePoint = Vector3f(0, 0, 10);
    manager.AddLODGroup(record);
    LODParameters parameters;
    parameters.fieldOfView = 10.0f; // 2 tan(5 degrees) = 0.175: a metric of 1.75 at distance 10
    EXPECT_EQ(manager.CalculateLODsAt(parameters, kCamera, 0.0f, 1.0).currentMasks[1], 1);
    // The metric is divided by the bias, so a smaller bias picks coarser LODs: 1.75 / 0.25 = 7.0,
    // which lies between 4 and 8 and gives LOD 2, mask 4. The later time makes the manager select
    // again.
    manager.SetLODBias(0.25f); // 7.0
    EXPECT_EQ(manager.CalculateLODsAt(parameters, kCamera, 0.0f, 2.0).currentMasks[1], 4);
}

TEST(LODGroupManagerTest, CrossFadeBandAtTheEndOfARange)
{
    LODGroupManager manager(0);
    // A band of width 2 before the end at 10 runs from 8 to 10. Inside it both LODs are selected
    // and the fade is the remaining share of the band: (10 - 9) / 2 = 0.5 and (10 - 9.5) / 2 =
    // 0.25. At 7 and 12 a single LOD is left with fade 0.
    manager.AddLODGroup(Group({10, 20}, {Bits(2.0f)}));
    ExpectFrames(manager, {{7.0f, 0.0f, 1, 0.0f}, {9.0f, 0.0f, 3, 0.5f}, {9.5f, 0.0f, 3, 0.25f}, {12, 0.0f, 2, 0}});

    const LODCullingData at9 = manager.CalculateLODsAt(AtMetric(9.0f), kCamera, 0.0f, 100.0);
    // Of the two LODs in the mask the finer one takes the stored fade and the coarser one takes 1
    // minus it. At 0.5 both come to the middle, which is moved to 0.4999.
    EXPECT_FLOAT_EQ(CalculateLODFade(1, 1, at9.currentMasks, at9.currentFades), 0.4999f);
    EXPECT_FLOAT_EQ(CalculateLODFade(1, 2, at9.currentMasks, at9.currentFades), 0.4999f);
    EXPECT_EQ(CalculateLODFade(1, 3, at9.currentMasks, at9.currentFades), 0.0f) << "in both LODs: fully shown";
    // Away from the middle the two values still add up to 1: 0.25 for the finer LOD and 0.75 for
    // the coarser one.
    const LODCullingData at95 = manager.CalculateLODsAt(AtMetric(9.5f), kCamera, 0.0f, 101.0);
    EXPECT_FLOAT_EQ(CalculateLODFade(1, 1, at95.currentMasks, at95.currentFades), 0.25f);
    EXPECT_FLOAT_EQ(CalculateLODFade(1, 2, at95.currentMasks, at95.currentFades), 0.75f);
}

TEST(LODGroupManagerTest, PercentageFadingHandsOutANegativeFade)
{
    LODGroupManager manager(0);
    // The metric 6 lies halfway through the range of LOD 1, from 4 to 8, so its fade is 0.5. Only
    // one LOD is in the mask, and the negative sign lets the drawing side tell this from a
    // cross-fade between two LODs.
    manager.AddLODGroup(Group({4, 8}, {0, kLODFadePercentage}));
    const LODCullingData data = manager.CalculateLODsAt(AtMetric(6.0f), kCamera, 0.0f, 1.0);
    EXPECT_EQ(data.currentMasks[1], 2);
    EXPECT_FLOAT_EQ(data.currentFades[1], 0.5f);
    EXPECT_FLOAT_EQ(CalculateLODFade(1, 2, data.currentMasks, data.currentFades), -0.5f);
}

TEST(LODGroupManagerTest, AnimatedCrossFadeFromTheCoarserLOD)
{
    LODGroupManager manager(0);
    // The mode belongs to LOD 1, the one being entered. Coming from LOD 2, both are shown (2 + 4 =
    // 6) and the fade of the finer one starts at 0, so the first frame looks as it did before the
    // switch.
    manager.AddLODGroup(Group({1, 2, 3}, {0, kLODFadeAnimateFromCoarser}));
    // Half a fade duration per frame: the fade rises by 0.5 until LOD 1 shows alone.
    ExpectFrames(manager, {{2.5f, 0.25f, 4, 0.0f},
                           {1.5f, 0.25f, 6, 0.0f},
                           {1.5f, 0.25f, 6, 0.5f},
                           {1.5f, 0.25f, 2, 0.0f},
                           {1.5f, 0.25f, 2, 0.0f}});
}

TEST(LODGroupManagerTest, AnimatedCrossFadeBothWays)
{
    LODGroupManager manager(0);
    // Entering LOD 1 from the finer side keeps LOD 0 in the mask (1 + 2 = 3), and since the fade
    // belongs to the finer LOD it falls from 1 to 0. Going on to LOD 2 switches at once because
    // that LOD has no fade mode, and the way back into LOD 1 rises from 0 again.
    manager.AddLODGroup(Group({1, 2, 3}, {0, kLODFadeAnimateBothWays}));
    ExpectFrames(manager, {{0.5f, 0.25f, 1, 0.0f},
                           {1.5f, 0.25f, 3, 1.0f},
                           {1.5f, 0.25f, 3, 0.5f},
                           {1.5f, 0.25f, 2, 0.0f},
                           {2.5f, 0.25f, 4, 0.0f},
                           {1.5f, 0.25f, 6, 0.0f}});
    // Without time passing nothing animates.
    ExpectFrames(manager, {{0.5f, 0.0f, 1, 0.0f}, {1.5f, 0.0f, 2, 0.0f}}, 20.0);
}

TEST(LODGroupManagerTest, CulledGroupsVanishOrFadeTheirLastLODOut)
{
    LODGroupRecord plain = Group({10, 20, 30});
    // The limit is exclusive as well: a metric of exactly 30 is culled, and without a fade mode on
    // the last LOD the mask drops to 0 in that same frame.
    plain.cullLimit = 30;
    LODGroupManager manager(0);
    manager.AddLODGroup(plain);
    ExpectFrames(manager, {{25, 0.1f, 4, 0}, {30, 0.1f, 0, 0}});

    LODGroupRecord fading = plain;
    // Only the last LOD's mode matters here, since that is the LOD shown when the group gets
    // culled.
    fading.fadeParameter[2] = kLODFadeAnimateFromCoarser;
    LODGroupManager animated(0);
    animated.AddLODGroup(fading);
    // out = 8 (past the last LOD), last = 4.
    ExpectFrames(animated, {{25, 0.2f, 4, 0},
                            {35, 0.2f, 12, 1.0f},
                            {35, 0.2f, 12, 0.6f},
                            {35, 0.2f, 12, 0.2f},
                            {35, 0.2f, 8, 0},
                            {35, 0.2f, 8, 0},
                            {35, 0.0f, 8, 0}});
}

TEST(LODGroupManagerTest, ForcedMaskWinsAndLODCountsAreClampedToEight)
{
    LODGroupManager manager(0);
    LODGroupRecord forced = Group({1, 2, 3});
    // Bits 1 and 4 force LODs 0 and 2 together, a pair the ranges would never select. The metric
    // of 50 would otherwise cull the group, so the forced mask must win over culling too.
    forced.forcedMask = 5;
    manager.AddLODGroup(forced);
    LODGroupRecord tooMany = Group({1, 2, 3, 4, 5, 6, 7, 8});
    // Set after the eight range ends are filled in. A count of 12 taken at face value would read
    // beyond them; clamped to eight, the metric of 50 lies past the last end of 8.
    tooMany.lodCount = 12;
    manager.AddLODGroup(tooMany);
    const LODCullingData data = manager.CalculateLODsAt(AtMetric(50), kCamera, 0.1f, 1.0);
    EXPECT_EQ(data.currentMasks[1], 5);
    EXPECT_EQ(data.currentFades[1], 0.0f);
    EXPECT_EQ(data.currentMasks[2], 0) << "past the eighth range end the group is culled";
}

TEST(LODGroupManagerTest, CullsWithinAMillisecondShareOneSelection)
{
    LODGroupManager manager(0);
    manager.AddLODGroup(Group({1, 2}));
    EXPECT_EQ(manager.CalculateLODsAt(AtMetric(0.5f), kCamera, 0.0f, 5.0).currentMasks[1], 1);
    // The metric 1.5 belongs to LOD 1, but only 0.5 ms have passed since this camera's last
    // selection, so the earlier mask 1 comes back. At 5.002 the gap is 2 ms and the new metric
    // counts.
    EXPECT_EQ(manager.CalculateLODsAt(AtMetric(1.5f), kCamera, 0.0f, 5.0005).currentMasks[1], 1);
    EXPECT_EQ(manager.CalculateLODsAt(AtMetric(1.5f), kOtherCamera, 0.0f, 5.0005).currentMasks[1], 2)
        << "each camera selects for itself";
    EXPECT_EQ(manager.CalculateLODsAt(AtMetric(1.5f), kCamera, 0.0f, 5.002).currentMasks[1], 2);
}

TEST(LODGroupManagerTest, IdleCamerasLoseTheirData)
{
    LODGroupManager manager(0);
    manager.AddLODGroup(Group({1, 2, 3}, {0, kLODFadeAnimateFromCoarser}));
    manager.CalculateLODsAt(AtMetric(2.5f), kCamera, 0.1f, 1.0);
    manager.CalculateLODsAt(AtMetric(2.5f), kOtherCamera, 0.1f, 1.3);
    // Exactly 0.5 s after its last use the first camera is still kept, while 0.6 s is too long.
    // The second camera was used at 1.3 and is 0.3 s idle at the later call.
    manager.RemoveStaleCameraDataAt(1.5);
    EXPECT_EQ(manager.GetCameraDataCount(), 2);
    manager.RemoveStaleCameraDataAt(1.6);
    EXPECT_EQ(manager.GetCameraDataCount(), 1) << "0.6 s idle";
    // Fresh data starts from mask 0: arriving in LOD 1 does not animate from LOD 2.
    EXPECT_EQ(manager.CalculateLODsAt(AtMetric(1.5f), kCamera, 0.1f, 2.0).currentMasks[1], 2);
    manager.RemoveCamera(kOtherCamera);
    // Removing a camera that has no data is harmless. The one entry left belongs to the first
    // camera, which got new data from the selection above.
    manager.RemoveCamera(kOtherCamera);
    EXPECT_EQ(manager.GetCameraDataCount(), 1);
}

TEST(LODGroupManagerTest, CameraDataFollowsRecordsAddedAndRemoved)
{
    LODGroupManager manager(0);
    manager.AddLODGroup(Group({1, 2}));
    // This creates the camera's data while two records exist, the reserved one and the first
    // group. The groups added next make it grow at the following selection.
    manager.CalculateLODsAt(AtMetric(0.5f), kCamera, 0.0f, 1.0);
    // Both ends lie below the metric of 1.5, so this group is culled and its mask 0 stands out
    // from the two groups around it.
    manager.AddLODGroup(Group({0.1f, 0.2f}));
    const uint16_t third = manager.AddLODGroup(Group({1, 5}));
    LODCullingData data = manager.CalculateLODsAt(AtMetric(1.5f), kCamera, 0.0f, 2.0);
    ASSERT_EQ(data.groupCount, 4);
    EXPECT_EQ(data.currentMasks[1], 2);
    EXPECT_EQ(data.currentMasks[2], 0);
    EXPECT_EQ(data.currentMasks[3], 2);

    EXPECT_EQ(manager.RemoveLODGroup(1), third) << "the last record moved into the slot";
    // The time is the same as in the last selection, so nothing is selected again and the mask
    // shows what was stored. Removal therefore has to move the camera's data along with the
    // record, from slot 3 to slot 1.
    data = manager.CalculateLODsAt(AtMetric(1.5f), kCamera, 0.0f, 2.0);
    ASSERT_EQ(data.groupCount, 3);
    EXPECT_EQ(data.currentMasks[1], 2) << "its selection moved with it";
    // The result is the index of the record that moved, so a caller can correct references to it;
    // -1 tells that none did.
    EXPECT_EQ(manager.RemoveLODGroup(0), -1) << "the reserved record stays";
}

TEST(LODGroupManagerTest, FadeValuesAreClampedAwayFromTheEnds)
{
    struct Case
    {
        float fade;
        float finer;
        float coarser;
    };
    // Results stay 0.0001 away from 0 and 1 and from the middle, because 0 already means that no
    // fade is applied. 0.5 goes down to 0.4999, while 0.50005 is above the middle and goes up to
    // 0.5001; its counterpart 0.49995 goes down to 0.4999.
    const Case cases[] = {{0.0f, 0.0001f, 0.9999f},
                          {0.5f, 0.4999f, 0.4999f},
                          {0.50005f, 0.5001f, 0.4999f},
                          {1.0f, 0.9999f, 0.0001f},
                          {0.3f, 0.3f, 0.7f}};
    // Bits 0x10 and 0x20 are LODs 4 and 5, so the finer one is found from its place within the
    // mask and not from a fixed bit.
    const uint8_t masks[2] = {0, 0x30};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fade);
        const float fades[2] = {0.0f, c.fade};
        EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x10, masks, fades), c.finer);
        EXPECT_FLOAT_EQ(CalculateLODFade(1, 0x20, masks, fades), c.coarser);
    }
    // Three LODs in the mask are not a pair to blend, so the fade of 0.5 is ignored.
    const uint8_t three[2] = {0, 7};
    const float half[2] = {0, 0.5f};
    EXPECT_EQ(CalculateLODFade(1, 1, three, half), 0.0f);
    // With a single LOD only a positive stored fade is handed out, with its sign changed; a
    // negative one gives 0.
    const uint8_t one[2] = {0, 4};
    const float negative[2] = {0, -0.5f};
    EXPECT_EQ(CalculateLODFade(1, 4, one, negative), 0.0f);
}

TEST(LODGroupManagerTest, TheManagerListHoldsTheProcessWideManagerFirst)
{
    // Called first so that a process-wide manager exists, whichever tests ran before this one.
    CreateLODGroupManager();
    dynamic_array<LODGroupManager*> managers;
    GetLODGroupManagers(nullptr, managers);
    ASSERT_GE(managers.size(), 2u) << "the registry's slot 0 is counted";
    EXPECT_EQ(managers[0], GetLODGroupManager());
    EXPECT_EQ(GetLODGroupManager()->GetRegistryIndex(), 0);
    // Slots after the first may be present without a manager, so code that walks the list has to
    // allow for null entries.
    for (size_t i = 1; i < managers.size(); ++i)
        EXPECT_EQ(managers[i], nullptr);
}
