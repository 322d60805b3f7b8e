/*
 * Sends effects through the spawner's pools, which are kept per prefab in one set for placed
 * effects and one for flying ones. The static calls go through the enabled spawner, while SpawnAt
 * and Launch are called on the instance itself. A flight runs on a position tween, reports its
 * arrival through a delegate and gives its instance back to the pool, either before that report or
 * some frames after it. The tests read the pools' issued and free lists directly to see which
 * instance is where.
 */
#include "Game/Views/TapLoop/EffectSpawner.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace effect_spawner_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Notes, at its arrival callback, how many flying instances were still out of their pool.
class ArrivalNote : public corvane::Object
{
    CORVANE_CLASS(ArrivalNote, corvane::Object)

public:
    void Arrived()
    {
        ++arrivals;
        // The lookup relies on the prefab's pool existing, which it does because the arriving
        // instance was taken from it.
        issuedAtArrival = spawner->flyingPools->get_Item(prefab)->get_IssuedCount();
    }

    EffectSpawner* spawner = nullptr;
    GameObject* prefab = nullptr;
    int32_t arrivals = 0;
    // No count can be -1, so this value shows that no arrival has been noted.
    int32_t issuedAtArrival = -1;
};

class EffectSpawnerTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Spawner = DestroyedAtTearDown(GameObject::New(Str("Spawner")))->AddComponent<EffectSpawner>();
        // The spawner stands away from the origin so that world and local positions differ: world
        // (10, 30) is local (0, 10).
        m_Spawner->get_transform()->set_position(Vector3{10.0f, 20.0f, 0.0f});
        m_Flying = DestroyedAtTearDown(GameObject::New(Str("Flying")));
        m_Flying->AddComponent<KitTweenPosition>()->length = 0.5f;
        // The template is switched off so that it neither shows nor runs its own tween; the
        // spawner switches on the copies it hands out.
        m_Flying->SetActive(false);
    }
    ArrivalNote* NewNote()
    {
        auto* note = static_cast<ArrivalNote*>(corvane::NewObject(corvane::ClassOf<ArrivalNote>()));
        note->spawner = m_Spawner;
        note->prefab = m_Flying;
        return note;
    }
    static System::Action* ArrivalOf(ArrivalNote* note)
    {
        // The method is looked up by name with no parameters and the result is dereferenced at
        // once, so Arrived must stay registered under this name in the class definition at the end
        // of the file.
        return static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), note, *corvane::ClassOf<ArrivalNote>().FindMethod("Arrived", 0)));
    }
    // Usable only after m_Flying has been launched, since a spawner starts without pools.
    ComponentPool<KitTweenPosition>* FlyingPool() { return m_Spawner->flyingPools->get_Item(m_Flying); }

    EffectSpawner* m_Spawner = nullptr;
    GameObject* m_Flying = nullptr;
};

