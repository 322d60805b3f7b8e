// Writing evaluated values into the scene: one awake per run of changed values of a component,
// rect transform flags, the two transform write modes, skeleton poses and the root's channels.

#include "Runtime/Animation/Bindings/AnimatedValueWriteBack.h"
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Bindings/HierarchyBindingSteps.h"
#include "Runtime/Animation/Bindings/HierarchyBindings.h"
#include "Runtime/Animation/Core/Skeleton.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/Animation/ValueArrayFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace animated_value_write_back_tests
{
using kestrum::test::SceneGraphEventsStartingWith;
using kestrum::test::TransformOf;

// Bound values over caller-owned arrays, as the hierarchy bindings hold them.
struct HandMadeBindings
{
    // Refreshes the counts and pointers from the vectors at each call, so a test may refill them
    // in between and call again. The record itself persists: a flag set through one call, such as
    // m_CompareBeforeWrite, is still set in the next. After a vector has changed, a reference from
    // an earlier call is out of date until Get runs again.
    HierarchyBindings& Get()
    {
        record.m_FloatCount = floats.size();
        record.m_FloatBindings = floats.data();
        record.m_TransformCount = transforms.size();
        record.m_TransformBindings = transforms.data();
        return record;
    }

    std::vector<BoundCurve> floats;
    std::vector<BoundCurve> transforms;
    HierarchyBindings record{};
};

// Binds a float that the caller owns, which must outlive the binding. Kind 5 is the one the
// resolver gives a light's own float field in a test below, so these entries take the same path as
// resolved ones.
BoundCurve FloatField(Object& target, float& field)
{
    BoundCurve bound;
    bound.targetObject = &target;
    bound.targetPtr = &field;
    bound.kind = 5;
    return bound;
}

// For transforms the channel itself serves as the kind, and no value pointer is set. The transform
// may be null, which makes an entry without a target.
BoundCurve TransformChannelOf(Transform* transform, uint32_t channel)
{
    BoundCurve bound;
    bound.targetObject = transform;
    bound.kind = int32_t(channel);
    return bound;
}

class AnimatedValueWriteBackTest : public kestrum::test::SceneGraphTest
{
protected:
    Kestrum::GameObject& NewObject(const char* name)
    {
        m_Roots.push_back(kestrum::test::NewGameObject(name));
        return *m_Roots.back();
    }
};

// Owner and change together decide the runs. In "ABA" with 1, 2, 3 the change of B ends A's run
// and the last A opens a third one, giving three awakes. With 1, 0, 3 the value of B equals what
// its field holds, so it opens no run and both changes of A share one awake.
TEST_F(AnimatedValueWriteBackTest, EachRunOfChangedValuesOfOneComponentWakesItOnce)
{
    auto* a = kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(NewObject("A"));
    auto* b = kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(NewObject("B"));
    // Entry i writes fields[i]; owners[i] is 'A', 'B' or '-' (unbound).
    const struct
    {
        const char* what;
        std::string owners;
        std::vector<float> before, after;
        std::vector<std::string> awakes;
    } cases[] = {
        {"three changing values of A", "AAA", {0, 0, 0}, {1, 2, 3}, {"awake A 16"}},
        {"only the middle one changes", "AAA", {0, 0, 0}, {0, 2, 0}, {"awake A 16"}},
        {"A, B, A all changing: three runs", "ABA", {0, 0, 0}, {1, 2, 3}, {"awake A 16", "awake B 16", "awake A 16"}},
        {"an unchanged B does not break A's run", "ABA", {0, 0, 0}, {1, 0, 3}, {"awake A 16"}},
        {"nothing changes", "AB", {5, 6}, {5, 6}, {}},
        {"unbound entries are skipped", "-A-", {0, 0, 0}, {1, 0, 1}, {}},
    };
    // Three floats, enough for the longest case; the case with two owners uses the first two.
    ValueArrayFixture description({1, 1, 1});
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        // A fresh copy for each case. The bindings point into this vector, so it must not grow or
        // be replaced once they are made.
        std::vector<float> fields = test.before;
        HandMadeBindings bindings;
        // An unbound owner still takes up an entry, which keeps binding i paired with value i.
        for (size_t i = 0; i < test.owners.size(); ++i)
            bindings.floats.push_back(test.owners[i] == '-' ? BoundCurve{}
                                                            : FloatField(test.owners[i] == 'A' ? *a : *b, fields[i]));
        halvorn::ValueArray& values = description.NewValues();
        for (size_t i = 0; i < test.after.size(); ++i)
            values.m_FloatValues[i] = test.after[i];
        // Removes the events of the set-up and of the case before.
        kestrum::test::SceneGraphEvents().clear();
        WriteFloatBindings(bindings.Get(), values);
        EXPECT_EQ(SceneGraphEventsStartingWith("awake"), test.awakes);
        // An unbound field has to keep its old number even where the values hold another: in "-A-"
        // the outer fields stay 0 although 1 is offered.
        for (size_t i = 0; i < test.owners.size(); ++i)
            EXPECT_EQ(fields[i], test.owners[i] == '-' ? test.before[i] : test.after[i]);
    }
}

