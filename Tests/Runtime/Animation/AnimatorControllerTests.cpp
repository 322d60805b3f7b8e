// The controller asset: its stored form in every reader, the checks its constant must pass, the
// name table, and the links that carry a clip's changes to the animators that play the controller.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/Serialization/Transfer/StreamByteSwapper.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RecordingIDFunctor.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

using kestrum::test::Bytes;
using kestrum::test::Produced;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace animator_controller_tests
{
// Two states of one machine playing clips 0 and 1.
ControllerPlan TwoClipPlan()
{
    // The states use clip indices 0 and 1, so an asset built on this plan needs at least two
    // clips. The test of failing constants relies on that by supplying only one.
    return {{{"Speed", halvorn::kFloatValueType, 0.5f}},
            {StateMachinePlan{{StatePlan{"Idle", {SingleClipTree(0)}}, StatePlan{"Run", {SingleClipTree(1)}}}}},
            {LayerPlan{0}}};
}

class AnimatorControllerTest : public kestrum::test::SceneGraphTest
{
protected:
    ControllerAssetPlan PlanWithClips(std::vector<int32_t> clipIDs)
    {
        ControllerAssetPlan plan;
        // The plan points into the fixture, so it must not be used after the fixture is gone.
        plan.constant = &m_Constant;
        plan.controllerSize = 3000;
        plan.clipIDs = std::move(clipIDs);
        return plan;
    }

    // An animator stand-in: a recording component whose user list is linked with the controller's.
    kestrum::test::RecordingComponent& LinkedAnimator(RuntimeAnimatorController& controller, const char* name)
    {
        Kestrum::GameObject* host = kestrum::test::NewGameObject(name);
        m_Roots.push_back(host);
        auto* animator = kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*host);
        // The list belongs to the component but is owned by the fixture, so a test can still
        // inspect it after the controller is deleted.
        m_AnimatorLinks.push_back(std::make_unique<UserList>(animator, MemoryLabel::Animation));
        // This link is the path by which the controller's messages reach the component.
        controller.GetUserList().AddPeer(*m_AnimatorLinks.back());
        return *animator;
    }

    // Narrows the shared event log to the controller's message. The entries keep their order and
    // end with the name of the object that received them.
    std::vector<std::string> ControllerMessages() const
    {
        return kestrum::test::SceneGraphEventsStartingWith("OnDidModifyAnimatorController");
    }

    const ControllerPlan m_Constant = TwoClipPlan();
    // Held by pointer because the links refer to the lists themselves, which must not move when
    // the vector grows.
    std::vector<std::unique_ptr<UserList>> m_AnimatorLinks;
};

