// Per-object reflection-probe selection: the default block, overlap and importance order, blend
// weights, box projection and probes forced through an anchor.

#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace kestrum::test;

namespace
{
// Selection is tested with probes that each hang on a game object, whose position becomes the
// centre of the probe box. AddProbe registers the pair, and Select rebuilds the entries and
// returns the block chosen for an object's bounds. The fixture keeps ownership of the probe infos.
class ReflectionProbeSelectionTest : public SceneGraphTest
{
protected:
    // A cube probe at the position with a box of the size.
    ReflectionProbeInfo& AddProbe(const Vector3f& position, const Vector3f& size, int32_t importance = 1)
    {
        Kestrum::GameObject* object = NewGameObject("Probe");
        m_Roots.push_back(object);
        TransformOf(*object).SetPosition(position);
        auto probe = std::make_unique<ReflectionProbeInfo>();
        // The probe refers to its object by instance ID, which is also how the tests find the
        // object again.
        probe->gameObject = GetInstanceIDOf(object);
        probe->boxSize = size;
        probe->importance = importance;
        m_Manager.AddProbe(probe.get());
        m_Probes.push_back(std::move(probe));
        return *m_Probes.back();
    }
    ReflectionProbeBlock Select(const AABB& bounds, int32_t usage)
    {
        // Rebuilding on each call picks up fields that a test changed after AddProbe, such as
        // boxProjection.
        m_Manager.RebuildProbeEntries();
        ReflectionProbeBlock block;
        ClearReflectionProbeBlock(block);
        m_Manager.GetRendererReflectionProbesAt(bounds, nullptr, usage, block);
        return block;
    }
    static bool SameSlot(const ReflectionProbeSlot& a, const ReflectionProbeSlot& b)
    {
        // Compares raw bytes, which is stricter than comparing floats: 0.0 and -0.0 would differ.
        return std::memcmp(&a, &b, sizeof(a)) == 0;
    }