TEST_F(AnimatedValueWriteBackTest, ATargetDestroyedByAnAwakeIsNeverWoken)
{
    auto* a = kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(NewObject("A"));
    // Made without NewObject, because the test destroys B itself and m_Roots would be left with a
    // pointer to a dead object.
    Kestrum::GameObject* objectB = kestrum::test::NewGameObject("B");
    auto* b = kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*objectB);
    // The fields belong to the test and not to the components, so they remain valid memory after B
    // is gone.
    float fields[2] = {0, 0};
    HandMadeBindings bindings;
    bindings.floats = {FloatField(*a, fields[0]), FloatField(*b, fields[1])};
    // Has to come before the write: the watch is what clears B's binding when B is destroyed in
    // the middle of the loop. It is paired with the unwatch at the end.
    WatchBoundTargets(bindings.Get());
    // Waking A (when B's run starts) destroys B, whose run would end with its own awake.
    a->onAwake = [&](kestrum::test::RecordingComponent&, int32_t) { kestrum::test::DestroyHierarchy(objectB); };
    ValueArrayFixture description({1, 1});
    halvorn::ValueArray& values = description.NewValues();
    values.m_FloatValues[0] = 1;
    values.m_FloatValues[1] = 2;
    kestrum::test::SceneGraphEvents().clear();
    WriteFloatBindings(bindings.Get(), values);
    // The callback refers to locals of this test and would destroy B a second time if A were woken
    // again.
    a->onAwake = nullptr;
    EXPECT_EQ(SceneGraphEventsStartingWith("awake"), (std::vector<std::string>{"awake A 16"}));
    EXPECT_EQ(bindings.floats[1].kind, 0) << "unbound by the watch";
    UnwatchBoundTargets(bindings.Get());
}

// A custom reference binding that keeps what it was given.
class KeptReferenceBinding : public IAnimationBinding
{
public:
    // The interface has to be filled in completely, but only SetPPtrValue records anything; the
    // other overrides return neutral answers.
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetPPtrValue(const BoundCurve&, int32_t value) const override { written.push_back(value); }
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const char*, bool, GenericBinding&) const override { return false; }
    int32_t BindValue(Object&, const GenericBinding&, BoundCurve&) const override { return -1; }
    AnimationBindingList GetAllAnimatableProperties(Object&) const override { return {}; }
    AnimationBindingList GetAnimatableProperty(Object&) const override { return {}; }

    // Mutable because the interface declares the setter const.
    mutable std::vector<int32_t> written;
};

