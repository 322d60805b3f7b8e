/*
 * Checks how a tap's burst is scaled, shown and hidden, and how a fixed ring of bursts is shared
 * between taps. The fixture builds each burst on a game object with one particle system and has it
 * destroyed at tear-down. Play puts a burst at the tap and shows it; a later Update notices that
 * the particles are gone and hides it, so tests that end the particles call Update by hand. The
 * pool test rests on this, since a slot can be used again once its burst has hidden itself.
 */
#include "Game/Views/Screens/TapBurstEffect.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/UI/Canvas.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace tap_burst_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::ParticleSystem;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

class TapBurstTest : public kestrum::test::ScreenFixture
{
protected:
    // The burst and its particle system share one host. scaleCurve is left unset here, so the
    // scale test starts without a curve and NewPool sets its own.
    TapBurstEffect* NewBurst(const char* name)
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str(name)));
        auto* burst = host->AddComponent<TapBurstEffect>();
        burst->particles = corvane::Array<ParticleSystem*>::New(1);
        (*burst->particles)[0] = host->AddComponent<ParticleSystem>();
        return burst;
    }
    TapBurstPool* NewPool()
    {
        GameObject* canvasHost = DestroyedAtTearDown(GameObject::New(Str("Canvas")));
        auto* canvas = canvasHost->AddComponent<KestrumEngine::Canvas>();
        TapBurstEffect* prefab = NewBurst("Burst Prefab");
        prefab->scaleCurve = KestrumEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        // The prefab is hidden before the pool copies it, and the slots are expected to start
        // hidden as well.
        prefab->get_gameObject()->SetActive(false);
        GameObject* poolHost = DestroyedAtTearDown(GameObject::New(Str("Bursts")));
        // The host stays inactive until canvas and prefab are set, because the pool fills its
        // slots when the host is activated and needs both by then.
        poolHost->SetActive(false);
        auto* pool = poolHost->AddComponent<TapBurstPool>();
        pool->canvas = canvas;
        pool->prefab = prefab;
        poolHost->SetActive(true);
        return pool;
    }
    static TapBurstEffect* Slot(TapBurstPool* pool, size_t i) { return (*pool->pool)[i]; }
};

