/*
 * Checks behaviours that decide how long an object stays: until its animation stops, not on
 * certain platforms, across scene loads, or until a delay returns it to its pool. A test adds the
 * behaviour to an object from Made, sets its fields, runs frames and then looks at the object. A
 * destroyed object is still pointed to, so op_Implicit is what tells whether it is alive. Made
 * also records its objects, and TearDown destroys those that the behaviours have left.
 */
#include "Game/Views/Presentation/PrefabPool.h"
#include "Game/Views/Presentation/ReturnToPoolAfterDelay.h"
#include "Game/Views/Presentation/SceneLifetimeBehaviours.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/UI/KitLegacyClips.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace scene_lifetime_tests
{
using EngineObject = KestrumEngine::Object;
using KestrumEngine::GameObject;

// Frames of the loop are a quarter of a second.
class SceneLifetimeTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        // Many of these are already gone by the end of a test, because destroying them is what was
        // tested.
        for (GameObject* made : m_Made)
            if (EngineObject::op_Implicit(made))
                EngineObject::DestroyImmediate(made);
        GameFixture::TearDown();
    }
    GameObject* Made(const char* name)
    {
        m_Made.push_back(GameObject::New(corvane::String::New(name)));
        return m_Made.back();
    }
    // An empty vector gives an empty list, which is a different case from having no list at all.
    static System::Collections::Generic::List<int32_t>* Codes(const std::vector<int32_t>& codes)
    {
        auto* list = System::Collections::Generic::List<int32_t>::New();
        for (int32_t code : codes)
            list->Add(code);
        return list;
    }
    // A pool of one parked copy of a prefab that carries the return component.
    PrefabPool* PoolOfOne(float delay, ReturnToPoolAfterDelay** giveBack)
    {
        // The manager's size is set before GetPool so that one copy is parked. Take then returns
        // that very copy, and the caller can change its delay through giveBack between takes.
        GameObject* host = Made("Pools");
        auto* manager = host->AddComponent<PrefabPoolManager>();
        manager->defaultPoolSize = 1;
        PrefabPool* pool = manager->GetPool(Made("Flash"));
        *giveBack =
            KestrumEngine::StrictCast<GameObject>(pool->freeList->get_Item(0))->AddComponent<ReturnToPoolAfterDelay>();
        (*giveBack)->Delay = delay;
        (*giveBack)->PoolName = pool->poolName;
        return pool;
    }

    std::vector<GameObject*> m_Made;
};

TEST_F(SceneLifetimeTest, AnObjectGoesInTheFirstFrameItsAnimationIsNotPlaying)
{
    kestrum::test::KitLegacyClips clips;
    GameObject* neverStarted = Made("Idle");
    KestrumEngine::Animation* idle = clips.AddTo(neverStarted, {{"Spin", 1.0f}});
    // Makes sure that no clip is playing when the behaviour first looks.
    idle->Stop();
    neverStarted->AddComponent<DestroyAfterAnimation>();
    GameObject* playing = Made("Burst");
    KestrumEngine::Animation* pop = clips.AddTo(playing, {{"Pop", 1.0f}});
    // Without these two checks a clip that never started would go unnoticed until the object
    // vanished too early.
    ASSERT_TRUE(pop->Play(corvane::String::New("Pop")));
    ASSERT_TRUE(pop->get_isPlaying());
    // Added once the clip is playing, since an object whose animation is idle in the first frame
    // is destroyed.
    playing->AddComponent<DestroyAfterAnimation>();

    m_Loop->RunFrames(2);
    EXPECT_FALSE(EngineObject::op_Implicit(neverStarted)) << "not playing in its first frame";
    EXPECT_TRUE(EngineObject::op_Implicit(playing)) << "still playing";
    // The test loop does not advance legacy animations: the clip is ended by hand.
    pop->Stop();
    m_Loop->RunFrame();
    EXPECT_FALSE(EngineObject::op_Implicit(playing)) << "gone in the first frame after the clip ended";
}

