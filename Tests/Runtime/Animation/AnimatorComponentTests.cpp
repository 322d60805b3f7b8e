// The animator component: its stored settings in every stream form, what binding gives it, and
// how it follows the visibility of its renderers.

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Renderer.h"
#include "Tests/Runtime/Settings/SettingsTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace animator_component_tests
{
using kestrum::test::AddNewComponent;
using kestrum::test::NewGameObject;
using kestrum::test::TransformOf;

// The settings as the first layout stored them: whether to animate in the physics step.
struct FirstLayoutAnimator
{
    // Both defaults differ from what Animator::Reset sets, so a test that reads this layout can
    // tell stored values from reset ones.
    bool animatePhysics = true;
    int32_t cullingMode = 2;

    // The data is written under the Animator's own type name, so the animator reads it as an
    // earlier form of itself.
    static const char* GetTypeString() { return "Animator"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version marks the data as the first layout, which is how the animator can tell that
        // m_AnimatePhysics has to become an update mode.
        transfer.SetVersion(1);
        transfer.Transfer(cullingMode, "m_CullingMode");
        transfer.Transfer(animatePhysics, "m_AnimatePhysics");
    }
};

class AnimatorComponentTest : public kestrum::test::SceneGraphTest
{
protected:
    // Records the object in m_Roots, unlike NewChild, whose object belongs to the hierarchy of its
    // parent.
    Kestrum::GameObject& NewRoot(const char* name)
    {
        Kestrum::GameObject* gameObject = NewGameObject(name);
        m_Roots.push_back(gameObject);
        return *gameObject;
    }
    Kestrum::GameObject& NewChild(Kestrum::GameObject& parent, const char* name)
    {
        Kestrum::GameObject* child = NewGameObject(name);
        TransformOf(*child).SetParent(&TransformOf(parent));
        return *child;
    }
};

TEST_F(AnimatorComponentTest, StoredSettingsKeepTheirLayoutAndSurviveEveryStreamForm)
{
    Produced<Animator> animator;
    animator->Reset();
    const TypeTree tree = kestrum::test::TreeOf(*animator);
    // The settings follow the player part: they are the last top-level nodes.
    std::vector<size_t> topLevel;
    // Nodes at depth 1 are the fields of the component itself; deeper ones are parts of those
    // fields, such as the members of a PPtr, and would upset the counting from the end.
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        if (TypeTreeIterator(&tree, i).GetNode().depth == 1)
            topLevel.push_back(i);
    }
    const struct
    {
        const char* name;
        const char* type;
    } settings[] = {{"m_Avatar", "PPtr<Avatar>"},
                    {"m_Controller", "PPtr<RuntimeAnimatorController>"},
                    {"m_CullingMode", "int"},
                    {"m_UpdateMode", "int"},
                    {"m_ApplyRootMotion", "bool"},
                    {"m_LinearVelocityBlending", "bool"},
                    {"m_HasTransformHierarchy", "bool"},
                    {"m_AllowConstantClipSamplingOptimization", "bool"}};
    constexpr size_t kCount = sizeof(settings) / sizeof(settings[0]);
    // Has to stop the test when it fails: with fewer top-level nodes than settings, the unsigned
    // subtraction in the loop would wrap around to a huge index.
    ASSERT_GE(topLevel.size(), kCount) << ::testing::PrintToString(kestrum::test::DescribeTree(tree));
    for (size_t i = 0; i < kCount; ++i)
    {
        // Counts back from the end, so fields in front of the settings do not matter. With 20
        // top-level nodes and these 8 settings, i = 0 reads entry 12 and i = 7 reads entry 19.
        const TypeTreeIterator node(&tree, topLevel[topLevel.size() - kCount + i]);
        SCOPED_TRACE(kestrum::test::DescribeNode(node));
        EXPECT_STREQ(node.Name(), settings[i].name);
        EXPECT_STREQ(node.Type(), settings[i].type);
        const bool isBool = std::string(settings[i].type) == "bool";
        // Compared in both directions: the flag must be present on the booleans and absent from
        // the integers and the two references.
        EXPECT_EQ((node.GetNode().metaFlags & kMetaDontAnimate) != 0, isBool) << "booleans are kept out of animation";
    }
    kestrum::test::ExpectByteExactRoundTrip(*animator);
}

