// An animator without controller playing a graph the game built: the graph's clips are bound as one
// set, and a graph whose playables change binds again, the scene back at its defaults first.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace animator_script_graph_tests
{
using bound_clip_fixture::BoundClips;
using bound_clip_fixture::ClipDescription;
using bound_clip_fixture::TransformBinding;

// A clip that puts the child at (100, 101, 102).
ClipDescription PlacingClip(const char* child)
{
    // All three curves go to the position of one child, named by the CRC-32 of its path; a direct
    // child's path is just its name.
    ClipDescription description;
    description.denseCurves = 3;
    description.bindings = {
        TransformBinding(Crc32Finish(Crc32Update(Crc32Init(), child, std::strlen(child))), kPositionChannel)};
    return description;
}

// A host with two children, Body and Prop, and a mixer whose only input at first is the clip that
// moves Body. The clip for Prop is made but left unconnected, ready for the test that swaps the
// two.
class AnimatorScriptGraphTest : public kestrum::test::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        Kestrum::GameObject* host = kestrum::test::NewGameObject("Host");
        m_Roots.push_back(host);
        // Looping over the addresses of the two members lets one body both create a child and
        // store its transform; the comparison with &m_Body picks the name. The names must match
        // those given to PlacingClip below, or the clips find no target.
        for (Transform** child : {&m_Body, &m_Prop})
        {
            Kestrum::GameObject* object = kestrum::test::NewGameObject(child == &m_Body ? "Body" : "Prop");
            *child = object->GetTransform();
            (*child)->SetParent(host->GetTransform(), false);
        }
        m_Animator = kestrum::test::AddNewComponent<Animator>(*host);
        m_Mixer = AnimationPlayable::Create<AnimationMixerPlayable>(m_Allocator);
        m_BodyClip =
            AnimationPlayable::Create<AnimationClipPlayable>(m_Allocator, &m_Clips.New("Body", PlacingClip("Body")));
        m_PropClip =
            AnimationPlayable::Create<AnimationClipPlayable>(m_Allocator, &m_Clips.New("Prop", PlacingClip("Prop")));
        AnimationPlayable::ConnectAnimation(m_BodyClip, m_Mixer, 0, -1);
        Playable::SetInputWeight(m_Mixer, 0, 1.0f);
    }
    void TearDown() override
    {
        // The animator lets go of its bindings and of the graph before the playables are
        // destroyed, so it is never left holding a destroyed mixer.
        m_Animator->Unbind();
        m_Animator->Stop();
        m_Mixer->DestroyRecursive(m_Allocator);
        // Destroying the mixer recursively takes its connected inputs along. The prop's clip is
        // destroyed separately only if it never joined the graph; otherwise it would be destroyed
        // twice.
        if (!m_PropInGraph)
            m_PropClip->Destroy(m_Allocator);
        SceneGraphTest::TearDown();
    }

    halvorn::memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
    BoundClips m_Clips;
    Animator* m_Animator = nullptr;
    Transform* m_Body = nullptr;
    Transform* m_Prop = nullptr;
    AnimationMixerPlayable* m_Mixer = nullptr;
    AnimationClipPlayable* m_BodyClip = nullptr;
    AnimationClipPlayable* m_PropClip = nullptr;
    // Tells who destroys m_PropClip: the mixer when true, TearDown itself when false.
    bool m_PropInGraph = false;
};

TEST_F(AnimatorScriptGraphTest, AGraphWithoutControllerBindsItsOwnClips)
{
    m_Animator->Play(m_Mixer, nullptr);
    m_Animator->Update(0.1f);
    ASSERT_TRUE(m_Animator->IsInitialized()) << "the graph's clips give the animator its bindings";
    EXPECT_EQ(m_Animator->GetRuntimeAnimatorController(), nullptr);
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().z, 102.0f);
    EXPECT_FLOAT_EQ(m_Prop->GetLocalPosition().x, 0.0f) << "no clip of the graph animates it";
}

TEST_F(AnimatorScriptGraphTest, AChangedGraphBindsAgainFromTheDefaults)
{
    m_Animator->Play(m_Mixer, nullptr);
    m_Animator->Update(0.1f);
    ASSERT_FLOAT_EQ(m_Body->GetLocalPosition().x, 100.0f);

    // The game swaps the mixer's input: the body's clip goes, the prop's comes.
    Playable::Disconnect(m_Mixer, 0);
    // Disconnected first, so the mixer no longer refers to the clip when it goes. m_BodyClip is
    // not to be used after this; TearDown reaches the inputs through the mixer alone.
    m_BodyClip->DestroyRecursive(m_Allocator);
    m_PropInGraph = Playable::Connect(m_PropClip, m_Mixer, 0, 0);
    ASSERT_TRUE(m_PropInGraph);
    // At weight 1 on the mixer's only input, the prop's clip makes the whole pose, so Prop is
    // expected at its full 100 after the next update.
    Playable::SetInputWeight(m_Mixer, 0, 1.0f);
    DirectorFrameData frame{};
    // Binding again happens inside this call: Body is back at 0 before any further Update, and
    // Prop moves only once the next one evaluates the new clip.
    m_Animator->OnGraphTopologyChanged(frame, m_Mixer, 0);
    EXPECT_TRUE(m_Animator->IsInitialized());
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().x, 0.0f) << "what only the removed clip wrote is back at its default";

    m_Animator->Update(0.1f);
    EXPECT_FLOAT_EQ(m_Prop->GetLocalPosition().x, 100.0f) << "the new clip is bound";
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().x, 0.0f) << "the old one no longer writes";
}

TEST_F(AnimatorScriptGraphTest, AnUnchangedGraphOnlyBindsAnAnimatorThatLostItsBindings)
{
    m_Animator->Play(m_Mixer, nullptr);
    m_Animator->Update(0.1f);
    DirectorFrameData frame{};
    // The playables are the same as when Update bound them. Binding again would show as Body back
    // at 0, as in the test above.
    m_Animator->OnGraphTopologyChanged(frame, m_Mixer, 0);
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().x, 100.0f) << "a bound animator keeps its pose";
    // This drops the bindings but leaves the mixer as it was, so the same call that did nothing
    // before must now bind, although the graph has not changed.
    m_Animator->ClearObject();
    ASSERT_FALSE(m_Animator->IsInitialized());
    m_Animator->OnGraphTopologyChanged(frame, m_Mixer, 0);
    EXPECT_TRUE(m_Animator->IsInitialized());
}
}
