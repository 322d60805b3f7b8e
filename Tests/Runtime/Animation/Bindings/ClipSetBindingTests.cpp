// The union of a clip set's bindings: value slots, constancy, the per-clip index tables, the
// controller links and layer masks, and the clips the set refuses.

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/ClipSetBindingOrder.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace clip_set_binding_tests
{
using namespace bound_clip_fixture;

// Builds small clips in memory, has the binding code merge them into one ClipSetBindings, and
// checks the slots, constancy, index tables, controller links and layer masks that come out. ClipA
// and ClipB overlap on Q's position, Q's scale and R's rotation, which is where merging has
// something to decide. A set is created with the fixture's allocator, read through its arrays and
// m_ClipSet, and handed back to the same allocator before the test ends. The last two tests need
// no clips and check the hash, equality and ordering of bindings directly. Path ids here are plain
// rising numbers, so path order is known in advance.
constexpr uint32_t kPathP = 10, kPathQ = 20, kPathR = 30;
constexpr uint16_t kSpriteRendererClassID = 212;
constexpr uint8_t kSpriteBindingType = 23;
constexpr uint16_t kBehaviourClassID = 114;
constexpr uint16_t kAnimatorClassID = 95;

// Copies a raw index table so that a mismatch prints whole. A null table becomes an empty vector,
// which fails the comparison instead of being read; count must not exceed the table's length,
// which the table itself does not carry.
std::vector<int16_t> TableOf(const int16_t* table, uint64_t count)
{
    return table != nullptr ? std::vector<int16_t>(table, table + count) : std::vector<int16_t>();
}

class ClipSetBindingTest : public kestrum::test::SerializedFileTestBase
{
protected:
    // Clip A: an animated position on P and a light float, then constants: P's neighbour Q at
    // (1, 2, 3), R's rotation at identity, Q's scale at 1. The first motion channel is animated.
    AnimationClip& ClipA()
    {
        ClipDescription a;
        // Bindings take curves in their listed order: three for a position or scale, four for a
        // rotation, one for a float. P's position is curves 0 to 2 and the light 3, which uses up
        // the dense ones; then the constants give Q's position 4 to 6, R's rotation 7 to 10 and
        // Q's scale 11 to 13. Reordering the bindings changes the table numbers expected below.
        a.denseCurves = 4;
        a.constants = {1, 2, 3, 0, 0, 0, 1, 1, 1, 1};
        a.bindings = {TransformBinding(kPathP, kPositionChannel),
                      PropertyBinding(Light::kClassID, 0, "m_BounceIntensity"),
                      TransformBinding(kPathQ, kPositionChannel), TransformBinding(kPathR, kRotationChannel),
                      TransformBinding(kPathQ, kScaleChannel)};
        // Channel 0 points at curve 0, the x of P's position. The root motion check on the merged
        // set depends on this entry.
        a.channels = {{0, 0}};
        return m_Clips.New("A", a);
    }
    // Clip B: a sprite, a human muscle, two animator parameters and a script float, then Q at
    // (5, 5, 5), R as Euler angles (order 4) and Q's scale at 1 again.
    AnimationClip& ClipB()
    {
        ClipDescription b;
        // The five dense curves are one each for the sprite, the muscle, Speed, GravityWeight and
        // m_Power. The nine constants then place Q's position at 5 to 7, R's three Euler angles at
        // 8 to 10 and Q's scale at 11 to 13. Both clips therefore end at 14 curves, though R takes
        // four in one and three in the other.
        b.denseCurves = 5;
        b.constants = {5, 5, 5, 0, 0, 0, 1, 1, 1};
        GenericBinding human =
            PropertyBinding(kAnimatorClassID, 0, "RootT.x", AnimationBindingRegistry::kHumanBindingType);
        // Replaces the hash of the name with a small number. The binding gets no slot in the
        // merged set but still uses up curve 1, so the curves after it must be counted with it
        // included.
        human.attribute = 7;
        b.bindings = {ReferenceBinding(kSpriteRendererClassID, kPathP, "m_Sprite", kSpriteBindingType),
                      human,
                      PropertyBinding(kAnimatorClassID, 0, "Speed"),
                      PropertyBinding(kAnimatorClassID, 0, "GravityWeight"),
                      PropertyBinding(kBehaviourClassID, kPathQ, "m_Power"),
                      TransformBinding(kPathQ, kPositionChannel),
                      TransformBinding(kPathR, kEulerChannel, 14),
                      TransformBinding(kPathQ, kScaleChannel)};
        // Channel 20 reads curve 1, the one taken by the human muscle binding.
        b.channels = {{20, 1}};
        return m_Clips.New("B", b);
    }

    BoundClips m_Clips;
    // Sets are created and destroyed through this one allocator, so a test must return a set
    // before the fixture goes away.
    halvorn::memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
};

TEST_F(ClipSetBindingTest, TwoClipsGiveOneSlotPerDistinctValueInTheSortedOrder)
{
    // The null in the middle keeps its place, so B is clip 2 of the set and not clip 1.
    AnimationClip* clips[] = {&ClipA(), nullptr, &ClipB()};
    ClipSetBindings* bindings = CreateClipSetBindingsForClips(clips, 3, m_Allocator);
    ASSERT_NE(bindings, nullptr);

    // Transforms: animated ones by channel then path; Q's scale, equal in both clips, stays constant.
    const std::vector<std::pair<uint32_t, uint32_t>> expectedChannels = {
        {kPathP, kPositionChannel}, {kPathQ, kPositionChannel}, {kPathR, kRotationChannel}, {kPathQ, kScaleChannel}};
    ASSERT_EQ(bindings->m_TransformCount, expectedChannels.size());
    for (size_t i = 0; i < expectedChannels.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(bindings->m_TransformChannels[i].path, expectedChannels[i].first);
        EXPECT_EQ(bindings->m_TransformChannels[i].channel, expectedChannels[i].second);
    }
    // P's position is a dense curve. Q is (1, 2, 3) in A and (5, 5, 5) in B. R is unrotated in
    // both, but a quaternion in one and Euler angles in the other count as different. That leaves
    // Q's scale as the one constant transform, with three stored floats.
    EXPECT_EQ(bindings->m_AnimatedTransformCount, 3u) << "Q's two positions differ; the rotation is stored twice";
    ASSERT_EQ(bindings->m_ConstantValueCount, 3u);
    EXPECT_EQ(std::vector<float>(bindings->m_ConstantValues, bindings->m_ConstantValues + 3),
              (std::vector<float>{1, 1, 1}));

    // Floats by class (animator, light, script); the human muscle gets no slot; the sprite is an int.
    ASSERT_EQ(bindings->m_GenericCount, 4u);
    // The two animator floats, Speed and GravityWeight, tie on class and are ordered by a hash, so
    // the test checks their class and not which comes first.
    EXPECT_EQ(bindings->m_GenericBindings[0].classID, kAnimatorClassID);
    EXPECT_EQ(bindings->m_GenericBindings[1].classID, kAnimatorClassID);
    EXPECT_EQ(bindings->m_GenericBindings[2].classID, Light::kClassID);
    EXPECT_EQ(bindings->m_GenericBindings[3].classID, kBehaviourClassID);
    ASSERT_EQ(bindings->m_ObjectReferenceCount, 1u);
    EXPECT_EQ(bindings->m_ObjectReferenceBindings[0].classID, kSpriteRendererClassID);

    // The value description: floats, then the int, then the transforms counted per type.
    const halvorn::ClipSetConstant& clipSet = *bindings->m_ClipSet;
    const halvorn::ValueArrayConstant& values = *clipSet.m_Values;
    ASSERT_EQ(values.m_Count, 9u);
    // Four floats of type 1, the sprite of type 3, two positions of type 6, one rotation of type 7
    // and one scale of type 8 make the nine values. The index restarts at 0 with each type, so the
    // second position has index 1 while the rotation after it is back at 0.
    const uint32_t expectedTypes[] = {1, 1, 1, 1, 3, 6, 6, 7, 8};
    const uint32_t expectedIndices[] = {0, 1, 2, 3, 0, 0, 1, 0, 0};
    for (uint32_t i = 0; i < values.m_Count; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(values.m_ValueArray[i].m_Type, expectedTypes[i]);
        EXPECT_EQ(values.m_ValueArray[i].m_Index, expectedIndices[i]);
    }
    // Entry 4 follows the four floats and is named by its attribute; entry 7 follows the two
    // positions and is named by its transform path.
    EXPECT_EQ(values.m_ValueArray[4].m_ID, AnimationNameHash("m_Sprite"));
    EXPECT_EQ(values.m_ValueArray[7].m_ID, kPathR);
    // The index is -1 when no such float is bound, so it is asserted before it is used to read the
    // array.
    ASSERT_GE(clipSet.m_GravityWeightIndex, 0);
    EXPECT_EQ(bindings->m_GenericBindings[clipSet.m_GravityWeightIndex].attribute, AnimationNameHash("GravityWeight"));
    EXPECT_EQ(clipSet.m_BindingStage, 4);
    EXPECT_TRUE(clipSet.m_HasRootMotion) << "clip A has a motion curve";
    DestroyClipSetBindings(bindings, m_Allocator);
}

TEST_F(ClipSetBindingTest, EachClipsTablesNameWhereItsCurvesDriveTheSlots)
{
    AnimationClip* clips[] = {&ClipA(), nullptr, &ClipB(), &m_Clips.NewPlain("Plain")};
    ClipSetBindings* bindings = CreateClipSetBindingsForClips(clips, 4, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    const halvorn::ClipSetConstant& clipSet = *bindings->m_ClipSet;
    const uint64_t floats = bindings->m_GenericCount;
    // The float slot of each binding, found by attribute so the test does not depend on CRC order.
    const auto floatSlot = [&](const char* attribute) {
        // Callers index a vector with the result, so the attribute asked for must be bound in one
        // of the clips.
        for (uint64_t i = 0; i < floats; ++i)
            if (bindings->m_GenericBindings[i].attribute == AnimationNameHash(attribute))
                return int(i);
        return -1;
    };
    // Tables are indexed by slot and hold a curve number, with -1 where the clip has no curve for
    // that slot. A fills the light's slot alone, with curve 3; B's first two curves belong to the
    // sprite and the muscle, so its floats begin at 2.
    std::vector<int16_t> floatsA(floats, -1), floatsB(floats, -1);
    floatsA[floatSlot("m_BounceIntensity")] = 3;
    floatsB[floatSlot("Speed")] = 2;
    floatsB[floatSlot("GravityWeight")] = 3;
    floatsB[floatSlot("m_Power")] = 4;

    const struct
    {
        int clip;
        // A position, rotation or scale entry names the first of its curves. Position slot 0 is P
        // and slot 1 is Q, so B, which does not move P, has {-1, 5}. R has a single rotation slot,
        // filled through the quaternion table by A and through the Euler table by B, with -1 in
        // the other. Custom type 14 on B's binding comes out as order 4.
        std::vector<int16_t> positions, quaternions, eulers, orders, scales, floats, ints;
        // One past the last curve that feeds an animated slot. R's quaternion occupies 7 to 10 in
        // A and its Euler angles 8 to 10 in B, so both clips give 11 out of 14.
        uint32_t boundCurves;
    } cases[] = {
        // A: P at 0, the light at 3, Q at 4, R's quaternion at 7, Q's scale at 11; the last animated
        // curve ends at 11, so Q's constant scale need not be sampled.
        {0, {0, 4}, {7}, {-1}, {0}, {11}, floatsA, {-1}, 11},
        // B: the sprite at 0, Q at 5, R's Euler angles at 8 in order 4; the muscle channel's curve 1
        // is below the animated end.
        {2, {-1, 5}, {-1}, {8}, {4}, {11}, floatsB, {0}, 11},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.clip);
        const halvorn::ClipSetClip& entry = clipSet.m_Clips[test.clip];
        const halvorn::ValueArrayBindingTables& tables = entry.m_Tables;
        EXPECT_EQ(TableOf(tables.m_PositionIndices, 2), test.positions);
        EXPECT_EQ(TableOf(tables.m_QuaternionIndices, 1), test.quaternions);
        EXPECT_EQ(TableOf(tables.m_EulerIndices, 1), test.eulers);
        EXPECT_EQ(TableOf(tables.m_RotationOrders, 1), test.orders);
        EXPECT_EQ(TableOf(tables.m_ScaleIndices, 1), test.scales);
        EXPECT_EQ(TableOf(tables.m_FloatIndices, floats), test.floats);
        EXPECT_EQ(TableOf(tables.m_IntIndices, 1), test.ints);
        EXPECT_EQ(entry.m_BoundCurveCount, test.boundCurves);
    }
    // Empty slots and clips without a muscle clip keep their clip and get no tables.
    EXPECT_EQ(clipSet.m_Clips[1].m_Clip, nullptr);
    EXPECT_EQ(clipSet.m_Clips[3].m_Clip, clips[3]);
    EXPECT_EQ(clipSet.m_Clips[3].m_Tables.m_PositionIndices, nullptr);
    DestroyClipSetBindings(bindings, m_Allocator);
}

TEST_F(ClipSetBindingTest, TheSameConstantInEveryClipStaysConstantAndADifferentOneIsAnimated)
{
    // With no dense curves the three numbers are constants at curves 0 to 2, so the outcome
    // depends on comparing the two clips' values alone.
    const auto clipWithPosition = [&](const char* name, std::vector<float> position) -> AnimationClip& {
        ClipDescription description;
        description.constants = std::move(position);
        description.bindings = {TransformBinding(kPathQ, kPositionChannel)};
        return m_Clips.New(name, description);
    };
    const struct
    {
        std::vector<float> first, second;
        // Equal positions give no animated slot and three stored floats. A difference in z alone,
        // 3 against 4, makes the whole position animated, so none of its components stays in the
        // constant array.
        uint64_t animated, constants;
    } cases[] = {{{1, 2, 3}, {1, 2, 3}, 0, 3}, {{1, 2, 3}, {1, 2, 4}, 1, 0}};
    for (const auto& test : cases)
    {
        AnimationClip* clips[] = {&clipWithPosition("first", test.first), &clipWithPosition("second", test.second)};
        ClipSetBindings* bindings = CreateClipSetBindingsForClips(clips, 2, m_Allocator);
        ASSERT_NE(bindings, nullptr);
        EXPECT_EQ(bindings->m_TransformCount, 1u);
        EXPECT_EQ(bindings->m_AnimatedTransformCount, test.animated);
        EXPECT_EQ(bindings->m_ConstantValueCount, test.constants);
        DestroyClipSetBindings(bindings, m_Allocator);
    }
}

TEST_F(ClipSetBindingTest, NoClipsGiveEmptyArraysAndNoGravityWeight)
{
    // A null clip array is accepted when the count is 0, and the result is an empty set, not null.
    ClipSetBindings* bindings = CreateClipSetBindingsForClips(nullptr, 0, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(bindings->m_GenericCount + bindings->m_ObjectReferenceCount + bindings->m_TransformCount, 0u);
    ASSERT_NE(bindings->m_ClipSet->m_Values, nullptr);
    EXPECT_EQ(bindings->m_ClipSet->m_Values->m_Count, 0u);
    // 0 would be a valid float slot, so absence has to be -1.
    EXPECT_EQ(bindings->m_ClipSet->m_GravityWeightIndex, -1);
    DestroyClipSetBindings(bindings, m_Allocator);
    DestroyClipSetBindings(nullptr, m_Allocator);
}

TEST_F(ClipSetBindingTest, ClipsWhoseCurvesTheTablesCannotIndexAreRefusedWithAnError)
{
    // 40,000 curves would wrap the signed 16-bit tables; a binding past the clip's curves would
    // read beyond its constants.
    ClipDescription wide;
    // A signed 16-bit entry ends at 32767, so later curves of this clip could not be named even
    // though its one binding uses curves 0 to 2. The clip is refused for its total.
    wide.constants.assign(40000, 0.5f);
    wide.bindings = {TransformBinding(kPathQ, kPositionChannel)};
    ClipDescription short_;
    short_.constants = {1.0f};
    // A rotation takes four curves, while the single constant gives this clip one.
    short_.bindings = {TransformBinding(kPathR, kRotationChannel)};
    ClipDescription fine;
    fine.constants = {1, 2, 3};
    fine.bindings = {TransformBinding(kPathP, kPositionChannel)};
    // Has to exist before the set is created, since the messages are logged during that call.
    kestrum::test::LogRecorder log;
    AnimationClip* clips[] = {&m_Clips.New("Wide", wide), &m_Clips.New("Short", short_), &m_Clips.New("Fine", fine)};
    ClipSetBindings* bindings = CreateClipSetBindingsForClips(clips, 3, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(log.Count("'Wide' has 40000 curves"), 1);
    EXPECT_EQ(log.Count("'Short' binds 4 curves but holds 1"), 1);
    ASSERT_EQ(bindings->m_TransformCount, 1u) << "only the fitting clip adds its binding";
    EXPECT_EQ(bindings->m_TransformChannels[0].path, kPathP);
    // Refused clips keep their places in m_Clips and are marked by null tables, so the accepted
    // clip is still found at index 2.
    EXPECT_EQ(bindings->m_ClipSet->m_Clips[0].m_Tables.m_PositionIndices, nullptr);
    EXPECT_EQ(bindings->m_ClipSet->m_Clips[1].m_Tables.m_PositionIndices, nullptr);
    EXPECT_NE(bindings->m_ClipSet->m_Clips[2].m_Tables.m_PositionIndices, nullptr);
    DestroyClipSetBindings(bindings, m_Allocator);
}

// A controller constant laid out in place: two layers, the second masked to P (weight 1) and Q
// (weight 0), and two parameters, a bool and "Speed".
struct TwoLayerController
{
    TwoLayerController()
    {
        elements[0] = {kPathP, 1.0f};
        elements[1] = {kPathQ, 0.0f};
        mask.m_Count = 2;
        mask.m_Data = elements;
        // The first layer's mask pointer stays null from the value initialisation, which is the
        // case of a layer that masks nothing.
        layers[1].m_SkeletonMask = &mask;
        layerPointers[0] = &layers[0];
        layerPointers[1] = &layers[1];
        parameters[0] = {AnimationNameHash("Jump"), 0, halvorn::kBoolValueType, 0};
        parameters[1] = {AnimationNameHash("Speed"), 0, halvorn::kFloatValueType, 0};
        values.m_Count = 2;
        values.m_ValueArray = parameters;
        controller.m_LayerCount = 2;
        controller.m_LayerArray = layerPointers;
        controller.m_Values = &values;
    }
    // The members point at one another, so a copy would go on referring to the arrays of the
    // object it came from.
    TwoLayerController(const TwoLayerController&) = delete;
    TwoLayerController& operator=(const TwoLayerController&) = delete;

    halvorn::SkeletonMaskElement elements[2];
    halvorn::SkeletonMask mask{};
    halvorn::LayerConstant layers[2]{};
    OffsetPtr<halvorn::LayerConstant> layerPointers[2];
    halvorn::ValueConstant parameters[2];
    halvorn::ValueArrayConstant values{};
    halvorn::ControllerConstant controller{};
};

TEST_F(ClipSetBindingTest, AControllersSetLinksItsParametersAndMasksEachLayerByItsSkeletonMask)
{
    const TwoLayerController fixture;
    const PPtr<AnimationClip> clips[] = {PPtr<AnimationClip>(ClipA().GetInstanceID()),
                                         PPtr<AnimationClip>(ClipB().GetInstanceID())};
    // Without a controller there is no set at all, unlike a call without clips, which gives an
    // empty one.
    EXPECT_EQ(CreateClipSetBindingsForController(nullptr, clips, 2, m_Allocator), nullptr);
    ClipSetBindings* bindings = CreateClipSetBindingsForController(&fixture.controller, clips, 2, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    const halvorn::ClipSetConstant& clipSet = *bindings->m_ClipSet;
    ASSERT_EQ(clipSet.m_ControllerValueCount, 2u);
    // The links follow the controller's parameter order: entry 0 is Jump, which neither clip
    // animates, and entry 1 is Speed, which B animates.
    EXPECT_EQ(clipSet.m_ControllerValueIndices[0], -1) << "no curve drives the bool";
    ASSERT_GE(clipSet.m_ControllerValueIndices[1], 0);
    EXPECT_EQ(bindings->m_GenericBindings[clipSet.m_ControllerValueIndices[1]].attribute, AnimationNameHash("Speed"));

    // A layer without a skeleton mask still gets a value mask, with the checked values switched
    // on, so code that applies it need not treat null as a special case.
    ASSERT_NE(clipSet.m_LayerMasks[0], nullptr);
    ASSERT_NE(clipSet.m_LayerMasks[1], nullptr);
    const halvorn::ValueArrayMask& open = *clipSet.m_LayerMasks[0];
    const halvorn::ValueArrayMask& masked = *clipSet.m_LayerMasks[1];
    const struct
    {
        const char* what;
        bool unmasked, maskedLayer;
    } cases[] = {
        {"position P", open.m_PositionValues[0], masked.m_PositionValues[0]},
        {"position Q (weight 0)", open.m_PositionValues[1], masked.m_PositionValues[1]},
        {"rotation R", open.m_QuaternionValues[0], masked.m_QuaternionValues[0]},
        {"scale Q", open.m_ScaleValues[0], masked.m_ScaleValues[0]},
        {"a float", open.m_FloatValues[0], masked.m_FloatValues[0]},
        {"the sprite (by attribute id)", open.m_IntValues[0], masked.m_IntValues[0]},
    };
    // P has weight 1 and is on. Q has weight 0, which turns off its position and its scale. R is
    // not listed in the mask, and that counts as off. The float stays on, whereas the sprite is
    // looked up under its attribute id, which matches no mask element, and is off.
    const bool expectedMasked[] = {true, false, false, false, true, false};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(cases[i].unmasked);
        EXPECT_EQ(cases[i].maskedLayer, expectedMasked[i]);
    }
    DestroyClipSetBindings(bindings, m_Allocator);
}

TEST(ClipSetBindingOrderTest, RotationAndEulerShareOneKeyAndTheHashFoldsThem)
{
    const GenericBinding rotation = TransformBinding(kPathR, kRotationChannel);
    const GenericBinding euler = TransformBinding(kPathR, kEulerChannel, 14);
    const GenericBinding light = PropertyBinding(Light::kClassID, kPathR, "m_Range");
    const ClipSetBindingHash hash;
    // The rotation key 2 times 0x10001 is 0x20002; combined with path 30 (0x1E) it gives 0x2001C.
    // Euler angles must give the same number, because bindings that compare equal have to land in
    // the same hash bucket.
    EXPECT_EQ(hash(rotation), kPathR ^ 0x20002u);
    EXPECT_EQ(hash(euler), kPathR ^ 0x20002u);
    EXPECT_EQ(hash(light), uint32_t(kPathR ^ (light.attribute * 0x10001u)));
    const ClipSetBindingEqual equal;
    EXPECT_TRUE(equal(rotation, euler));
    // Path and channel match here, so the custom type alone makes the two bindings differ.
    GenericBinding otherType = TransformBinding(kPathP, kPositionChannel, 3);
    EXPECT_FALSE(equal(TransformBinding(kPathP, kPositionChannel), otherType));
    GenericBinding reference = light;
    reference.isPPtrCurve = 1;
    EXPECT_FALSE(equal(light, reference));
}

TEST(ClipSetBindingOrderTest, TheEightKeysDecideInTheirOrder)
{
    const auto animated = ClipSetConstancy::kAnimated;
    const auto constant = ClipSetConstancy::kConstant;
    GenericBinding script = PropertyBinding(kBehaviourClassID, kPathP, "m_Power");
    GenericBinding laterScript = script;
    // The id -5 tests the signed comparison: read as unsigned it would be a huge number and sort
    // last.
    laterScript.script = PPtr<Object>(-5);
    GenericBinding reference = PropertyBinding(Light::kClassID, kPathP, "m_Cookie");
    reference.isPPtrCurve = 1;
    const struct
    {
        const char* what;
        // The first binding must precede the second. Six of the nine rows put the first on R and
        // the second on P, so the path, a late key, would give the opposite answer if it were
        // looked at too soon.
        GenericBinding a;
        ClipSetConstancy constancyA;
        GenericBinding b;
        ClipSetConstancy constancyB;
    } precedes[] = {
        {"animated before constant", TransformBinding(kPathR, kScaleChannel), animated,
         TransformBinding(kPathP, kPositionChannel), constant},
        {"position before rotation", TransformBinding(kPathR, kPositionChannel), animated,
         TransformBinding(kPathP, kRotationChannel), animated},
        {"Euler counts as rotation, then the path", TransformBinding(kPathP, kEulerChannel, 14), animated,
         TransformBinding(kPathQ, kRotationChannel), animated},
        {"transforms before game objects", TransformBinding(kPathR, kScaleChannel), animated,
         PropertyBinding(1, kPathP, "m_IsActive"), animated},
        {"class ascending", PropertyBinding(1, kPathR, "m_IsActive"), animated,
         PropertyBinding(Light::kClassID, kPathP, "m_Range"), animated},
        {"floats before references", PropertyBinding(Light::kClassID, kPathR, "m_Range"), animated, reference,
         animated},
        {"custom type ascending", PropertyBinding(Light::kClassID, kPathR, "m_Range"), animated,
         PropertyBinding(Light::kClassID, kPathP, "m_Range", 25), animated},
        {"path ascending", PropertyBinding(Light::kClassID, kPathP, "m_Range"), animated,
         PropertyBinding(Light::kClassID, kPathQ, "m_Range"), animated},
        {"script ascending, signed", laterScript, animated, script, animated},
    };
    for (const auto& test : precedes)
    {
        SCOPED_TRACE(test.what);
        // Both directions are checked because a sort needs a strict order; a predicate that held
        // both ways would break it.
        EXPECT_TRUE(ClipSetBindingPrecedes(test.a, test.constancyA, test.b, test.constancyB));
        EXPECT_FALSE(ClipSetBindingPrecedes(test.b, test.constancyB, test.a, test.constancyA));
    }
    // Rotation against Euler on one path: neither precedes.
    EXPECT_FALSE(ClipSetBindingPrecedes(TransformBinding(kPathP, kEulerChannel, 14), animated,
                                        TransformBinding(kPathP, kRotationChannel), animated));
}
}