TEST_F(AnimatorControllerTest, EveryReaderReadsTheStoredAssetBackAndWritesTheSameBytes)
{
    // No clips are made for these IDs; the test compares the stored references only.
    ControllerAssetPlan plan = PlanWithClips({1001, 1002});
    plan.names = {{ControllerNameID("Idle"), "Idle"}, {ControllerNameID("Run"), "Run"}};
    // In key order, as the writer stores them.
    std::sort(plan.names.begin(), plan.names.end());
    // Each range gives state, layer, start and count into the index list below. "Base.Run" covers
    // entries 0 and 1, which hold 1 and 0 and so name behaviours 2002 and 2001; "Base.Idle" covers
    // entry 2 and names 2003.
    plan.ranges = {{ControllerNameID("Base.Run"), 0, 0, 2}, {ControllerNameID("Base.Idle"), 0, 2, 1}};
    plan.behaviourIndices = {1, 0, 2};
    plan.behaviourIDs = {2001, 2002, 2003};
    const Bytes bytes = WriteStoredAnimatorController(plan);

    // A fresh controller is enough to produce the type tree, which the byte swapper and the
    // converting readers both need.
    Produced<AnimatorController> described;
    const TypeTree tree = kestrum::test::TreeOf(*described);
    Bytes swapped = bytes;
    // Swaps in place, using the type tree to find where each number starts and how wide it is.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
    // If the swap had changed nothing, the two swapped cases would only repeat the plain ones.
    ASSERT_NE(swapped, bytes);
    const char* const kReaders[] = {"streamed", "swapped", "converting", "converting, swapped"};
    // Kinds 0 and 1 use the streamed readers and 2 and 3 the converting one; the odd kinds take
    // the swapped bytes. Each reads into a new object, so nothing carries over.
    for (int kind = 0; kind < 4; ++kind)
    {
        SCOPED_TRACE(kReaders[kind]);
        Produced<AnimatorController> read;
        if (kind == 0)
            kestrum::test::ReadStreamed<StreamedReader>(*read, bytes);
        else if (kind == 1)
            kestrum::test::ReadStreamed<SwappedStreamedReader>(*read, swapped, kSwapByteOrder);
        else
            kestrum::test::ReadConvertingSlot(*read, tree, kind == 2 ? bytes : swapped,
                                              kind == 2 ? 0u : uint32_t(kSwapByteOrder));
        // Has to stop the test on failure, because the next line dereferences the constant.
        ASSERT_NE(read->GetControllerConstant(), nullptr);
        EXPECT_EQ(read->GetControllerConstant()->m_StateMachineArray[0]->m_StateConstantCount, 2u);
        EXPECT_STREQ(read->GetName(), "Controller");
        EXPECT_EQ(read->GetControllerSize(), 3000u);
        EXPECT_EQ(read->StringFromID(ControllerNameID("Run")), "Run");
        ASSERT_EQ(read->GetAnimationClips().size(), 2u);
        EXPECT_EQ(read->GetAnimationClips()[1].GetInstanceID(), 1002);
        const StateMachineBehaviourVectorDescription& description = read->GetBehaviourDescription();
        ASSERT_EQ(description.m_StateMachineBehaviourRanges.size(), 2u);
        // "Base.Run" is still first: the ranges keep their stored order, unlike the names, which
        // are sorted by key above.
        EXPECT_EQ(description.m_StateMachineBehaviourRanges[0].m_Key.m_StateID, ControllerNameID("Base.Run"));
        EXPECT_EQ(description.m_StateMachineBehaviourRanges[1].m_Range.m_StartIndex, 2u);
        EXPECT_EQ(description.m_StateMachineBehaviourIndices.size(), 3u);
        ASSERT_EQ(read->GetBehaviours().size(), 3u);
        EXPECT_EQ(read->GetBehaviours()[2].GetInstanceID(), 2003);
        // Writing the object back covers the fields that are not compared one by one. The output
        // is in native order for all four readers, so it is compared with the unswapped bytes.
        const Bytes written = kestrum::test::WriteStreamed(*read);
        EXPECT_EQ(written, bytes) << "first difference at "
                                  << std::mismatch(written.begin(), written.end(), bytes.begin(), bytes.end()).first -
                                         written.begin()
                                  << " of " << bytes.size();
    }
}

