/*
 * Follows pooled loot drops from spawning through their flight and landing to their collection and
 * their return to the pool. The static events of LootDrop and the callbacks given to a single drop
 * all end in DropNotes, which writes them into one shared list, so a test can compare kinds,
 * payloads and order at once. The fixture binds the events before it makes a spawner and unbinds
 * them before it destroys anything. Time passes only as a test runs frames of a quarter second, so
 * durations are counted in frames.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/ComponentPool.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/Scenes/Views/LootSpawner.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace loot_drop_tests
{
// Notes each event of the drops as "<kind> <payload>", and each finished or tapped-at call.
class DropNotes : public corvane::Object
{
    CORVANE_CLASS(DropNotes, corvane::Object)
    static void Note(const std::string& text) { s_Notes.push_back(text); }
    // The cast is unchecked: each drop in these tests must carry a corvane::String as its payload.
    static std::string Name(corvane::Object* payload) { return static_cast<corvane::String*>(payload)->ToUtf8(); }
    static void OnCollected(corvane::Object* payload, bool tapped)
    {
        // The flag alone separates the two ways to be collected: "tapped coin" for a tap,
        // "collected coin" for a delay or a collecting call.
        Note((tapped ? "tapped " : "collected ") + Name(payload));
    }
    static void OnSpawned(corvane::Object* payload) { Note("spawned " + Name(payload)); }
    static void OnLanded(corvane::Object* payload) { Note("landed " + Name(payload)); }
    static void OnFinished() { Note("finished"); }
    static void OnTappedAt(KestrumEngine::Vector3 position)
    {
        // The cast drops the fraction, so a drop lying at x = 10 is noted as "tapped at 10".
        Note("tapped at " + std::to_string(static_cast<int>(position.x)));
    }
    // Static because the handlers have no instance to write to. It outlives a test, so SetUp
    // empties it.
    static inline std::vector<std::string> s_Notes;
};
}

// Registers the handlers so that Noting can find them by name. A new handler has to be added here
// as well before a delegate can be bound to it.
CORVANE_DEFINE_CLASS(loot_drop_tests::DropNotes, GameAssembly, "Tests", "DropNotes", corvane::kClassPublic,
                     CORVANE_METHOD(OnCollected), CORVANE_METHOD(OnSpawned), CORVANE_METHOD(OnLanded),
                     CORVANE_METHOD(OnFinished), CORVANE_METHOD(OnTappedAt))

namespace loot_drop_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Builds a delegate without a target, as the handlers are static. The name and the argument count
// must match a method registered for DropNotes, because the lookup's result is dereferenced at
// once.
template<class Delegate>
Delegate* Noting(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<DropNotes>().FindMethod(method, arguments)));
}

// A spawner at (10, 0, 0) throwing drops of a template (sprite renderer, box collider, drop) over
// frames of 0.25 s: a flight of 1 s with an arc of 50, collected after 1 s of lying.
class LootDropTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        DropNotes::s_Notes.clear();
        LootDrop::Collected = Noting<LootDrop::CollectedEvent>("OnCollected", 2);
        LootDrop::Spawned = Noting<LootDropEvent>("OnSpawned", 1);
        LootDrop::Landed = Noting<LootDropEvent>("OnLanded", 1);
        m_Template = GameObject::New(corvane::String::New("Drop template"));
        // Made inactive before its components are added, so the template does not act as a drop in
        // the scene itself.
        m_Template->SetActive(false);
        m_Template->AddComponent<KestrumEngine::SpriteRenderer>();
        m_Template->AddComponent<KestrumEngine::BoxCollider2D>();
        m_Template->AddComponent<LootDrop>();
        m_Spawner = NewSpawner(false);
    }
    void TearDown() override
    {
        // Destroying a spawner collects the drops it still has out. With the events unbound first,
        // that no longer reaches the notes.
        LootDrop::Collected = nullptr;
        LootDrop::Spawned = nullptr;
        LootDrop::Landed = nullptr;
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        // Goes after the spawners, which refer to it as their dropPrefab.
        KestrumEngine::Object::DestroyImmediate(m_Template);
        GameFixture::TearDown();
    }
    // Made inactive so that its fields are set before it wakes.
    LootSpawner* NewSpawner(bool withArea)
    {
        GameObject* object = GameObject::New(corvane::String::New("Spawner"));
        m_Objects.push_back(object);
        object->SetActive(false);
        object->get_transform()->set_position(Vector3{10.0f, 0.0f, 0.0f});
        if (withArea)
        {
            // With the spawner at x = 10, the offset of 1 and half the width of 4 put the area
            // from x = 9 to 13; a height of 2 puts it from y = -1 to 1.
            auto* box = object->AddComponent<KestrumEngine::BoxCollider2D>();
            box->set_size(KestrumEngine::Vector2{4.0f, 2.0f});
            box->set_offset(KestrumEngine::Vector2{1.0f, 0.0f});
        }
        auto* spawner = object->AddComponent<LootSpawner>();
        spawner->dropPrefab = m_Template->GetComponent<LootDrop>();
        spawner->arcHeight = 50.0f;
        spawner->flightDuration = 1.0f;
        spawner->collectDelay = 1.0f;
        // Without jitter the moment of collection is exact and can be counted in frames.
        spawner->collectDelayJitter = 0.0f;
        object->SetActive(true);
        return spawner;
    }
    // Spawns from m_Spawner as it is at the time of the call, so a test that replaces the spawner
    // also redirects this and Active.
    LootDrop* Spawn(const char* payload, KestrumEngine::Transform* target = nullptr)
    {
        return m_Spawner->Spawn(nullptr, nullptr, corvane::String::New(payload), target, nullptr,
                                Noting<LootDropTappedAt>("OnTappedAt", 1), Noting<System::Action>("OnFinished", 0),
                                0.0f, 0.0f, 0.0f);
    }
    // Counts the drops now out of the pool. A drop counts until it is finished or released, not
    // just until it is collected.
    int32_t Active() { return m_Spawner->get_Pool()->get_IssuedCount(); }

    GameObject* m_Template = nullptr;
    LootSpawner* m_Spawner = nullptr;
    corvane::RootedVector<GameObject*> m_Objects;
};

using Notes = std::vector<std::string>;

TEST_F(LootDropTest, ADropFliesAlongItsArcLandsOnItsEndAndIsCollectedAfterItsIdleDelay)
{
    LootDrop* drop = Spawn("coin");
    EXPECT_EQ(DropNotes::s_Notes, Notes{"spawned coin"});
    // Four frames of 0.25 s make up the flight of 1 s. x runs evenly from 0 to 10, and y fits 4 *
    // 50 * t * (1 - t): 37.5 at a quarter, 50 half way, 37.5 again at three quarters and 0 at the
    // end.
    const struct
    {
        float x;
        float y;
        bool flying;
    } frames[] = {{2.5f, 37.5f, true}, {5.0f, 50.0f, true}, {7.5f, 37.5f, true}, {10.0f, 0.0f, false}};
    for (const auto& expected : frames)
    {
        drop->OnTapped();
        EXPECT_FALSE(drop->collected) << "a tap in flight does nothing";
        m_Loop->RunFrame();
        SCOPED_TRACE(m_Loop->GetFrame());
        const Vector3 position = drop->get_transform()->get_position();
        EXPECT_FLOAT_EQ(position.x, expected.x);
        EXPECT_FLOAT_EQ(position.y, expected.y) << "the arc peaks at its height half way";
        EXPECT_EQ(drop->flying, expected.flying);
    }
    const Vector3 end = drop->get_transform()->get_position();
    EXPECT_GE(end.z, 0.0f);
    EXPECT_LT(end.z, 0.01f) << "only the depth jitter moves a drop off a spawner without an area";
    EXPECT_EQ(DropNotes::s_Notes, (Notes{"spawned coin", "landed coin"}));

    // Four frames of lying add up to exactly 1 s, which is not yet past the delay. The fifth makes
    // it 1.25 s and collects the drop.
    m_Loop->RunFrames(4);
    EXPECT_FALSE(drop->collected) << "1 s of lying is not past the delay";
    m_Loop->RunFrame();
    EXPECT_TRUE(drop->collected);
    EXPECT_EQ(DropNotes::s_Notes, (Notes{"spawned coin", "landed coin", "collected coin", "finished"}))
        << "without a target the drop is finished where it lies";
    EXPECT_EQ(Active(), 0) << "and back in the pool";
    // The drop is already back in the pool here. Neither a tap nor two more seconds may add a
    // fifth note.
    drop->OnTapped();
    m_Loop->RunFrames(8);
    EXPECT_EQ(DropNotes::s_Notes.size(), 4u) << "a collected drop takes no more taps or collections";
}

TEST_F(LootDropTest, ADropWithANegativeDelayLiesUntilTappedAndATapIsCountedOnce)
{
    m_Spawner->collectDelay = -1.0f;
    LootDrop* drop = Spawn("gem");
    // Ten seconds: one of flight and nine of lying. A negative delay switches the timed collection
    // off instead of collecting at once.
    m_Loop->RunFrames(40);
    EXPECT_FALSE(drop->collected);
    drop->OnTapped();
    // The first tap has collected the drop, so the second tap and the direct Collect must add
    // nothing. In the notes the position callback comes before the event, and the finish comes
    // last.
    drop->OnTapped();
    drop->Collect(false);
    EXPECT_EQ(DropNotes::s_Notes, (Notes{"spawned gem", "landed gem", "tapped at 10", "tapped gem", "finished"}));
}

TEST_F(LootDropTest, TheAreaPlacesTheEndsAndThePoolGrowsPastItsSizeAndIsCollectedAllAtOnce)
{
    // The spawner from SetUp is only replaced as the current one; it stays in m_Objects and is
    // destroyed with the rest.
    m_Spawner = NewSpawner(true);
    EXPECT_EQ(m_Spawner->get_Pool()->get_Count(), LootSpawner::kPoolSize);
    std::vector<LootDrop*> drops;
    for (int i = 0; i < 26; ++i)
        drops.push_back(Spawn("coin"));
    EXPECT_EQ(Active(), 26) << "the 26th drop grew the pool";
    // One second, after which each drop lies on its own end point inside the area.
    m_Loop->RunFrames(4);
    for (LootDrop* drop : drops)
    {
        const Vector3 end = drop->get_transform()->get_position();
        EXPECT_GE(end.x, 9.0f);
        EXPECT_LE(end.x, 13.0f) << "the area is 4 wide around the spawner plus its offset of 1";
        EXPECT_GE(end.y, -1.0f);
        EXPECT_LE(end.y, 1.0f);
    }
    // Drops the spawn and landing notes, so that what is counted next comes from CollectAll alone.
    DropNotes::s_Notes.clear();
    m_Spawner->CollectAll();
    EXPECT_EQ(std::count(DropNotes::s_Notes.begin(), DropNotes::s_Notes.end(), "collected coin"), 26)
        << "once per drop, not by tap";
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(m_Spawner->get_Pool()->get_Count(), 26);
}

TEST_F(LootDropTest, AnEffectPlaysWhereTheDropLiesAndATargetIsFlownToBeforeTheDropIsFinished)
{
    GameObject* effectObject = GameObject::New(corvane::String::New("Sparkle"));
    m_Objects.push_back(effectObject);
    auto* effect = effectObject->AddComponent<AttachToAnchor>();
    effect->delay = 0.5f;
    // Called directly because the Spawn helper passes no effect. This drop also has no tapped-at
    // callback.
    LootDrop* withEffect = m_Spawner->Spawn(nullptr, effect, corvane::String::New("sparkle"), nullptr, nullptr, nullptr,
                                            Noting<System::Action>("OnFinished", 0), 0.0f, 0.0f, 0.0f);
    GameObject* targetObject = GameObject::New(corvane::String::New("Target"));
    m_Objects.push_back(targetObject);
    targetObject->get_transform()->set_position(Vector3{-20.0f, 30.0f, 0.0f});
    LootDrop* toTarget = Spawn("coin", targetObject->get_transform());
    // Both drops have landed but lain for no time yet, so it is CollectAll and not their delay
    // that collects them.
    m_Loop->RunFrames(4);
    m_Spawner->CollectAll();
    ASSERT_EQ(withEffect->get_transform()->get_childCount(), 1);
    EXPECT_TRUE(withEffect->get_transform()->GetChild(0)->GetComponent<AttachToAnchor>()->shown);
    // Only the sprite is hidden. The drop's object has to stay, because the effect plays as its
    // child.
    EXPECT_FALSE(withEffect->GetComponent<KestrumEngine::SpriteRenderer>()->get_enabled());
    EXPECT_EQ(Active(), 2) << "neither is finished yet";
    // 0.75 s is enough for the effect's delay of 0.5 s and for the flight to the target.
    m_Loop->RunFrames(3);
    EXPECT_EQ(Active(), 0);
    EXPECT_EQ(std::count(DropNotes::s_Notes.begin(), DropNotes::s_Notes.end(), "finished"), 2);
    // The drop has already gone back to the pool, which leaves its position where the flight
    // ended.
    const Vector3 arrived = toTarget->get_transform()->get_position();
    EXPECT_FLOAT_EQ(arrived.x, -20.0f);
    EXPECT_FLOAT_EQ(arrived.y, 30.0f);
}

TEST_F(LootDropTest, ReleasedDropsGoBackSilentlyAndSettledOnesAreCollectedInFlight)
{
    Spawn("released");
    m_Spawner->ReleaseAll();
    EXPECT_EQ(Active(), 0);
    // Three seconds, well past the 1 s of flight and 1 s of lying that would have landed and
    // collected the drop had it still been running.
    m_Loop->RunFrames(12);
    EXPECT_EQ(DropNotes::s_Notes, Notes{"spawned released"}) << "no landing, collection or finish";

    DropNotes::s_Notes.clear();
    LootDrop* flying = Spawn("flying");
    m_Loop->RunFrame();
    ASSERT_TRUE(flying->flying);
    // Collects the drop after one of its four flight frames. It skips the landing, so no "landed"
    // note appears between the spawn and the collection.
    m_Spawner->SettleAll(true);
    EXPECT_EQ(DropNotes::s_Notes, (Notes{"spawned flying", "collected flying", "finished"}));
    EXPECT_EQ(Active(), 0);
    m_Spawner->SettleAll(true);
    EXPECT_EQ(DropNotes::s_Notes.size(), 3u) << "settled once";
}

TEST_F(LootDropTest, AScenesDropsStillInFlightOrLyingAreCollectedWhenItCloses)
{
    LootDrop* lying = Spawn("lying");
    m_Loop->RunFrames(4);
    // Bound to the same handler as the finish callback. The single "finished" expected below comes
    // from here: closing the scene collects both drops but does not run the finish callbacks they
    // got from Spawn.
    lying->collectedCallback = Noting<LootDropCollectedCallback>("OnFinished", 0);
    LootDrop* flying = Spawn("flying");
    // The first drop has lain for only 0.25 s of its 1 s delay by now, so both are still
    // uncollected when the spawner goes.
    m_Loop->RunFrame();
    ASSERT_TRUE(flying->flying);
    DropNotes::s_Notes.clear();
    KestrumEngine::Object::DestroyImmediate(m_Spawner->get_gameObject());
    // Sorted because the order in which the two drops are collected does not matter here.
    std::sort(DropNotes::s_Notes.begin(), DropNotes::s_Notes.end());
    EXPECT_EQ(DropNotes::s_Notes, (Notes{"collected flying", "collected lying", "finished"}))
        << "each once, the launcher's callback of the lying drop too";
}
}
