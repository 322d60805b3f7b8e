// The override controller: the clip list it reports over its base, the override table kept while
// the base is missing, the changes it hears from its base and its clips, and its stored form.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/Serialization/Transfer/StreamByteSwapper.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RecordingIDFunctor.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gmock/gmock.h>

#include <memory>

using kestrum::test::Bytes;
using kestrum::test::Produced;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace override_controller_tests
{
// The base controller plays A, B, A; X and Y serve as replacements. Tests write an override
// controller's bytes, load it against the base's instance ID, then look at the clip lists, or link
// recorders as users and count the change messages that arrive.
class AnimatorOverrideControllerTest : public kestrum::test::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        for (auto* clip : {&m_A, &m_B, &m_X, &m_Y})
            *clip = std::make_unique<Produced<AnimationClip>>();
        // An ID no object has any more: a clip or controller that is gone or not loaded.
        Produced<AnimationClip> gone;
        // The ID is read while the object lives; the object is destroyed when SetUp returns, which
        // leaves an ID that was once real.
        m_GoneID = gone->GetInstanceID();
    }

    Bytes StoredBase() const
    {
        ControllerAssetPlan plan;
        plan.name = "Base";
        plan.constant = &m_Plan;
        plan.controllerSize = 3000;
        // A stands in the list twice, so an override of A has to replace slots 0 and 2. The two
        // states use slots 0 and 1.
        plan.clipIDs = {A(), B(), A()};
        return WriteStoredAnimatorController(plan);
    }

    // Reads the ID out of the reference without going to the clip, so references to clips that are
    // gone can be compared too.
    std::vector<int32_t> IDsOf(const AnimationClipList& clips) const
    {
        std::vector<int32_t> ids;
        for (const PPtr<AnimationClip>& clip : clips)
            ids.push_back(clip.GetInstanceID());
        return ids;
    }

    // Hangs a recording component in the controller's user list, so that messages sent to the
    // controller's users end up in the shared event list. Can be called more than once per
    // controller, giving one more listener each time.
    kestrum::test::RecordingComponent& LinkedAnimator(RuntimeAnimatorController& controller, const char* name)
    {
        Kestrum::GameObject* host = kestrum::test::NewGameObject(name);
        m_Roots.push_back(host);
        auto* animator = kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*host);
        // Held by pointer because growth of the vector would otherwise move a list that others are
        // linked to.
        m_AnimatorLinks.push_back(std::make_unique<UserList>(animator, MemoryLabel::Animation));
        controller.GetUserList().AddPeer(*m_AnimatorLinks.back());
        return *animator;
    }

    // Counts over all recorders together: one change heard by two linked animators gives 2.
    size_t ControllerMessageCount() const
    {
        return kestrum::test::SceneGraphEventsStartingWith("OnDidModifyAnimatorController").size();
    }

    int32_t A() const { return (*m_A)->GetInstanceID(); }
    int32_t B() const { return (*m_B)->GetInstanceID(); }
    int32_t X() const { return (*m_X)->GetInstanceID(); }
    int32_t Y() const { return (*m_Y)->GetInstanceID(); }

    const ControllerPlan m_Plan = {
        {{"Speed", halvorn::kFloatValueType}},
        {StateMachinePlan{{StatePlan{"Idle", {SingleClipTree(0)}}, StatePlan{"Run", {SingleClipTree(1)}}}}},
        {LayerPlan{0}}};
    std::unique_ptr<Produced<AnimationClip>> m_A, m_B, m_X, m_Y;
    int32_t m_GoneID = 0;
    std::vector<std::unique_ptr<UserList>> m_AnimatorLinks;
};