TEST_F(AnimatorComponentTest, FirstLayoutAnimatePhysicsBecomesTheUpdateModeAndItsPhases)
{
    const struct
    {
        bool animatePhysics;
        int32_t updateMode;
        int32_t preparePhase;
        int32_t writePhase;
    } cases[] = {{true, kAnimatorUpdateAnimatePhysics, 0, 1}, {false, kAnimatorUpdateNormal, 3, 4}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.animatePhysics ? "animate physics" : "normal");
        Produced<Animator> animator;
        // Reset leaves the update mode at normal, so the row with true is the one that shows the
        // conversion. The culling mode of 2 shows in both rows that the stored value replaced the
        // reset one.
        animator->Reset();
        FirstLayoutAnimator old;
        old.animatePhysics = row.animatePhysics;
        kestrum::test::ReadOldLayout(*animator, old, "Animator");
        EXPECT_EQ(animator->GetUpdateMode(), row.updateMode);
        EXPECT_EQ(animator->GetCullingMode(), 2);
        dynamic_array<ProcessCallback> callbacks(MemoryLabel::TempAlloc);
        animator->GetProcessCallbacks(callbacks);
        // The first callback prepares and the second writes, in phases that follow from the update
        // mode: 0 and 1 when animating in the physics step, 3 and 4 otherwise. The size is
        // asserted because both entries are read next.
        ASSERT_EQ(callbacks.size(), 2u);
        EXPECT_EQ(callbacks[0].phase, row.preparePhase);
        EXPECT_EQ(callbacks[1].phase, row.writePhase);
        EXPECT_EQ(animator->GetTimeMode(), 1);
    }
}

TEST_F(AnimatorComponentTest, ResetRestoresTheModesAndLeavesTheRest)
{
    Produced<Animator> animator;
    FirstLayoutAnimator old;
    // Brings the culling mode to 2 and the update mode to the physics step, so both modes are away
    // from their defaults when Reset runs.
    kestrum::test::ReadOldLayout(*animator, old, "Animator");
    animator->SetApplyRootMotion(true);
    animator->SetHasTransformHierarchy(false);
    animator->Reset();
    EXPECT_EQ(animator->GetCullingMode(), kCullAlwaysAnimate);
    EXPECT_EQ(animator->GetUpdateMode(), kAnimatorUpdateNormal);
    // Reset also takes back the two flags changed above, not just the modes: root motion returns
    // to false and the transform hierarchy to true.
    EXPECT_FALSE(animator->GetApplyRootMotion());
    EXPECT_TRUE(animator->GetHasTransformHierarchy());
    EXPECT_TRUE(animator->GetAllowConstantClipSamplingOptimization());
}

TEST_F(AnimatorComponentTest, EveryBindStartsTheAvatarsRecordsAsTheCoreCreatesThem)
{
    Kestrum::GameObject& host = NewRoot("Animated");
    // The host is active, so adding the component binds it at once and the first pass needs no
    // explicit call.
    Animator& animator = *AddNewComponent<Animator>(host);
    for (int bind = 0; bind < 2; ++bind)
    {
        SCOPED_TRACE(bind == 0 ? "first bind" : "after a rebind");
        ASSERT_TRUE(animator.IsInitialized());
        const halvorn::AvatarInput& input = animator.GetAvatarInput();
        EXPECT_EQ(input.m_TargetIndex, -1) << "no part of the body is matched to a target";
        EXPECT_FLOAT_EQ(input.m_TargetTime, 1.0f);
        EXPECT_FLOAT_EQ(input.m_FeetPivotFactor, 1.0f) << "the feet pivot is corrected in full";
        const halvorn::AvatarMemory& state = animator.GetEvaluationState();
        // Records that were merely zero-filled would give 0 for both values, and a zero quaternion
        // is not a rotation.
        for (const halvorn::xform* foot : {&state.m_LeftFootX, &state.m_RightFootX})
        {
            EXPECT_FLOAT_EQ(foot->q.w, 1.0f) << "the feet start at identity, not at a zero rotation";
            EXPECT_FLOAT_EQ(foot->s.x, 1.0f);
        }
        EXPECT_FLOAT_EQ(state.m_PivotWeight, 0.5f) << "the pivot starts between the feet";
        EXPECT_TRUE(state.m_FirstEval);
        // Deactivating releases the bindings and activating binds again, so the second pass looks
        // at records that were started anew and expects the same values.
        host.SetActive(false);
        host.SetActive(true);
    }
}