TEST_F(AnimatorControllerTest, TheTypeTreeDescribesTheAssetsOwnFieldsUnderItsVersion)
{
    Produced<AnimatorController> controller;
    const TypeTree tree = kestrum::test::TreeOf(*controller);
    const TypeTreeIterator root(&tree, 0);
    EXPECT_STREQ(root.Type(), "AnimatorController");
    // The version belongs to the layout listed below.
    EXPECT_EQ(root.GetNode().version, 5u);
    // Every node outside the blob, as "depth name type flags".
    std::vector<std::string> fields;
    bool inBlob = false;
    // Starts at 1 because node 0 is the root, checked above.
    for (size_t i = 1; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Decided anew at each top-level node, so the skipping ends by itself at the field after
        // m_Controller.
        if (node.GetNode().depth == 1)
            inBlob = std::string(node.Name()) == "m_Controller";
        // Skips only what lies below m_Controller. The node itself has depth 1 and stays in the
        // list.
        if (inBlob && node.GetNode().depth > 1)
            continue;
        char line[160];
        snprintf(line, sizeof(line), "%u %s %s 0x%x", node.GetNode().depth, node.Name(), node.Type(),
                 node.GetNode().metaFlags);
        fields.push_back(line);
    }
    // Depth is part of each row, so a field that moves under another parent fails just as a
    // renamed one does.
    const std::vector<std::string> expected = {
        "1 m_Name string 0xc001",
        "2 Array Array 0x4001",
        "3 size int 0x1",
        "3 data char 0x1",
        "1 m_ControllerSize unsigned int 0x0",
        "1 m_Controller ControllerConstant 0x8000",
        "1 m_TOS map 0x8000",
        "2 Array Array 0x8000",
        "3 size int 0x0",
        "3 data pair 0x8000",
        "4 first unsigned int 0x0",
        "4 second string 0x8000",
        "5 Array Array 0x4001",
        "6 size int 0x1",
        "6 data char 0x1",
        "1 m_AnimationClips vector 0x0",
        "2 Array Array 0x0",
        "3 size int 0x0",
        "3 data PPtr<AnimationClip> 0x0",
        "4 m_FileID int 0x1",
        "4 m_PathID SInt64 0x1",
        "1 m_StateMachineBehaviourVectorDescription StateMachineBehaviourVectorDescription 0x0",
        "2 m_StateMachineBehaviourRanges map 0x0",
        "3 Array Array 0x0",
        "4 size int 0x0",
        "4 data pair 0x0",
        "5 first StateKey 0x0",
        "6 m_StateID unsigned int 0x0",
        "6 m_LayerIndex int 0x0",
        "5 second StateRange 0x0",
        "6 m_StartIndex unsigned int 0x0",
        "6 m_Count unsigned int 0x0",
        "2 m_StateMachineBehaviourIndices vector 0x0",
        "3 Array Array 0x0",
        "4 size int 0x0",
        "4 data unsigned int 0x0",
        "1 m_StateMachineBehaviours vector 0x4000",
        "2 Array Array 0x0",
        "3 size int 0x0",
        "3 data PPtr<CorvaneBehaviour> 0x0",
        "4 m_FileID int 0x1",
        "4 m_PathID SInt64 0x1",
    };
    // Checked first because the loop indexes both lists by the expected length. On failure the
    // whole actual list is printed.
    ASSERT_EQ(fields.size(), expected.size()) << ::testing::PrintToString(fields);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(fields[i], expected[i]);
}

TEST_F(AnimatorControllerTest, ANewAssetWritesAnEmptyConstantAndHasOneAfterwards)
{
    Produced<AnimatorController> controller;
    EXPECT_EQ(controller->GetControllerConstant(), nullptr);
    // The write is expected to give 64 zero bytes: 16 for the first four fields, 28 for the value
    // records and 20 for five counts. Those are the counts of names, clips, behaviour ranges,
    // behaviour indices and behaviours.
    const Bytes bytes = kestrum::test::WriteStreamed(*controller);
    // Name, size 0, no layers, no machines, the 28 bytes of the two value records, then five
    // empty counts.
    EXPECT_EQ(bytes, Bytes(4 + 4 + 4 + 4 + 28 + 5 * 4, 0));
    // The constant was null before the write, so it is writing that creates the empty one.
    ASSERT_NE(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->GetControllerConstant()->m_LayerCount, 0u);
}

TEST_F(AnimatorControllerTest, TheNameTableKeepsTheFirstStringOfAnIdentifierAndWritesInKeyOrder)
{
    ControllerAssetPlan plan;
    // Identifier 5 appears twice and the keys are out of order, so reading has to drop one entry
    // and writing has to sort the rest.
    plan.names = {{5, "first five"}, {3, "three"}, {5, "second five"}};
    LoadedAsset<AnimatorController> controller(WriteStoredAnimatorController(plan));
    ASSERT_EQ(controller->GetNameTable().size(), 2u);
    EXPECT_EQ(controller->StringFromID(5), "first five");
    EXPECT_EQ(controller->StringFromID(3), "three");
    EXPECT_EQ(controller->StringFromID(4), "");
    // The expected bytes come from a plan with the duplicate gone and key 3 in front of key 5.
    // Comparing the whole asset also shows that the count was written as 2.
    plan.names = {{3, "three"}, {5, "first five"}};
    EXPECT_EQ(kestrum::test::WriteStreamed(*controller), WriteStoredAnimatorController(plan));
}

