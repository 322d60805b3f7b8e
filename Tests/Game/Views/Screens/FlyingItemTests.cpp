/*
 * Flies items from a start to a target frame by frame, launches them in bursts from a pool, and
 * ends a spawned effect by hand. Time moves through Frame alone, so each expectation follows from
 * the number of frames and their length. Arrivals and finished effects both report to one static
 * counter, which SetUp sets back to zero. The pool copies its items from a prefab, so the prefab
 * has to be set up before the pool wakes.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/Screens/FlyingItem.h"
#include "Game/Views/Screens/SpawnedEffect.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace flying_item_tests
{
// Counts the arrivals it hears.
class ArrivalCount : public corvane::Object
{
    CORVANE_CLASS(ArrivalCount, corvane::Object)

public:
    // Static and without parameters, so it can serve as a System::Action with a null target; both
    // the flights and the effect use it.
    static void Arrived() { ++s_Count; }
    static inline int s_Count = 0;
};
}

CORVANE_DEFINE_CLASS(flying_item_tests::ArrivalCount, GameAssembly, "Tests", "ArrivalCount", corvane::kClassPublic,
                     CORVANE_METHOD(Arrived))

namespace flying_item_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A counter at the pool and a start beside it; items fly for 1 s, frames are 0.25 s.
class FlyingItemTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ArrivalCount::s_Count = 0;
        m_Root = DestroyedAtTearDown(GameObject::New(Str("Screen")));
        m_Root->AddComponent<RectTransform>();
        m_Start = Rect("Start", m_Root);
        // Off both axes of the target, so a launch that ignored the start's x or y would show in
        // the first test.
        m_Start->set_anchoredPosition(Vector2(-100.0f, 40.0f));
        GameObject* prefab = DestroyedAtTearDown(GameObject::New(Str("Coin")));
        prefab->AddComponent<RectTransform>();
        m_Prefab = prefab->AddComponent<FlyingItem>();
        prefab->SetActive(false);
    }

    // The new object is not registered for teardown itself; it hangs under its parent, which for
    // these tests is m_Root.
    RectTransform* Rect(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(Str(name));
        auto* rect = host->AddComponent<RectTransform>();
        rect->SetParent(parent->get_transform(), false);
        return rect;
    }
    // The counter is switched off before the pool is added and on again after itemPrefab is set,
    // so the pool finds its prefab when it wakes. Added to an active object, it would wake with
    // the prefab still null.
    FlyingItemPool* Pool()
    {
        RectTransform* counter = Rect("Counter", m_Root);
        counter->get_gameObject()->SetActive(false);
        auto* pool = counter->get_gameObject()->AddComponent<FlyingItemPool>();
        pool->itemPrefab = m_Prefab;
        counter->get_gameObject()->SetActive(true);
        return pool;
    }
    // Reads kPoolSize entries of the pool's items, so the pool must have woken and filled them
    // first.
    static int Flying(FlyingItemPool* pool)
    {
        int busy = 0;
        for (int32_t i = 0; i < FlyingItemPool::kPoolSize; ++i)
            busy += (*pool->items)[static_cast<size_t>(i)]->get_Busy() ? 1 : 0;
        return busy;
    }

    GameObject* m_Root = nullptr;
    RectTransform* m_Start = nullptr;
    FlyingItem* m_Prefab = nullptr;
};

TEST_F(FlyingItemTest, AnItemFliesFromTheStartToTheTargetAndReportsEveryArrival)
{
    RectTransform* counter = Rect("Counter", m_Root);
    counter->set_anchoredPosition(Vector2(100.0f, 0.0f));
    FlyingItem* item = static_cast<GameObject*>(KestrumEngine::Object::Instantiate(m_Prefab->get_gameObject()))
                           ->GetComponent<FlyingItem>();
    item->get_transform()->SetParent(counter->get_transform(), false);
    auto* arrived = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<ArrivalCount>().FindMethod("Arrived", 0)));
    // The same item flies twice with one callback object. The count equals the flight number, 1
    // and then 2, if each arrival reports exactly once and the item can be launched again after
    // landing.
    for (int flight = 1; flight <= 2; ++flight)
    {
        item->Launch(m_Start->get_transform(), counter, arrived);
        EXPECT_TRUE(item->get_Busy());
        const Vector2 from = item->GetComponent<RectTransform>()->get_anchoredPosition();
        EXPECT_FLOAT_EQ(from.x, 100.0f - 200.0f) << "the start in the target's anchored space";
        EXPECT_FLOAT_EQ(from.y, 40.0f);
        // Two frames of 0.25 s are half of the 1 s flight. Between x = -100 and x = 100 the middle
        // is 0.
        Frame();
        Frame();
        EXPECT_FLOAT_EQ(item->GetComponent<RectTransform>()->get_anchoredPosition().x, 0.0f) << "half way";
        // The fourth frame completes the 1 s, and by then the item must have landed and reported.
        Frame();
        Frame();
        EXPECT_FALSE(item->get_Busy());
        EXPECT_EQ(ArrivalCount::s_Count, flight) << "the callback stays set";
    }
}

TEST_F(FlyingItemTest, ABurstLaunchesEveryTenthOfASecondAndSkipsItemsStillInFlight)
{
    // Frames of 0.05 s, a launch every second frame; items that stay in flight.
    m_Loop.reset();
    // The old loop is reset first because make_unique builds the new one before the assignment
    // would destroy the old; without the reset two loops would exist at once.
    m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(0.05f, 0.05f);
    // Set on the prefab before Pool copies it. The test runs 98 frames of 0.05 s, 4.9 s in all, so
    // no item launched here can land and free its place.
    m_Prefab->duration = 100.0f;
    FlyingItemPool* pool = Pool();
    ASSERT_EQ(Flying(pool), 0);
    pool->Spawn(3, m_Start->get_transform());
    std::vector<int> flying;
    for (int i = 0; i < 8; ++i)
    {
        Frame();
        flying.push_back(Flying(pool));
    }
    // Launches fall at 0.1, 0.2 and 0.3 s, which are frames 2, 4 and 6. The two last entries show
    // that a burst of 3 stops at 3.
    EXPECT_EQ(flying, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 3}));

    pool->Spawn(40, m_Start->get_transform());
    // 40 launches a tenth of a second apart take 4 s, and 90 frames last 4.5 s, so the whole burst
    // has been tried before the count is read. Three items are already in flight, so the later
    // launches find nothing free.
    for (int i = 0; i < 90; ++i)
        Frame();
    EXPECT_EQ(Flying(pool), FlyingItemPool::kPoolSize) << "at most the pool flies at once";
    EXPECT_EQ(pool->nextIndex, 0) << "the skipped launches did not move the index";
}

TEST_F(FlyingItemTest, ASpawnedEffectRunsItsCallbackOnceAtItsEndAndRemovesItself)
{
    EXPECT_EQ(SpawnedEffect::Spawn(nullptr, m_Root->get_transform(), nullptr), nullptr);
    GameObject* prefab = DestroyedAtTearDown(GameObject::New(Str("Sparkle")));
    // A scale other than 1 on the prefab shows that Spawn sets the copy's scale to 1 rather than
    // keeping the prefab's.
    prefab->get_transform()->set_localScale(KestrumEngine::Vector3(3.0f, 3.0f, 3.0f));
    auto* effectPrefab = prefab->AddComponent<SpawnedEffect>();
    auto* done = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<ArrivalCount>().FindMethod("Arrived", 0)));
    SpawnedEffect* effect = SpawnedEffect::Spawn(effectPrefab, m_Root->get_transform(), done);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->get_transform()->get_parent(), m_Root->get_transform());
    EXPECT_FLOAT_EQ(effect->get_transform()->get_localScale().x, 1.0f);
    // With removal off the effect outlives its first Done, which allows the second call that shows
    // the callback has been cleared.
    effect->destroyWhenDone = false;
    effect->Done();
    effect->Done();
    EXPECT_EQ(ArrivalCount::s_Count, 1) << "the callback is cleared once it ran";
    effect->destroyWhenDone = true;
    effect->Done();
    // The removal takes effect with the frame, not inside Done. The pointer itself stays non-null
    // afterwards, so op_Implicit is what tells whether the object still lives.
    Frame();
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(effect));
}
}