TEST_F(TapBurstTest, TheScaleFollowsTheStrengthBetweenTheTwoLimits)
{
    TapBurstEffect* burst = NewBurst("Burst");
    // Strengths from 1e-6 to 0.03 map onto scales from 0.6 to 1. A strength of 0.015 lies about
    // half way and gives 0.6 + 0.4 * 0.5 = 0.8. Values beyond the ends are clamped: 5 gives 1,
    // while -1 and 1e-7 give 0.6. Exactly 0 is a case of its own and gives full scale.
    const struct
    {
        float strength;
        float scale;
    } cases[] = {
        {0.0f, 1.0f},  {0.015f, 0.6f + 0.4f * (0.015f - 1e-6f) / (0.03f - 1e-6f)},
        {5.0f, 1.0f},  {-1.0f, 0.6f},
        {1e-7f, 0.6f}, {0.03f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(burst->GetScale(c.strength), c.scale, 1e-5f) << "strength " << c.strength;
    EXPECT_NEAR(burst->GetScale(0.015f), 0.8f, 1e-4f);

    // Along a curve that stays at its start for the first half and then rises to the end.
    auto* keys = corvane::Array<KestrumEngine::Keyframe>::New(3);
    (*keys)[0] = KestrumEngine::Keyframe{0.0f, 0.0f, 0.0f, 0.0f};
    (*keys)[1] = KestrumEngine::Keyframe{0.5f, 0.0f, 0.0f, 2.0f};
    (*keys)[2] = KestrumEngine::Keyframe{1.0f, 1.0f, 2.0f, 0.0f};
    burst->scaleCurve = KestrumEngine::AnimationCurve::New(keys);
    // A quarter of the range falls on the flat half of the curve, so the scale stays at 0.6. Three
    // quarters falls midway up the rise, where the curve gives 0.5 and the scale is 0.8.
    EXPECT_NEAR(burst->GetScale(0.0075f), 0.6f, 1e-4f);
    EXPECT_NEAR(burst->GetScale(0.0225f), 0.8f, 1e-3f);
    burst->scaleCurve = KestrumEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(burst->GetScale(0.015f), 0.8f, 1e-4f);
}

TEST_F(TapBurstTest, PlayShowsTheBurstAtTheTapScaledAndItHidesWhenItsParticlesEnd)
{
    TapBurstEffect* burst = NewBurst("Burst");
    // Hidden first, so that the active state checked below comes from Play.
    burst->get_gameObject()->SetActive(false);
    burst->Play(5.0f, 120.0f, 80.0f);
    EXPECT_TRUE(burst->get_IsActive());
    const KestrumEngine::Vector3 at = burst->get_transform()->get_position();
    EXPECT_FLOAT_EQ(at.x, 120.0f);
    EXPECT_FLOAT_EQ(at.y, 80.0f);
    EXPECT_FLOAT_EQ(at.z, TapBurstEffect::kDepth);
    ParticleSystem* particles = (*burst->particles)[0];
    EXPECT_TRUE(particles->get_isPlaying());
    EXPECT_FLOAT_EQ(particles->get_transform()->get_localScale().x, 1.0f);

    burst->Update();
    EXPECT_TRUE(burst->get_IsActive()) << "still playing";
    // The particles end: stopped, and their last ones gone.
    particles->Stop(false);
    particles->Clear(false);
    burst->Update();
    EXPECT_FALSE(burst->get_IsActive());
}

TEST_F(TapBurstTest, ThePoolHandsOutItsBurstsInTurnAndATapOnABusySlotShowsNothing)
{
    TapBurstPool* pool = NewPool();
    ASSERT_EQ(pool->pool->get_Length(), TapBurstPool::poolSize);
    for (int32_t i = 0; i < TapBurstPool::poolSize; ++i)
    {
        EXPECT_FALSE(Slot(pool, static_cast<size_t>(i))->get_IsActive());
        EXPECT_EQ(Slot(pool, static_cast<size_t>(i))->canvas, pool->canvas);
        EXPECT_NEAR(Slot(pool, static_cast<size_t>(i))->GetScale(0.015f), 0.8f, 1e-4f) << "the prefab's curve";
        EXPECT_EQ(Slot(pool, static_cast<size_t>(i))->get_transform()->get_parent(), pool->canvas->get_transform());
    }

    for (int32_t tap = 0; tap < TapBurstPool::poolSize; ++tap)
        pool->Spawn(nullptr, 0.01f, 10.0f * static_cast<float>(tap), 5.0f);
    for (int32_t i = 0; i < TapBurstPool::poolSize; ++i)
        EXPECT_TRUE(Slot(pool, static_cast<size_t>(i))->get_IsActive()) << i;
    // Twenty taps have used each slot once, and the index has wrapped from 19 back to 0.
    EXPECT_EQ(pool->nextIndex, 0);

    // The 21st tap finds slot 0 still playing: no burst moves, and slot 0 stays next.
    pool->Spawn(nullptr, 0.01f, 999.0f, 999.0f);
    // Tap 0 placed slot 0 at x = 10 * 0, so 0 here means the refused tap did not move it.
    EXPECT_FLOAT_EQ(Slot(pool, 0)->get_transform()->get_position().x, 0.0f);
    EXPECT_EQ(pool->nextIndex, 0);

    // Slot 0 ends and hides itself; slot 1 also ends, but the next tap is slot 0's.
    for (size_t i : {0u, 1u})
    {
        (*Slot(pool, i)->particles)[0]->Stop(false);
        (*Slot(pool, i)->particles)[0]->Clear(false);
        // Clearing the particles does not free a slot by itself; Update has to see it and hide the
        // object.
        Slot(pool, i)->Update();
    }
    pool->Spawn(nullptr, 0.01f, 999.0f, 999.0f);
    EXPECT_TRUE(Slot(pool, 0)->get_IsActive());
    EXPECT_FLOAT_EQ(Slot(pool, 0)->get_transform()->get_position().x, 999.0f);
    EXPECT_EQ(pool->nextIndex, 1);
}
}