TEST_F(AnimatedValueWriteBackTest, ReferencesReachTheirCustomBindingsWhichNeverWakeTheTarget)
{
    auto* a = kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(NewObject("A"));
    KeptReferenceBinding custom;
    BoundCurve bound;
    bound.targetObject = a;
    bound.kind = 23;
    bound.customBinding = &custom;
    // The same binding twice with an unbound entry between them. The gap still uses up index 1, so
    // 42 is dropped and the third entry receives 43.
    std::vector<BoundCurve> references = {bound, BoundCurve{}, bound};
    HierarchyBindings bindings{};
    bindings.m_ObjectReferenceCount = references.size();
    bindings.m_ObjectReferenceBindings = references.data();
    ValueArrayFixture description({3, 3, 3});
    halvorn::ValueArray& values = description.NewValues();
    values.m_IntValues[0] = 41;
    values.m_IntValues[1] = 42;
    values.m_IntValues[2] = 43;
    kestrum::test::SceneGraphEvents().clear();
    WriteObjectReferenceBindings(bindings, values);
    EXPECT_EQ(custom.written, (std::vector<int32_t>{41, 43})) << "the unbound entry is skipped";
    EXPECT_TRUE(SceneGraphEventsStartingWith("awake").empty()) << "custom writes report no change";
}

TEST_F(AnimatedValueWriteBackTest, ALightsChangedFieldReachesItThroughItsAwake)
{
    Kestrum::GameObject& lamp = NewObject("Lamp");
    auto* light = kestrum::test::AddNewComponent<Light>(lamp);
    // A field of the light itself, bound through its property table.
    GenericBinding bounce;
    bounce.classID = Light::kClassID;
    bounce.attribute = AnimationNameHash("m_BounceIntensity");
    HandMadeBindings bindings;
    // Gives the resolver an empty entry to fill in.
    bindings.floats.resize(1);
    ASSERT_EQ(ResolveBinding(bounce, TransformOf(lamp), bindings.floats[0]), kBindFloat);
    // The same kind that FloatField sets by hand.
    ASSERT_EQ(bindings.floats[0].kind, 5);
    // A spot angle stored without the light's refresh: only its awake derives the new values.
    light->GetLightData().m_SpotAngle = 90.0f;
    // The cotangent still belongs to the old angle. For 90 degrees it is that of the half angle,
    // cot 45 = 1, so finding 1 after the write can only come from the light having refreshed
    // itself.
    ASSERT_GT(light->GetLightData().GetSpotCotangent(), 1.5f);
    ValueArrayFixture description({1});
    halvorn::ValueArray& values = description.NewValues();
    // Must differ from the light's present bounce intensity, since an unchanged value wakes
    // nothing and the cotangent would stay as it was.
    values.m_FloatValues[0] = 0.5f;
    WriteFloatBindings(bindings.Get(), values);
    EXPECT_EQ(light->GetBounceIntensity(), 0.5f);
    EXPECT_NEAR(light->GetLightData().GetSpotCotangent(), 1.0f, 1e-5f) << "the light was woken";
}

TEST_F(AnimatedValueWriteBackTest, AChangedRectTransformValueMarksItsPositionPending)
{
    Kestrum::GameObject& panel = NewObject("Panel");
    auto* rect = static_cast<UI::RectTransform*>(AddComponent(panel, UI::RectTransform::kClassID, nullptr, nullptr));
    ASSERT_NE(rect, nullptr);
    // Sends whatever creating the component left pending, so that the mask starts from zero and
    // later bits come from the writes.
    rect->DispatchPendingChanges();
    ASSERT_EQ(rect->GetPendingChangeMask(), 0);
    float field = 0.0f;
    HandMadeBindings bindings;
    // A float of the test stands in for the property, so the pending bit follows from the target
    // being a rect transform and not from which field was written.
    bindings.floats.push_back(FloatField(*rect, field));
    ValueArrayFixture description({1});
    halvorn::ValueArray& values = description.NewValues();
    // The new values are zero, as is the field, so this first write finds nothing to change.
    WriteFloatBindings(bindings.Get(), values);
    EXPECT_EQ(rect->GetPendingChangeMask(), 0) << "unchanged";
    values.m_FloatValues[0] = 3.0f;
    WriteFloatBindings(bindings.Get(), values);
    EXPECT_EQ(rect->GetPendingChangeMask(), kPositionChanged);
}