TEST_F(AnimatorControllerTest, AConstantThatFailsItsChecksIsDroppedWithAnErrorNamingTheAsset)
{
    Produced<AnimationClip> clip;
    // Listing the same clip twice fills indices 0 and 1, so this plan is valid as it stands.
    ControllerAssetPlan plan = PlanWithClips({clip->GetInstanceID(), clip->GetInstanceID()});
    plan.name = "Broken";
    // Written before the second clip is removed, so the shortened stream comes from an asset whose
    // indices do fit and fails for its length alone.
    const Bytes whole = WriteStoredAnimatorController(plan);
    // A state that plays clip 1 of a single clip, and a stream that ends inside the constant.
    plan.clipIDs.pop_back();
    // The name is the first field stored, so the cut stream still yields "Broken" for the error
    // message.
    const struct
    {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"clip index past the clip list", WriteStoredAnimatorController(plan), "its indices do not fit its arrays"},
        {"stream cut short", Bytes(whole.begin(), whole.begin() + 120), "its stored data ends early"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        // Must exist before the asset is loaded, since the errors are logged during the load.
        kestrum::test::LogEntryRecorder log;
        LoadedAsset<AnimatorController> controller(row.bytes);
        EXPECT_EQ(controller->GetControllerConstant(), nullptr);
        EXPECT_EQ(controller->GetAnimationSetBindings(), nullptr);
        EXPECT_EQ(clip->GetUserList().GetSize(), 0) << "nothing is linked without a constant";
        bool named = false;
        // One entry has to hold both the asset's name and the reason; two entries with one each
        // would not do.
        for (const auto& entry : log.Entries())
            named |= entry.message.find("Animator Controller Broken") != std::string::npos &&
                     entry.message.find(row.reason) != std::string::npos;
        EXPECT_TRUE(named);
    }
}