// Each row is loaded against the same base and checked in two lists. GetAnimationClips falls back
// to the base's clip where the replacement cannot be found; GetAnimationClipsCopy keeps the ID
// from the row even then.
TEST_F(AnimatorOverrideControllerTest, TheEffectiveListReplacesEachClipByItsFirstLiveOverride)
{
    LoadedAsset<AnimatorController> base(StoredBase());
    // With an override that is gone the first list is A, B, A while the second has the dead ID in
    // slots 0 and 2; an empty override puts 0 there in the same way. With two rows for A the
    // earlier one wins, so X appears and Y does not.
    const struct
    {
        const char* what;
        std::vector<OverrideRow> rows;
        std::vector<int32_t> effective;
        std::vector<int32_t> toRegister;
    } cases[] = {
        {"one clip listed twice", {{A(), X()}}, {X(), B(), X()}, {X(), B(), X()}},
        {"two rows for one clip", {{A(), X()}, {A(), Y()}}, {X(), B(), X()}, {X(), B(), X()}},
        {"another clip", {{B(), Y()}}, {A(), Y(), A()}, {A(), Y(), A()}},
        {"an override that is gone", {{A(), m_GoneID}}, {A(), B(), A()}, {m_GoneID, B(), m_GoneID}},
        {"an empty override", {{A(), 0}}, {A(), B(), A()}, {0, B(), 0}},
        {"a row for a clip the base does not play", {{Y(), X()}}, {A(), B(), A()}, {A(), B(), A()}},
        {"no rows", {}, {A(), B(), A()}, {A(), B(), A()}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        LoadedAsset<AnimatorOverrideController> override(
            WriteStoredOverrideController("Override", base.GetInstanceID(), row.rows));
        EXPECT_THAT(IDsOf(override->GetAnimationClips()), ElementsAreArray(row.effective));
        EXPECT_THAT(IDsOf(override->GetAnimationClipsCopy()), ElementsAreArray(row.toRegister));
        // The same pointer as the base's: overriding changes the clips, not the state machines.
        EXPECT_EQ(override->GetControllerConstant(), base->GetControllerConstant());
        // Rows that have no effect, such as the one for a clip the base does not play, stay in the
        // table.
        EXPECT_EQ(override->GetOverrideClips()->size(), row.rows.size());
    }
}

TEST_F(AnimatorOverrideControllerTest, ADestroyedOverrideFallsBackToTheClipItReplaced)
{
    LoadedAsset<AnimatorController> base(StoredBase());
    // Made without the Produced holder, because the test deletes it itself halfway through.
    auto* replacement = static_cast<AnimationClip*>(
        ClassRegistry::Produce(AnimationClip::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    LoadedAsset<AnimatorOverrideController> override(
        WriteStoredOverrideController("Override", base.GetInstanceID(), {{B(), replacement->GetInstanceID()}}));
    // Shows the replacement in use first, so that the change after the deletion has something to
    // differ from.
    EXPECT_THAT(IDsOf(override->GetAnimationClips()), ElementsAre(A(), replacement->GetInstanceID(), A()));
    LinkedAnimator(*override, "Animator");

    // The override's clip reaches it through its dependency list: its users hear once.
    kestrum::test::SceneGraphEvents().clear();
    // Nothing else is called on the override. The fallback and the single message both have to
    // come from the deletion itself.
    DeleteObjectImmediately(replacement);
    EXPECT_EQ(ControllerMessageCount(), 1u);
    EXPECT_THAT(IDsOf(override->GetAnimationClips()), ElementsAre(A(), B(), A()));
    // The clip set bound before the deletion went with it; the next one plays the replaced clip.
    ClipSetBindings* bindings = override->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    // Slot 1 is where the base has B and the deleted clip used to play.
    EXPECT_EQ(bindings->m_ClipSet->m_Clips[1].m_Clip, m_B->object);
}

// Follows changes along three ways in turn: a message sent by the base, a clip that both
// controllers are linked to, and the base's destruction. The event list is cleared before each, so
// each count stands alone.
TEST_F(AnimatorOverrideControllerTest, AChangedBaseTellsTheOverridesUsersOnce)
{
    LoadedAsset<AnimatorController> base(StoredBase());
    LoadedAsset<AnimatorOverrideController> override(
        WriteStoredOverrideController("Override", base.GetInstanceID(), {{A(), X()}}));
    EXPECT_EQ(base->GetUserList().GetSize(), 1) << "the override hangs in its base's user list";
    LinkedAnimator(*override, "First");
    LinkedAnimator(*override, "Second");
    // Bound over the effective clips.
    ClipSetBindings* bindings = override->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    // The bound set keeps the base's slots, doubled clip included: X for A in slot 0, B untouched
    // in slot 1, three in all.
    ASSERT_EQ(bindings->m_ClipSet->m_ClipCount, 3u);
    EXPECT_EQ(bindings->m_ClipSet->m_Clips[0].m_Clip, m_X->object);
    EXPECT_EQ(bindings->m_ClipSet->m_Clips[1].m_Clip, m_B->object);

    kestrum::test::SceneGraphEvents().clear();
    // The bindings fetched above are dropped by this message, so that pointer must not be read
    // from here on; they have to be asked for again.
    base->SendMessageToUsers(kOnDidModifyAnimatorController);
    // One message from the base, passed on once to each of the two linked animators.
    EXPECT_EQ(ControllerMessageCount(), 2u);
    // Dropped with the change, bound again when next asked for.
    EXPECT_NE(override->GetAnimationSetBindings(), nullptr);

    // A clip of the base that the override does not replace.
    kestrum::test::SceneGraphEvents().clear();
    (*m_B)->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    // Two ways times two animators. B is in the base's clip list, and binding has linked the
    // override to B as well, as B is one of its effective clips.
    EXPECT_EQ(ControllerMessageCount(), 4u) << "through the base and through the override's own link";

    // Destroying the base tells the override, which tells its users; the link goes.
    kestrum::test::SceneGraphEvents().clear();
    // Deletes the object while the override still refers to its ID, so the override has to give up
    // the constant it was using.
    base.Delete();
    EXPECT_EQ(ControllerMessageCount(), 2u);
    EXPECT_EQ(override->GetControllerConstant(), nullptr);
}

// With a base that cannot be found, what is taken from the base answers empty, while the
// override's own rows remain.
TEST_F(AnimatorOverrideControllerTest, AnOverrideLoadedBeforeItsBaseKeepsItsTableAndWritesItBack)
{
    const Bytes stored = WriteStoredOverrideController("Override", m_GoneID, {{A(), X()}, {B(), Y()}});
    LoadedAsset<AnimatorOverrideController> override(stored);
    EXPECT_EQ(override->GetControllerConstant(), nullptr);
    EXPECT_EQ(override->GetAnimationSetBindings(), nullptr);
    EXPECT_TRUE(override->GetAnimationClips().empty());
    // A name that StoredBase's controller would contain, asked for without a base to look it up
    // in.
    EXPECT_EQ(override->StringFromID(ControllerNameID("Idle")), "");
    EXPECT_TRUE(override->GetBehaviours().empty());
    EXPECT_TRUE(override->GetBehaviourDescription().m_StateMachineBehaviourRanges.empty());
    EXPECT_EQ(override->GetOverrideClips()->size(), 2u);
    // Byte for byte the same, so the unresolved base ID and both rows survive a load and a save.
    EXPECT_EQ(kestrum::test::WriteStreamed(*override), stored);
}

TEST_F(AnimatorOverrideControllerTest, ABaseThatGetsItsConstantLaterIsUsedFromThen)
{
    // An object with an ID but no content yet, so the override's reference finds a controller that
    // has no constant.
    Produced<AnimatorController> base;
    LoadedAsset<AnimatorOverrideController> override(
        WriteStoredOverrideController("Override", base->GetInstanceID(), {{B(), X()}}));
    // Asking too early must give null and must not be remembered: the same call has to succeed
    // once the base is filled.
    EXPECT_EQ(override->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(override->GetOverrideClips()->size(), 1u);

    kestrum::test::ReadStreamed<StreamedReader>(*base, StoredBase());
    // The override itself is neither loaded nor awakened again. What it answers from here on must
    // come from the base's new state.
    base->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    EXPECT_EQ(override->GetControllerConstant(), base->GetControllerConstant());
    EXPECT_THAT(IDsOf(override->GetAnimationClips()), ElementsAre(A(), X(), A()));
    EXPECT_NE(override->GetAnimationSetBindings(), nullptr);
    // Binding linked the override to its clips: a change of X reaches its users.
    LinkedAnimator(*override, "Animator");
    kestrum::test::SceneGraphEvents().clear();
    (*m_X)->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    // One message and not two: X is not among the base's clips, so the change arrives only through
    // the override's own link.
    EXPECT_EQ(ControllerMessageCount(), 1u);
}

TEST_F(AnimatorOverrideControllerTest, OverridesThatLeadBackToThemselvesAnswerEmptyAndStop)
{
    // Created before the controllers, so that it also catches what is logged while they awaken.
    kestrum::test::LogEntryRecorder log;
    // Both exist before either is read, because each one's stored form needs the other's ID.
    Produced<AnimatorOverrideController> first;
    Produced<AnimatorOverrideController> second;
    kestrum::test::ReadStreamed<StreamedReader>(
        *first, WriteStoredOverrideController("First", second->GetInstanceID(), {{A(), X()}}));
    kestrum::test::ReadStreamed<StreamedReader>(*second,
                                                WriteStoredOverrideController("Second", first->GetInstanceID(), {}));
    // Awakened after both have been read. The first meets a partner that already points back at
    // it, so the cycle is complete from the first call.
    first->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    second->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    // The row from A to X adds nothing here: the list is built over the base's clips, and the
    // cycle yields none.
    EXPECT_TRUE(first->GetAnimationClips().empty());
    EXPECT_EQ(second->GetControllerConstant(), nullptr);
    EXPECT_EQ(first->StringFromID(1), "");
    EXPECT_GT(log.Count(), 0);
    // A change that goes round the cycle comes back to where it started and stops there.
    first->OnControllerOrClipChanged();

    // The shortest cycle, one controller that names itself as its base.
    Produced<AnimatorOverrideController> itself;
    kestrum::test::ReadStreamed<StreamedReader>(*itself,
                                                WriteStoredOverrideController("Itself", itself->GetInstanceID(), {}));
    itself->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    EXPECT_TRUE(itself->GetAnimationClips().empty());
    // It must not be linked as its own user, or its messages would come back to it.
    EXPECT_EQ(itself->GetUserList().GetSize(), 0);
}

// Pins the layout three ways: the size in bytes, the type tree's nodes, and reading the same data
// natively, byte-swapped and through the tree.
TEST_F(AnimatorOverrideControllerTest, TheStoredFormIsTheNameTheBaseAndTwentyFourBytesPerRow)
{
    const Bytes stored = WriteStoredOverrideController("Over", 77, {{A(), X()}, {B(), Y()}});
    // Name (4 + 4), the base (4 + 8), the count, two rows of two references.
    ASSERT_EQ(stored.size(), 8u + 12u + 4u + 2u * 24u);
    Produced<AnimatorOverrideController> described;
    // Taken from an object that has read nothing: the tree describes the type, not the two rows
    // stored above.
    const TypeTree tree = kestrum::test::TreeOf(*described);
    std::vector<std::string> nodes;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Each entry is depth, name and type, so a field that moves to another level fails as
        // clearly as a renamed one.
        nodes.push_back(std::to_string(node.GetNode().depth) + " " + node.Name() + " " + node.Type());
    }
    EXPECT_THAT(nodes, ElementsAre("0 Base AnimatorOverrideController", "1 m_Name string", "2 Array Array",
                                   "3 size int", "3 data char", "1 m_Controller PPtr<RuntimeAnimatorController>",
                                   "2 m_FileID int", "2 m_PathID SInt64", "1 m_Clips vector", "2 Array Array",
                                   "3 size int", "3 data AnimationClipOverride", "4 m_OriginalClip PPtr<AnimationClip>",
                                   "5 m_FileID int", "5 m_PathID SInt64", "4 m_OverrideClip PPtr<AnimationClip>",
                                   "5 m_FileID int", "5 m_PathID SInt64"));

    Bytes swapped = stored;
    // The swap walks the tree to find how wide each value is, so the swapped read below depends on
    // the tree matching the stored bytes.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
    // 0 reads the native bytes, 1 the swapped ones, 2 goes through the converting reader with the
    // tree.
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        Produced<AnimatorOverrideController> read;
        if (kind == 0)
            kestrum::test::ReadStreamed<StreamedReader>(*read, stored);
        else if (kind == 1)
            kestrum::test::ReadStreamed<SwappedStreamedReader>(*read, swapped, kSwapByteOrder);
        else
            kestrum::test::ReadConvertingSlot(*read, tree, stored);
        EXPECT_STREQ(read->GetName(), "Over");
        EXPECT_EQ(read->GetController().GetInstanceID(), 77);
        // Fatal, because the next line indexes the second row.
        ASSERT_EQ(read->GetOverrideClips()->size(), 2u);
        // The last reference in the data. A field read with the wrong width earlier on would shift
        // it.
        EXPECT_EQ((*read->GetOverrideClips())[1].m_OverrideClip.GetInstanceID(), Y());
        // Written in native order again, so the three ways of reading must leave the same object
        // behind.
        EXPECT_EQ(kestrum::test::WriteStreamed(*read), stored);
    }
}

TEST_F(AnimatorOverrideControllerTest, RemappingVisitsTheBaseAndBothClipsOfEveryRow)
{
    // The stored IDs are plain numbers that no object needs to stand behind; only the references
    // themselves are visited and rewritten.
    Produced<AnimatorOverrideController> override;
    kestrum::test::ReadStreamed<StreamedReader>(*override,
                                                WriteStoredOverrideController("Override", 5, {{6, 7}, {8, 9}}));
    kestrum::test::RecordingIDFunctor functor;
    PPtrRemapper remap(&functor, ReferenceWriteBack::kWriteBack);
    override->Transfer(remap);
    // The order is part of the check: the base first, then row by row the original clip before its
    // replacement.
    EXPECT_EQ(functor.visited, (std::vector<int32_t>{5, 6, 7, 8, 9}));
    // The functor's answers are written back into the object: 5 has become 50 and, in the second
    // row, 8 has become 80.
    EXPECT_EQ(override->GetController().GetInstanceID(), 50);
    EXPECT_EQ((*override->GetOverrideClips())[1].m_OriginalClip.GetInstanceID(), 80);
}
}