// Comparing skips a channel that already holds the value; the other mode writes and flags all
// three channels every time, even when the same values come again.
TEST_F(AnimatedValueWriteBackTest, TheTwoTransformWriteModes)
{
    Transform& target = TransformOf(NewObject("Target"));
    // A unit quaternion, as 0.6 squared and 0.8 squared add up to 1.
    target.SetLocalRotation(Quaternionf(0.0f, 0.6f, 0.0f, 0.8f));
    HandMadeBindings bindings;
    bindings.transforms = {TransformChannelOf(&target, kPositionChannel), TransformChannelOf(&target, kRotationChannel),
                           TransformChannelOf(&target, kScaleChannel)};
    ValueArrayFixture description({6, 7, 8});
    halvorn::ValueArray& values = description.NewValues();
    values.m_PositionValues[0] = {1, 2, 3, 0};
    // -q where the transform holds q, and twice its length: normalised before it is written.
    values.m_QuaternionValues[0] = {0.0f, -1.2f, 0.0f, -1.6f};
    values.m_ScaleValues[0] = {2, 2, 2, 1};
    const struct
    {
        bool compare;
        uint8_t first, second;
    } cases[] = {{true, kPositionChanged | kScaleChanged, 0},
                 {false, kPositionRotationAndScaleChanged, kPositionRotationAndScaleChanged}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.compare);
        // Position and scale go back to their start for each case, while the rotation is left: the
        // comparing case runs first and does not write it, so the second case also begins from q.
        target.SetLocalPosition(Vector3f(0, 0, 0));
        target.SetLocalScale(Vector3f(1, 1, 1));
        // The setters above mark changes of their own, which would otherwise show in the mask
        // checked after the write.
        target.DispatchPendingChanges();
        bindings.Get().m_CompareBeforeWrite = test.compare;
        WriteTransformBindings(bindings.Get(), values, nullptr);
        EXPECT_EQ(target.GetPendingChangeMask(), test.first);
        EXPECT_EQ(target.GetLocalPosition(), Vector3f(1, 2, 3));
        EXPECT_EQ(target.GetLocalScale(), Vector3f(2, 2, 2));
        EXPECT_NE(target.GetScaleClass(), kNoScaleTransform) << "re-classified";
        // The write only marks the transform; sending the changes is left to the caller. Without
        // this step the bits of the first write would still be there at the second check.
        DispatchTransformChanges(target);
        EXPECT_EQ(target.GetPendingChangeMask(), 0);
        WriteTransformBindings(bindings.Get(), values, nullptr);
        EXPECT_EQ(target.GetPendingChangeMask(), test.second) << "the same values again";
    }
    // Without comparing, -q is written as it comes, normalised.
    EXPECT_NEAR(target.GetLocalRotation().y, -0.6f, 1e-6f);
    EXPECT_NEAR(target.GetLocalRotation().w, -0.8f, 1e-6f);
    // The skipped transform and null targets are left alone, but still count for the indices.
    Transform& other = TransformOf(NewObject("Other"));
    // Index 0 has no target and index 1 is the transform passed as the one to skip, so Other reads
    // the third position, (5, 5, 5), and not the first.
    bindings.transforms = {TransformChannelOf(nullptr, kPositionChannel), TransformChannelOf(&target, kPositionChannel),
                           TransformChannelOf(&other, kPositionChannel)};
    ValueArrayFixture three({6, 6, 6});
    halvorn::ValueArray& positions = three.NewValues();
    positions.m_PositionValues[1] = {4, 4, 4, 0};
    positions.m_PositionValues[2] = {5, 5, 5, 0};
    WriteTransformBindings(bindings.Get(), positions, &target);
    EXPECT_EQ(target.GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(other.GetLocalPosition(), Vector3f(5, 5, 5));
}