    ReflectionProbeManager m_Manager;
    std::vector<std::unique_ptr<ReflectionProbeInfo>> m_Probes;
};

TEST_F(ReflectionProbeSelectionTest, WithoutAnOverlappingProbeTheObjectGetsTheDefaultBlock)
{
    // AABB takes a centre and half sizes, so this box runs from -1 to 1 on each axis and has a
    // volume of 8. AddProbe takes full sizes instead.
    const AABB object(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    ReflectionProbeBlock block = Select(object, 1);
    EXPECT_TRUE(std::isinf(block.slots[0].boxExtents.x));
    EXPECT_EQ(block.slots[0].boxProjection, 0.0f);
    EXPECT_EQ(block.blendWeight, 0.0f);
    // This probe covers x from 49 to 51 and misses the object, so the block must equal the default
    // one byte for byte.
    AddProbe(Vector3f(50, 0, 0), Vector3f(2, 2, 2));
    block = Select(object, 1);
    EXPECT_EQ(std::memcmp(&block, &m_Manager.GetDefaultReflectionBlock(), sizeof(block)), 0);
}

TEST_F(ReflectionProbeSelectionTest, OneProbeWeighsFullyOrByItsCoverage)
{
    // The probe box covers x from 0 to 4: half of the object from -1 to 1.
    AddProbe(Vector3f(2, 0, 0), Vector3f(4, 10, 10));
    const AABB object(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // With usage 1 a lone probe gets the full weight of 1, although it covers half of the object.
    // The second slot keeps its default.
    const ReflectionProbeBlock single = Select(object, 1);
    EXPECT_EQ(single.blendWeight, 1.0f);
    EXPECT_EQ(single.slots[0].boxCentre.x, 2.0f);
    EXPECT_TRUE(SameSlot(single.slots[1], m_Manager.GetDefaultReflectionBlock().slots[1]));
    // With usage 2 the weight is the covered share: the overlap is 1 by 2 by 2, which is 4 of the
    // object's 8 units, or 0.5.
    const ReflectionProbeBlock blended = Select(object, 2);
    EXPECT_NEAR(blended.blendWeight, 0.5f, 1e-6f);
}

TEST_F(ReflectionProbeSelectionTest, NestedProbesOfEqualImportanceGiveTheInnerItsCoverage)
{
    AddProbe(Vector3f(0, 0, 0), Vector3f(100, 100, 100));
    AddProbe(Vector3f(1, 0, 0), Vector3f(2, 2, 2));
    const AABB object(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const ReflectionProbeBlock block = Select(object, 1);
    // Larger overlap first: the outer probe covers all 8 units, the inner one 4.
    EXPECT_EQ(block.slots[0].boxExtents.x, 50.0f);
    EXPECT_EQ(block.slots[1].boxExtents.x, 1.0f);
    // The weight belongs to slot 0, so the outer probe keeps what the inner one's coverage leaves
    // over.
    EXPECT_NEAR(block.blendWeight, 1.0f - 4.0f / 8.0f, 1e-6f);
}

TEST_F(ReflectionProbeSelectionTest, ImportanceComesBeforeOverlap)
{
    AddProbe(Vector3f(0, 0, 0), Vector3f(100, 100, 100), 1);
    AddProbe(Vector3f(1, 0, 0), Vector3f(2, 2, 2), 2);
    const AABB object(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const ReflectionProbeBlock block = Select(object, 1);
    // The inner probe overlaps 4 units against 8 but has importance 2 against 1, so it takes slot
    // 0 and is weighted by its own coverage.
    EXPECT_EQ(block.slots[0].boxExtents.x, 1.0f);
    EXPECT_NEAR(block.blendWeight, 4.0f / 8.0f, 1e-6f);
}

TEST_F(ReflectionProbeSelectionTest, EqualOverlapsGoToTheNearerProbe)
{
    AddProbe(Vector3f(-3, 0, 0), Vector3f(100, 100, 100));
    // Both boxes contain the whole object, so the overlaps tie at 8. The centres are 3 and 2 units
    // away, and the nearer probe is added second so that insertion order cannot produce the
    // result.
    AddProbe(Vector3f(2, 0, 0), Vector3f(100, 100, 100));
    const ReflectionProbeBlock block = Select(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 1);
    EXPECT_EQ(block.slots[0].boxCentre.x, 2.0f);
    // Neither box contains the other, so the weight is 8 / (8 + 8).
    EXPECT_NEAR(block.blendWeight, 0.5f, 1e-6f);
}

TEST_F(ReflectionProbeSelectionTest, ABoxProjectedProbeEnclosesTheObject)
{
    ReflectionProbeInfo& probe = AddProbe(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    probe.boxProjection = true;
    const ReflectionProbeBlock block = Select(AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1)), 1);
    // The probe spans x from -1 to 1 and the object from 0.5 to 2.5. The box around both spans -1
    // to 2.5, hence centre 0.75 and half size 1.75. On y the two already agree, so that extent
    // stays 1.
    EXPECT_NEAR(block.slots[0].boxCentre.x, 0.75f, 1e-6f);
    EXPECT_NEAR(block.slots[0].boxExtents.x, 1.75f, 1e-6f);
    EXPECT_EQ(block.slots[0].boxExtents.y, 1.0f);
    EXPECT_EQ(block.slots[0].boxProjection, 1.0f);
}

TEST_F(ReflectionProbeSelectionTest, AProbeOnTheAnchorIsForcedEvenFarAway)
{
    ReflectionProbeInfo& far = AddProbe(Vector3f(50, 0, 0), Vector3f(2, 2, 2));
    // This probe contains the object and has the higher importance, so it would win if the anchor
    // did not force the other one.
    AddProbe(Vector3f(0, 0, 0), Vector3f(10, 10, 10), 5);
    // Select passes no anchor, so this test calls the manager directly and has to rebuild the
    // entries itself.
    m_Manager.RebuildProbeEntries();
    auto* anchor = dynamic_cast<Kestrum::GameObject*>(InstanceIDToObject(far.gameObject));
    ASSERT_NE(anchor, nullptr);
    ReflectionProbeBlock block;
    m_Manager.GetRendererReflectionProbesAt(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), anchor->GetTransform(), 2,
                                            block);
    EXPECT_EQ(block.slots[0].boxCentre.x, 50.0f);
    // The forced probe does not overlap the object at all, yet it gets the full weight even with
    // usage 2.
    EXPECT_EQ(block.blendWeight, 1.0f);

    // An anchor without a probe moves the object's centre to the anchor.
    Kestrum::GameObject* plain = NewGameObject("Anchor");
    m_Roots.push_back(plain);
    TransformOf(*plain).SetPosition(Vector3f(50, 0, 0));
    // Moved to the anchor, the object's box spans x from 49 to 51, exactly the far probe's box.
    // The probe at the origin ends at x = 5 and no longer takes part.
    m_Manager.GetRendererReflectionProbesAt(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), plain->GetTransform(), 1,
                                            block);
    EXPECT_EQ(block.slots[0].boxCentre.x, 50.0f);
}

TEST_F(ReflectionProbeSelectionTest, PlanarProbesGetNoEntryAndTheBoxIgnoresRotation)
{
    ReflectionProbeInfo& planar = AddProbe(Vector3f(0, 0, 0), Vector3f(10, 10, 10));
    // The type may change after AddProbe because the entries are built later, in
    // RebuildProbeEntries.
    planar.type = 1;
    ReflectionProbeInfo& cube = AddProbe(Vector3f(0, 0, 0), Vector3f(4, 2, 6));
    auto* object = dynamic_cast<Kestrum::GameObject*>(InstanceIDToObject(cube.gameObject));
    // A quarter turn about y. A box that followed it would swap x and z and give half sizes 3 and
    // 2 instead of the expected 2 and 3.
    TransformOf(*object).SetPositionAndRotation(Vector3f(0, 0, 0), Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    m_Manager.RebuildProbeEntries();
    EXPECT_EQ(planar.entryIndex, -1);
    // The cube probe was added second but gets index 0, because the planar one takes up no entry.
    EXPECT_EQ(cube.entryIndex, 0);
    ASSERT_EQ(m_Manager.GetCubeBounds().size(), 1u);
    EXPECT_EQ(m_Manager.GetCubeBounds()[0].m_Extent.x, 2.0f);
    EXPECT_EQ(m_Manager.GetCubeBounds()[0].m_Extent.z, 3.0f);
}

TEST_F(ReflectionProbeSelectionTest, AnUnknownProbeModeIsLoggedAndGivesNoTexture)
{
    ReflectionProbeInfo probe;
    probe.mode = 7;
    // The recorder has to exist before the call, or the message would be missed.
    LogEntryRecorder log;
    EXPECT_EQ(GetProbeTexture(probe), 0);
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Unknown probe mode: 7");
    probe.mode = 2;
    probe.customTexture = 44;
    EXPECT_EQ(GetProbeTexture(probe), 44);
}

TEST_F(ReflectionProbeSelectionTest, BlendWeightRules)
{
    dynamic_array<AABB> boxes(MemoryLabel::TempAlloc);
    boxes.push_back(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    boxes.push_back(AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1)));
    const AABB object(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // A candidate holds the index of its box, its overlap and its importance. The overlaps are set
    // by hand and need not match the boxes: box 0 equals the object, which would really overlap by
    // 8.
    const ProbeCandidate separate[] = {{0, 3.0f, 1}, {1, 1.0f, 1}};
    // Equal importance and separate boxes: 3 / (3 + 1) = 0.75.
    EXPECT_FLOAT_EQ(ComputeProbeBlendWeight(separate, 2, object, boxes, 1), 0.75f) << "a / (a + b)";
    const ProbeCandidate firstMore[] = {{0, 2.0f, 3}, {1, 6.0f, 1}};
    // The more important first probe gets its share of the object's volume: 2 / 8 = 0.25.
    EXPECT_FLOAT_EQ(ComputeProbeBlendWeight(firstMore, 2, object, boxes, 1), 0.25f) << "a / V";
    const ProbeCandidate secondMore[] = {{0, 2.0f, 1}, {1, 6.0f, 3}};
    // Here the second probe is more important and takes 6 / 8, which leaves 0.25 for the first.
    EXPECT_FLOAT_EQ(ComputeProbeBlendWeight(secondMore, 2, object, boxes, 1), 0.25f) << "1 - b / V";
    const ProbeCandidate one[] = {{0, 16.0f, 1}};
    EXPECT_FLOAT_EQ(ComputeProbeBlendWeight(one, 1, object, boxes, 2), 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(ComputeProbeBlendWeight(one, 1, object, boxes, 1), 1.0f);
    // Separate boxes give -1, not 0, which marks the absence of any overlap.
    EXPECT_EQ(BoxOverlapVolume(boxes[0], boxes[1]), -1.0f);
    // The boxes share the plane x = 1. Touching gives a tiny positive volume, so it still counts
    // as an overlap.
    EXPECT_FLOAT_EQ(BoxOverlapVolume(boxes[0], AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1))), 1e-5f);
}
}