TEST_F(AnimatorComponentTest, WithoutAvatarItBindsADefaultOneAtTheAnimatorsWorldPlacement)
{
    Kestrum::GameObject& parent = NewRoot("Stage");
    // The parent's offset separates world from local placement: with the host at world x = 1, its
    // local x is -9. Reading 1 from the avatar's transform shows that the world position was used.
    TransformOf(parent).SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    Kestrum::GameObject& host = NewChild(parent, "Animated");
    Transform& transform = TransformOf(host);
    transform.SetLocalScale(Vector3f(2.0f, 3.0f, 4.0f));
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // A quarter turn about Z, since 0.7071 is both the sine and the cosine of 45 degrees, half the
    // angle.
    transform.SetRotation(Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f));
    // Added after the transform is placed, so the bind itself has to pick the placement up.
    Animator& animator = *AddNewComponent<Animator>(host);

    ASSERT_TRUE(animator.IsInitialized()) << "without a controller its parameter table serves";
    ASSERT_NE(animator.GetAvatarConstant(), nullptr);
    EXPECT_TRUE(animator.GetAvatarConstant()->m_AvatarSkeleton.IsNull()) << "a default constant has no skeleton";
    EXPECT_EQ(animator.GetAvatarRoot(), &transform);
    const halvorn::xform& x = animator.GetEvaluationState().m_AvatarX;
    EXPECT_FLOAT_EQ(x.t.x, 1.0f);
    EXPECT_FLOAT_EQ(x.t.y, 2.0f);
    EXPECT_FLOAT_EQ(x.t.z, 3.0f);
    EXPECT_NEAR(x.q.z, 0.70710677f, 1e-6f);
    EXPECT_NEAR(x.q.w, 0.70710677f, 1e-6f);
    // The parent is not scaled, so the local scale is the world scale too. The fourth component
    // stays 1.
    EXPECT_FLOAT_EQ(x.s.x, 2.0f);
    EXPECT_FLOAT_EQ(x.s.y, 3.0f);
    EXPECT_FLOAT_EQ(x.s.z, 4.0f);
    EXPECT_FLOAT_EQ(x.s.w, 1.0f);
    EXPECT_TRUE(animator.GetEvaluationState().m_FirstEval);

    // Moving the animator keeps its avatar placement in step.
    transform.SetPosition(Vector3f(-5.0f, 0.5f, 0.0f));
    // The change arrives without a rebind: nothing is called on the animator between the move and
    // this check but the getter.
    EXPECT_FLOAT_EQ(animator.GetEvaluationState().m_AvatarX.t.x, -5.0f);
    EXPECT_FLOAT_EQ(animator.GetEvaluationState().m_AvatarX.t.y, 0.5f);

    host.SetActive(false);
    EXPECT_FALSE(animator.IsInitialized());
    EXPECT_EQ(animator.GetAvatarRoot(), nullptr) << "an inactive animator lets go of its bindings";
    // For an active animator this getter binds on demand; while the host is inactive it returns
    // null and binds nothing.
    EXPECT_EQ(animator.GetAvatarConstant(), nullptr) << "and cannot bind";
    host.SetActive(true);
    // Activation alone restores the binding, with the same transform as its root.
    EXPECT_EQ(animator.GetAvatarRoot(), &transform);
}

TEST_F(AnimatorComponentTest, CullingFollowsTheVisibilityOfTheTrackedRenderers)
{
    Kestrum::GameObject& host = NewRoot("Animated");
    Renderer& first = *AddNewComponent<MeshRenderer>(NewChild(host, "First"));
    Renderer& second = *AddNewComponent<MeshRenderer>(NewChild(host, "Second"));
    Animator& animator = *AddNewComponent<Animator>(host);
    EXPECT_TRUE(animator.IsVisible()) << "culling mode 0 always animates";
    EXPECT_TRUE(animator.GetTrackedRenderers().empty());

    // Leaving the mode that always animates makes the animator gather the renderers, here both
    // children. Until then the list is empty and IsVisible is true regardless of them.
    animator.SetCullingMode(kCullUpdateTransforms);
    ASSERT_EQ(animator.GetTrackedRenderers().size(), 2u);
    EXPECT_FALSE(animator.IsVisible()) << "no tracked renderer is visible yet";
    // The animator is visible while at least one tracked renderer is: two visible, then one, then
    // none. The check after the first goes out of sight would fail if a single event switched the
    // animator off.
    first.BecameVisible();
    second.BecameVisible();
    EXPECT_TRUE(animator.IsVisible());
    first.BecameInvisible();
    EXPECT_TRUE(animator.IsVisible()) << "the second renderer is still visible";
    second.BecameInvisible();
    EXPECT_FALSE(animator.IsVisible());

    // A renderer added to the animator's own game object is tracked at once.
    Renderer& third = *static_cast<Renderer*>(AddComponent(host, MeshRenderer::kClassID, nullptr, nullptr));
    ASSERT_EQ(animator.GetTrackedRenderers().size(), 3u);
    third.BecameVisible();
    EXPECT_TRUE(animator.IsVisible());

    // A destroyed renderer leaves exactly its own entry: the last one takes its place.
    const int32_t secondID = second.GetInstanceID();
    const int32_t thirdID = third.GetInstanceID();
    // The list is first, second, third. Removing slot 0 moves the last entry into it, which leaves
    // third, second, so the order is not kept. The ids were read beforehand because a destroyed
    // renderer cannot be asked for its own.
    DestroyObjectHighLevel(&first);
    ASSERT_EQ(animator.GetTrackedRenderers().size(), 2u);
    EXPECT_EQ(animator.GetTrackedRenderers()[0], thirdID);
    EXPECT_EQ(animator.GetTrackedRenderers()[1], secondID);
    // The third renderer is still visible and the second is not, so removing the first must leave
    // the result unchanged.
    EXPECT_TRUE(animator.IsVisible());
    // Goes while still visible and without a BecameInvisible call, so the animator has to notice
    // the loss from the destruction itself.
    DestroyObjectHighLevel(&third);
    EXPECT_FALSE(animator.IsVisible()) << "visibility is counted again without the destroyed renderer";
}