TEST_F(AnimatedValueWriteBackTest, ASkeletonPoseFromNodeOneLeavesTheRootAlone)
{
    Transform& root = TransformOf(NewObject("Root"));
    Transform& hips = TransformOf(NewObject("Hips"));
    // The last node has no transform, and both writes below have to pass over it.
    Transform* nodes[] = {&root, &hips, nullptr};
    SkeletonTransformBindings bindings{};
    bindings.m_NodeCount = 3;
    bindings.m_NodeTransforms = nodes;
    halvorn::xform poses[3];
    // The rotation has length 2, to show the normalising, and the scale of 3 must not turn up
    // anywhere.
    for (halvorn::xform& x : poses)
        x = {{7, 7, 7, 0}, {0, 0, 0, 2}, {3, 3, 3, 1}};
    halvorn::SkeletonPose pose{};
    pose.m_Count = 3;
    pose.m_X = poses;
    root.DispatchPendingChanges();
    hips.DispatchPendingChanges();
    // The last argument is the first node to write. Starting at 1 leaves out node 0, the root; the
    // call with 0 further down includes it.
    WriteSkeletonPose(bindings, pose, 1);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(root.GetPendingChangeMask(), 0);
    EXPECT_EQ(hips.GetLocalPosition(), Vector3f(7, 7, 7));
    EXPECT_EQ(hips.GetLocalRotation().w, 1.0f) << "normalised";
    EXPECT_EQ(hips.GetLocalScale(), Vector3f(1, 1, 1)) << "scale is never written";
    EXPECT_EQ(hips.GetPendingChangeMask(), kPositionChanged | kRotationChanged);
    WriteSkeletonPose(bindings, pose, 0);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(7, 7, 7));
}

TEST_F(AnimatedValueWriteBackTest, WhileRootMotionMovesTheRootOnlyItsScaleIsWritten)
{
    Transform& root = TransformOf(NewObject("Root"));
    ValueArrayFixture description({6, 7, 8});
    halvorn::ValueArray& values = description.NewValues();
    values.m_PositionValues[0] = {1, 1, 1, 0};
    values.m_QuaternionValues[0] = {0, 1, 0, 0};
    values.m_ScaleValues[0] = {2, 2, 2, 1};
    HierarchyBindings bindings{};
    const struct
    {
        // An index of -1 means that the clips have no such channel.
        int32_t position, rotation, scale;
        bool rootMotion, writable;
    } writableCases[] = {{0, 0, 0, false, true},   {0, -1, -1, true, false}, {-1, -1, -1, false, false},
                         {-1, -1, 0, false, true}, {0, 0, 0, true, true},    {-1, 0, -1, false, true}};
    // Position and rotation count only while root motion is off, scale counts either way. So a
    // lone position channel is not writable under root motion, whereas all three channels are,
    // thanks to the scale.
    for (const auto& test : writableCases)
    {
        bindings.m_RootPositionIndex = test.position;
        bindings.m_RootRotationIndex = test.rotation;
        bindings.m_RootScaleIndex = test.scale;
        EXPECT_EQ(RootHasWritableChannels(bindings, test.rootMotion), test.writable)
            << test.position << test.rotation << test.scale << test.rootMotion;
    }
    // Each channel now points to the first value of its own type.
    bindings.m_RootPositionIndex = bindings.m_RootRotationIndex = bindings.m_RootScaleIndex = 0;
    WriteRootTransform(bindings, values, root, true);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(0, 0, 0));
    // The value on offer is a half turn about y with w = 0, so w = 1 proves that the rotation was
    // held back.
    EXPECT_EQ(root.GetLocalRotation().w, 1.0f);
    EXPECT_EQ(root.GetLocalScale(), Vector3f(2, 2, 2));
    // Unlike the transform bindings above, this write also sends its changes, leaving nothing
    // pending.
    EXPECT_EQ(root.GetPendingChangeMask(), 0) << "the changes were sent";
    // With root motion off, the same call writes position and rotation as well.
    WriteRootTransform(bindings, values, root, false);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(1, 1, 1));
    EXPECT_EQ(root.GetLocalRotation().y, 1.0f);
}
}