TEST_F(EffectSpawnerTest, WithoutAnEnabledSpawnerOrWithoutAPrefabNothingIsShown)
{
    EXPECT_FALSE(EffectSpawner::Spawn(nullptr, Vector3{}));
    EXPECT_FALSE(EffectSpawner::SpawnFlying(nullptr, nullptr, 0.0f, 1.0f, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}));
    // Neither count can be negative, so a sum of 0 shows that a null prefab made no entry in
    // either set.
    EXPECT_EQ(m_Spawner->flyingPools->get_Count() + m_Spawner->placedPools->get_Count(), 0);

    m_Spawner->set_enabled(false);
    // Disabling the spawner clears the instance that the static calls depend on, so a valid prefab
    // is refused as well.
    EXPECT_EQ(EffectSpawner::get_Instance(), nullptr);
    EXPECT_FALSE(EffectSpawner::Spawn(m_Flying, Vector3{}));
    EXPECT_FALSE(EffectSpawner::SpawnFlying(m_Flying, nullptr, 0.0f, 1.0f, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(m_Spawner->get_transform()->get_childCount(), 0) << "nothing made";

    // A flying prefab without a position tween cannot fly: logged.
    m_Spawner->set_enabled(true);
    // This prefab has no KitTweenPosition, and its name ends the logged message, which must appear
    // exactly once.
    GameObject* still = DestroyedAtTearDown(GameObject::New(Str("Still")));
    EXPECT_FALSE(EffectSpawner::SpawnFlying(still, nullptr, 0.0f, 1.0f, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(ErrorsContaining("A flying effect needs a position tween: Still"), 1);
}

TEST_F(EffectSpawnerTest, APlacedEffectStandsAtItsWorldPositionUnderTheSpawnerAndIsReused)
{
    GameObject* placed = DestroyedAtTearDown(GameObject::New(Str("Placed")));
    // The prefab is inactive, so the active state checked below must have been set by the spawner.
    placed->SetActive(false);
    ASSERT_TRUE(EffectSpawner::Spawn(placed, Vector3{4.0f, 5.0f, 1.0f}));
    ComponentPool<KestrumEngine::Transform>* pool = m_Spawner->placedPools->get_Item(placed);
    ASSERT_EQ(pool->get_IssuedCount(), 1);
    KestrumEngine::Transform* effect = pool->issued->get_Item(0);
    EXPECT_EQ(effect->get_parent(), m_Spawner->get_transform());
    EXPECT_TRUE(effect->get_gameObject()->get_activeSelf());
    const Vector3 at = effect->get_position();
    EXPECT_FLOAT_EQ(at.x, 4.0f);
    EXPECT_FLOAT_EQ(at.y, 5.0f);
    // Release switches the instance off and moves it to the free list, where the next spawn of the
    // same prefab finds it.
    pool->Release(effect);
    EXPECT_FALSE(effect->get_gameObject()->get_activeSelf());
    ASSERT_TRUE(m_Spawner->SpawnAt(placed, Vector3{}));
    EXPECT_EQ(pool->issued->get_Item(0), effect) << "the free instance is taken again";
    // The reused instance left the free list and no further copy was added to it.
    EXPECT_EQ(pool->get_FreeCount(), 0);
}

TEST_F(EffectSpawnerTest, AFlightTurnsAwayFromUpByTheUnsignedAngleOfItsDirection)
{
    // Each flight starts at the origin. Left and right both give 90 degrees because the angle to
    // up carries no sign, and the diagonal (3, 3) gives 45.
    const struct
    {
        Vector3 end;
        float angle;
    } flights[] = {{{0.0f, -3.0f, 0.0f}, 180.0f},
                   {{-3.0f, 0.0f, 0.0f}, 90.0f},
                   {{3.0f, 0.0f, 0.0f}, 90.0f},
                   {{0.0f, 3.0f, 0.0f}, 0.0f},
                   {{3.0f, 3.0f, 0.0f}, 45.0f}};
    for (const auto& flight : flights)
    {
        SCOPED_TRACE(flight.angle);
        KitTweenPosition* flown = m_Spawner->Launch(m_Flying, nullptr, 0.0f, 1.0f, Vector3{}, flight.end);
        ASSERT_NE(flown, nullptr);
        const KestrumEngine::Quaternion expected = KestrumEngine::Quaternion::Euler(0.0f, 0.0f, flight.angle);
        const KestrumEngine::Quaternion turned = flown->get_transform()->get_localRotation();
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::fabs(KestrumEngine::Quaternion::Dot(turned, expected)), 1.0f, 1e-5f);
        // From and to are taken relative to the spawner.
        EXPECT_FLOAT_EQ(flown->startValue.x, -10.0f);
        // The spawner's position is subtracted: start x is 0 - 10 = -10, and an end y of -3
        // becomes -3 - 20 = -23.
        EXPECT_FLOAT_EQ(flown->endValue.y, flight.end.y - 20.0f);
    }
}

TEST_F(EffectSpawnerTest, AnArrivalReturnsTheInstanceAfterTheDelayOrBeforeTheCallbackWithoutOne)
{
    // The delay is b - a. With 0.5 - 1.0 = -0.5 there is none, and the instance is back before the
    // callback, so 0 are issued. With 1.0 - 0.0 = 1.0 it is still out at the callback and returns
    // about four frames later.
    const struct
    {
        float a;
        float b;
        int32_t issuedAtArrival;
        int framesToReturn;
    } cases[] = {{1.0f, 0.5f, 0, 0}, {0.0f, 1.0f, 1, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.b - c.a);
        ArrivalNote* note = NewNote();
        ASSERT_TRUE(EffectSpawner::SpawnFlying(m_Flying, ArrivalOf(note), c.a, c.b, Vector3{10.0f, 20.0f, 0.0f},
                                               Vector3{10.0f, 30.0f, 0.0f}));
        ASSERT_TRUE(RunFramesUntil([&] { return note->arrivals > 0; }, 10));
        EXPECT_EQ(note->arrivals, 1);
        EXPECT_EQ(note->issuedAtArrival, c.issuedAtArrival);
        // The instance is in the issued or the free list depending on the case. Only one exists,
        // so index 0 finds it in both.
        KitTweenPosition* flown =
            FlyingPool()->get_IssuedCount() > 0 ? FlyingPool()->issued->get_Item(0) : FlyingPool()->free->get_Item(0);
        // World y 30 less the spawner's 20 is 10, and a returned instance keeps the position it
        // reached.
        EXPECT_FLOAT_EQ(flown->get_transform()->get_localPosition().y, 10.0f) << "it arrived at the end";
        int frames = 0;
        // The limit of 10 frames ends the loop even if the instance does not come back.
        while (FlyingPool()->get_IssuedCount() > 0 && frames < 10)
        {
            m_Loop->RunFrame();
            ++frames;
        }
        EXPECT_NEAR(frames, c.framesToReturn, 1);
        EXPECT_FALSE(flown->get_gameObject()->get_activeSelf());
        EXPECT_EQ(note->arrivals, 1) << "one arrival per flight";
    }
    EXPECT_EQ(FlyingPool()->get_FreeCount(), 1) << "both flights used the one instance";
}

TEST_F(EffectSpawnerTest, AComponentPoolTakesBackOnlyWhatItHandedOut)
{
    // The pool makes its two copies up front, so taking one leaves one free.
    auto* pool = ComponentPool<KestrumEngine::Transform>::New(2, m_Spawner->get_transform(), m_Flying->get_transform());
    EXPECT_EQ(pool->get_FreeCount(), 2);
    KestrumEngine::Transform* first = pool->Take();
    pool->Release(m_Flying->get_transform());
    EXPECT_EQ(pool->get_FreeCount(), 1) << "the prefab itself was never handed out";
    // The destroyed copy stays in the free list, so Take has to pass over it and make a new one.
    KestrumEngine::Object::DestroyImmediate(pool->free->get_Item(0)->get_gameObject());
    KestrumEngine::Transform* second = pool->Take();
    EXPECT_NE(second, first);
    // A reference can be non-null while its object is destroyed; op_Implicit is the test for a
    // live object.
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(second)) << "a destroyed free copy is replaced";
    pool->Release(first);
    // The first release brings the free count from 0 to 1, and the repeat must not list the same
    // copy twice.
    pool->Release(first);
    EXPECT_EQ(pool->get_FreeCount(), 1) << "a copy comes back once";
}
}

// Registers Arrived for the lookup by name in ArrivalOf; without this entry the delegate could not
// be bound.
CORVANE_DEFINE_CLASS(effect_spawner_tests::ArrivalNote, GameAssembly, "Tests", "ArrivalNote", corvane::kClassPublic,
                     CORVANE_METHOD(Arrived))