TEST_F(AnimatorComponentTest, ARendererThatOutlivesItsAnimatorNoLongerCallsIt)
{
    Kestrum::GameObject& host = NewRoot("Animated");
    Renderer& renderer = *AddNewComponent<MeshRenderer>(NewChild(host, "Body"));
    Animator& animator = *AddNewComponent<Animator>(host);
    // Switches tracking on, which ties the renderer to the animator. Without it the destruction
    // below would have no callback to remove.
    animator.SetCullingMode(kCullCompletely);
    ASSERT_EQ(animator.GetTrackedRenderers().size(), 1u);
    DestroyObjectHighLevel(&animator);
    // Under the address sanitizer a callback left behind would read the freed animator here.
    renderer.BecameVisible();
    renderer.BecameInvisible();
    EXPECT_TRUE(renderer.GetGameObjectPtr() != nullptr);
}

TEST_F(AnimatorComponentTest, UnregisteringTheRenderersTwiceIsHarmless)
{
    Kestrum::GameObject& host = NewRoot("Animated");
    // The renderer sits on the animator's own object here, and the list is expected to include it
    // just like those on children.
    AddNewComponent<MeshRenderer>(host);
    Animator& animator = *AddNewComponent<Animator>(host);
    animator.SetCullingMode(kCullUpdateTransforms);
    ASSERT_EQ(animator.GetTrackedRenderers().size(), 1u);
    animator.UnregisterRenderers();
    // The second call meets an empty list and must leave it that way, without trying to remove
    // callbacks that are already gone.
    animator.UnregisterRenderers();
    EXPECT_TRUE(animator.GetTrackedRenderers().empty());
}

TEST_F(AnimatorComponentTest, PlayingAnotherRootRebindsAndStopsAtTheRootItPlays)
{
    Kestrum::GameObject& host = NewRoot("Animated");
    Animator& animator = *AddNewComponent<Animator>(host);
    // Both playables belong to the test: the animator plays them but does not free them, so they
    // are destroyed by hand at the end.
    Playable* first = KS_NEW(Playable, MemoryLabel::Director)(nullptr);
    Playable* second = KS_NEW(Playable, MemoryLabel::Director)(nullptr);
    animator.Play(first, nullptr);
    EXPECT_EQ(animator.GetBoundPlayable(), first);
    ASSERT_NE(animator.GetGraph(), nullptr);
    EXPECT_FALSE(animator.IsInitialized()) << "a new root releases the bindings; the next pass binds again";
    // The bind fails but gets far enough to set the avatar root, as the next check shows, so a
    // false result does not mean that nothing was bound.
    EXPECT_FALSE(animator.EnsureInitialized()) << "a graph without clips has nothing to bind";
    EXPECT_NE(animator.GetAvatarRoot(), nullptr);
    EXPECT_EQ(animator.GetBoundPlayable(), first) << "binding again keeps the root";
    animator.Play(second, nullptr);
    EXPECT_EQ(animator.GetBoundPlayable(), second);
    // No controller is set, so the playing root is not the controller's and the rebind lets go of
    // it.
    animator.Rebind();
    EXPECT_EQ(animator.GetBoundPlayable(), nullptr) << "a script rebind drops a root that is not the controller's";
    // Stops before the playables are destroyed, so that the animator is done with them by then.
    animator.Stop();
    Playable::Destroy(first);
    Playable::Destroy(second);
}
}
