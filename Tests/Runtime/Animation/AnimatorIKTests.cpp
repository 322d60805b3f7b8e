// The IK callbacks of an animator with a human avatar: once per layer whose IK pass is on, with the
// layer's index, and only for human avatars.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace animator_ik_tests
{
using bound_clip_fixture::BoundClips;
using bound_clip_fixture::ClipDescription;
using bound_clip_fixture::TransformBinding;

// Three layers, each with its own machine of one state playing the clip; the IK pass on the
// layers given.
ControllerPlan ThreeLayerPlan(const std::vector<uint32_t>& ikLayers)
{
    // The machine is copied into the plan three times and LayerPlan{i} names machine i, so no two
    // layers share a machine.
    const StateMachinePlan machine{{StatePlan{"Pose", {SingleClipTree(0)}}}};
    ControllerPlan plan{{}, {machine, machine, machine}, {LayerPlan{0}, LayerPlan{1}, LayerPlan{2}}};
    // The numbers index the plan's layers directly and must be below 3.
    for (uint32_t layer : ikLayers)
        plan.layers[layer].ikPass = true;
    return plan;
}

// The helper builds a complete animator, steps it once and returns what a recorder on the same
// object heard. The recorder writes to an event list shared by the scene graph tests, so the
// helper clears that list just before the step.
class AnimatorIKTest : public kestrum::test::SceneGraphTest
{
protected:
    // The messages the host heard while the animator stepped once.
    std::vector<std::string> IKMessagesOfOneUpdate(const std::vector<uint32_t>& ikLayers, bool human)
    {
        Kestrum::GameObject* host = kestrum::test::NewGameObject("Host");
        // Listed with the fixture's roots while it lives and taken off again after it is
        // destroyed, so that no pointer to a dead object stays behind.
        m_Roots.push_back(host);
        kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*host);
        Kestrum::GameObject* body = kestrum::test::NewGameObject("Body");
        kestrum::test::TransformOf(*body).SetParent(host->GetTransform());

        ClipDescription description;
        // Three curves, one for each component of the position bound below. The binding finds the
        // child by the hash of its path, so the string has to match the name given to the child
        // above.
        description.denseCurves = 3;
        const char* path = "Body";
        description.bindings = {
            TransformBinding(Crc32Finish(Crc32Update(Crc32Init(), path, std::strlen(path))), kPositionChannel)};
        AnimationClip& clip = m_Clips.New("Pose", description);
        const ControllerPlan plan = ThreeLayerPlan(ikLayers);
        ControllerAssetPlan asset;
        asset.constant = &plan;
        asset.controllerSize = 4000;
        asset.clipIDs = {clip.GetInstanceID()};
        LoadedAsset<AnimatorController> controller(WriteStoredAnimatorController(asset));

        auto* avatar =
            static_cast<Avatar*>(ClassRegistry::Produce(90, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // The avatar is assigned in both cases; only its constant differs. The non-human case thus
        // tests an avatar without human data, not an animator without an avatar.
        avatar->SetAvatarConstant(human ? &m_Humanoid.Avatar() : nullptr);
        auto* animator = kestrum::test::AddNewComponent<Animator>(*host);
        animator->SetAvatar(PPtr<Avatar>(avatar->GetInstanceID()));
        animator->SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(controller.GetInstanceID()));
        animator->Rebind();
        EXPECT_TRUE(animator->IsInitialized());
        // Anything sent during setup or by Rebind is dropped here, so the result holds the
        // messages of the update alone.
        kestrum::test::SceneGraphEvents().clear();
        animator->Update(0.1f);
        std::vector<std::string> messages = kestrum::test::SceneGraphEventsStartingWith("OnAnimatorIK");
        // Read after the update has returned, when the flag of the last IK layer has to be gone as
        // well.
        EXPECT_EQ(animator->GetPassFlags(), 0u) << "the IK flag is set only while its step runs";
        kestrum::test::DestroyHierarchy(host);
        m_Roots.clear();
        DeleteObjectImmediately(avatar);
        return messages;
    }

    HumanoidFixture m_Humanoid;
    BoundClips m_Clips;
};

// The whole list is compared, so a second call for a layer, a missing one or a changed order
// fails. Layers 0 and 2 must give exactly two messages, 0 before 2, with the layer's own index and
// not a running count.
TEST_F(AnimatorIKTest, EachLayerWithTheIKPassCallsBackOnceWithItsIndex)
{
    const struct
    {
        const char* name;
        std::vector<uint32_t> ikLayers;
        bool human;
        std::vector<std::string> expected;
    } cases[] = {
        {"only the middle layer of three", {1}, true, {"OnAnimatorIK 1 Host"}},
        {"first and last", {0, 2}, true, {"OnAnimatorIK 0 Host", "OnAnimatorIK 2 Host"}},
        {"no layer", {}, true, {}},
        {"not a human avatar", {1}, false, {}},
    };
    for (const auto& c : cases)
    {
        // Names the case in failures raised inside the helper too.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IKMessagesOfOneUpdate(c.ikLayers, c.human), c.expected);
    }
}
}