TEST_F(SceneLifetimeTest, AnObjectIsDeactivatedAndDestroyedOnlyWhenItsListNamesTheRunningPlatform)
{
    // The codes are built from the running platform, so running + 1 can never match it, wherever
    // the test runs.
    const int32_t running = KestrumEngine::Application::get_platform();
    // The last case puts the match in second place, so looking at the first entry alone would not
    // do.
    const struct
    {
        const char* what;
        bool hasList;
        std::vector<int32_t> codes;
        bool destroyed;
    } cases[] = {
        {"no list", false, {}, false},
        {"empty list", true, {}, false},
        {"other platforms", true, {running + 1, running + 2}, false},
        {"running platform second", true, {running + 1, running}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject* object = Made("Platform Only");
        auto* behaviour = object->AddComponent<DestroyOnPlatforms>();
        if (c.hasList)
            behaviour->Platforms = Codes(c.codes);
        m_Loop->RunFrame();
        EXPECT_EQ(!EngineObject::op_Implicit(object), c.destroyed);
        // A destroyed object must not be asked for its state, so this is checked for the
        // survivors.
        if (!c.destroyed)
        {
            EXPECT_TRUE(object->get_activeSelf());
        }
    }
}

TEST_F(SceneLifetimeTest, AKeptObjectIsMarkedToSurviveSceneLoadsAtStart)
{
    GameObject* object = Made("Music");
    object->AddComponent<KeepAcrossScenes>();
    // Collected before the first frame to show that adding the component does not mark the object
    // yet; the mark comes when it starts.
    dynamic_array<int32_t> before(MemoryLabel::DynamicArray);
    GetSceneManager()->CollectDontDestroyOnLoadObjects(before);
    EXPECT_THAT(std::vector<int32_t>(before.begin(), before.end()),
                ::testing::Not(::testing::Contains(object->GetInstanceID())));
    m_Loop->RunFrame();
    dynamic_array<int32_t> kept(MemoryLabel::DynamicArray);
    GetSceneManager()->CollectDontDestroyOnLoadObjects(kept);
    EXPECT_THAT(std::vector<int32_t>(kept.begin(), kept.end()), ::testing::Contains(object->GetInstanceID()));
}

TEST_F(SceneLifetimeTest, AZeroDelayReturnsAtTheNextResumeAndADeactivationRestartsAFullDelay)
{
    ReturnToPoolAfterDelay* giveBack = nullptr;
    PrefabPool* pool = PoolOfOne(0.0f, &giveBack);
    auto* effect = KestrumEngine::StrictCast<GameObject>(pool->Take());
    // Had the return happened inside Take, the caller would receive a copy that is already parked.
    EXPECT_TRUE(effect->get_activeSelf()) << "the zero wait still waits for the engine's resume";
    m_Loop->RunFrame();
    EXPECT_FALSE(effect->get_activeSelf());
    EXPECT_EQ(pool->get_FreeCount(), 1);

    // The only copy is parked again, so giveBack still belongs to the copy that the next take
    // returns.
    giveBack->Delay = 1.0f;
    effect = KestrumEngine::StrictCast<GameObject>(pool->Take());
    // Three frames are 0.75 s, a quarter second short of the delay.
    m_Loop->RunFrames(3);
    effect->SetActive(false);
    EXPECT_EQ(giveBack->timer, nullptr) << "deactivation stops the timer";
    effect->SetActive(true);
    // Counted from the take, 1.5 s have now run. A timer that had merely carried on would have
    // returned the effect by now.
    m_Loop->RunFrames(3);
    EXPECT_TRUE(effect->get_activeSelf()) << "three quarters into the fresh full second";
    EXPECT_EQ(pool->get_FreeCount(), 0);
    // This brings the fresh delay to 1.25 s, past its full second.
    m_Loop->RunFrames(2);
    EXPECT_FALSE(effect->get_activeSelf());
    EXPECT_EQ(pool->get_FreeCount(), 1);
}

TEST_F(SceneLifetimeTest, WithoutAPoolOfItsNameTheObjectIsDestroyedAfterOneErrorLine)
{
    GameObject* stray = Made("Stray Flash");
    auto* giveBack = stray->AddComponent<ReturnToPoolAfterDelay>();
    giveBack->Delay = 0.25f;
    giveBack->PoolName = corvane::String::New("pool_Nowhere");
    // The object was active when the component was added, before its fields were set. The restart
    // makes the timer run with the delay and pool name given above.
    giveBack->StopTimer();
    giveBack->StartTimer();
    m_Loop->RunFrames(3);
    EXPECT_FALSE(EngineObject::op_Implicit(stray));
    // The missing pool's name is counted as well, so the log must say which pool was looked for.
    EXPECT_EQ(ErrorsContaining(ReturnToPoolAfterDelay::kNoPoolError), 1);
    EXPECT_EQ(ErrorsContaining("pool_Nowhere"), 1);
}
}