TEST_F(AnimatorControllerTest, AChangedOrDeletedClipTellsEveryAnimatorOnce)
{
    Produced<AnimationClip> idle;
    // Produced by hand and not held by a wrapper, because the test deletes this clip itself
    // further down.
    AnimationClip* run = static_cast<AnimationClip*>(
        ClassRegistry::Produce(AnimationClip::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // The clip list is idle, run, idle. The repeated clip shows whether links and messages are
    // counted per entry or per clip.
    LoadedAsset<AnimatorController> controller(WriteStoredAnimatorController(
        PlanWithClips({idle->GetInstanceID(), run->GetInstanceID(), idle->GetInstanceID()})));
    // The clip set is bound once, for every animator, over the clip list as it stands.
    ClipSetBindings* bindings = controller->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    ASSERT_EQ(bindings->m_ClipSet->m_ClipCount, 3u);
    EXPECT_EQ(bindings->m_ClipSet->m_Clips[1].m_Clip, run);
    EXPECT_EQ(bindings->m_ClipSet->m_LayerCount, 1u);
    // A second awake must neither rebuild the bindings nor link the clips again. The same pointer
    // and the link counts below show both.
    controller->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    EXPECT_EQ(controller->GetAnimationSetBindings(), bindings);
    // A clip listed twice is linked twice.
    EXPECT_EQ(idle->GetUserList().GetSize(), 2);
    EXPECT_EQ(run->GetUserList().GetSize(), 1);
    // Two links for idle and one for run: the list has one link per entry, not per clip.
    EXPECT_EQ(controller->GetDependencyList().GetSize(), 3);
    LinkedAnimator(*controller, "First");
    LinkedAnimator(*controller, "Second");

    kestrum::test::SceneGraphEvents().clear();
    // Awaking the clip again stands for a change to it. The message passes from the clip to the
    // controller and from there to the linked animators.
    run->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    // The animator linked last is told first, and each is told once.
    EXPECT_THAT(ControllerMessages(),
                ElementsAre("OnDidModifyAnimatorController Second", "OnDidModifyAnimatorController First"));

    kestrum::test::SceneGraphEvents().clear();
    // Deleting the clip sends the same message as changing it. The pointer is not used after this.
    DeleteObjectImmediately(run);
    EXPECT_THAT(ControllerMessages(),
                ElementsAre("OnDidModifyAnimatorController Second", "OnDidModifyAnimatorController First"));
    // Only the link to the deleted clip is gone; the two for idle remain.
    EXPECT_EQ(controller->GetDependencyList().GetSize(), 2);
}

TEST_F(AnimatorControllerTest, DestroyingTheControllerTellsItsAnimatorsBeforeEveryLinkGoes)
{
    Produced<AnimationClip> idle;
    // The same clip listed twice gives two links, the count the handlers below expect to see.
    LoadedAsset<AnimatorController> controller(
        WriteStoredAnimatorController(PlanWithClips({idle->GetInstanceID(), idle->GetInstanceID()})));
    std::vector<int> linksSeen;
    for (const char* name : {"First", "Second"})
        LinkedAnimator(*controller, name).onMessage = [&](kestrum::test::RecordingComponent&, const char*) {
            // Samples the clip's user count at the moment the message arrives, which the log of
            // messages alone could not show.
            linksSeen.push_back(idle->GetUserList().GetSize());
        };

    kestrum::test::SceneGraphEvents().clear();
    // Deleted explicitly so that the checks below can look at what is left while the clip and the
    // lists still exist.
    controller.Delete();
    EXPECT_THAT(ControllerMessages(),
                ElementsAre("OnDidModifyAnimatorController Second", "OnDidModifyAnimatorController First"));
    EXPECT_THAT(linksSeen, ElementsAre(2, 2)) << "the users hear of it while the clip links still stand";
    EXPECT_EQ(idle->GetUserList().GetSize(), 0);
    // The links are cut from both sides: the clip lists no users, and the animators' lists have
    // lost the controller.
    for (const auto& link : m_AnimatorLinks)
        EXPECT_EQ(link->GetSize(), 0);
}

TEST_F(AnimatorControllerTest, RemappingVisitsTheClipsAndTheBehavioursOnly)
{
    ControllerAssetPlan plan = PlanWithClips({11, 12});
    plan.behaviourIDs = {21};
    // The name's key is a plain number as well. It must not show up among the visited IDs.
    plan.names = {{31, "Name"}};
    Produced<AnimatorController> controller;
    kestrum::test::ReadStreamed<StreamedReader>(*controller, WriteStoredAnimatorController(plan));
    kestrum::test::RecordingIDFunctor functor;
    // With write-back on, the IDs returned by the functor replace the stored ones, here ten times
    // the old value: 12 becomes 120 and 21 becomes 210.
    PPtrRemapper remap(&functor, ReferenceWriteBack::kWriteBack);
    controller->Transfer(remap);
    // The clips are visited in list order, then the behaviours.
    EXPECT_EQ(functor.visited, (std::vector<int32_t>{11, 12, 21}));
    EXPECT_EQ(controller->GetAnimationClips()[1].GetInstanceID(), 120);
    EXPECT_EQ(controller->GetBehaviours()[0].GetInstanceID(), 210);
    EXPECT_NE(controller->GetControllerConstant(), nullptr);
}

TEST(AnimatorControllerClassTest, TheBaseIsAbstractAndBothControllersDeriveFromIt)
{
    // This test uses no fixture, so it has to make sure itself that the classes are registered.
    kestrum::test::EnsureObjectModelStarted();
    EXPECT_STREQ(ClassRegistry::ClassIDToName(93), "RuntimeAnimatorController");
    EXPECT_STREQ(ClassRegistry::ClassIDToName(91), "AnimatorController");
    EXPECT_STREQ(ClassRegistry::ClassIDToName(221), "AnimatorOverrideController");
    // An abstract class can be looked up by its ID, but producing it gives null.
    EXPECT_EQ(ClassRegistry::Produce(93, 0, MemoryLabel::BaseObject, kCreateObjectDefault), nullptr);
    // The derived class comes first and the base second. The last of the three checks takes the
    // base, 93, and tests it against its own ancestor.
    EXPECT_TRUE(ClassRegistry::IsDerivedFrom(91, 93));
    EXPECT_TRUE(ClassRegistry::IsDerivedFrom(221, 93));
    EXPECT_TRUE(ClassRegistry::IsDerivedFrom(93, 130));
    Produced<AnimatorController> controller;
    EXPECT_EQ(controller->GetDynamicClassID(), 91);
    // A plain controller has no override clips and answers with null, so callers of the shared
    // interface have to expect that.
    EXPECT_EQ(controller->GetOverrideClips(), nullptr);
}
}
