/*
 * Taps and collects a loot drop and checks what it announces on its class-wide event. A static
 * listener turns each announcement into a line of text, so comparing one list covers the payload,
 * the tapped flag and the number of announcements. The fixture subscribes the listener before
 * creating the drop and clears the event before destroying it.
 */
#include "Game/GameAssembly.h"
#include "Game/Scenes/Views/LootDrop.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loot_drop_tests
{
// Notes each collection as "<payload> tapped|collected".
class CollectionNotes : public corvane::Object
{
    CORVANE_CLASS(CollectionNotes, corvane::Object)
    static void OnCollected(corvane::Object* payload, bool tapped)
    {
        // The cast is unchecked, so the payload must be a string; the fixture sets "coin" on each
        // drop.
        s_Notes.push_back(static_cast<corvane::String*>(payload)->ToUtf8() + (tapped ? " tapped" : " collected"));
    }
    static inline std::vector<std::string> s_Notes;
};
}

// The method has to be listed here for the fixture's FindMethod to find it.
CORVANE_DEFINE_CLASS(loot_drop_tests::CollectionNotes, GameAssembly, "Tests", "CollectionNotes", corvane::kClassPublic,
                     CORVANE_METHOD(OnCollected))

namespace loot_drop_tests
{
class LootDropTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The notes are static and outlast a test, so lines from an earlier one would spoil the
        // comparison.
        CollectionNotes::s_Notes.clear();
        // Assigned, not combined, which makes the listener the only subscriber. The lookup asks
        // for the overload with two parameters, the payload and the flag.
        LootDrop::Collected = static_cast<LootDrop::CollectedEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<LootDrop::CollectedEvent>(), nullptr,
                                           *corvane::ClassOf<CollectionNotes>().FindMethod("OnCollected", 2)));
        m_Object = KestrumEngine::GameObject::New(corvane::String::New("Coin"));
        m_Drop = m_Object->AddComponent<LootDrop>();
        m_Drop->payload = corvane::String::New("coin");
    }
    void TearDown() override
    {
        LootDrop::Collected = nullptr;
        KestrumEngine::Object::DestroyImmediate(m_Object);
        GameFixture::TearDown();
    }

    KestrumEngine::GameObject* m_Object = nullptr;
    LootDrop* m_Drop = nullptr;
};

TEST_F(LootDropTest, ADropIsCollectedOnceAndNotWhileItStillFlies)
{
    m_Drop->flying = true;
    m_Drop->OnTapped();
    EXPECT_FALSE(m_Drop->collected) << "a tap in flight does nothing";
    m_Drop->flying = false;
    // Three attempts follow once the drop has landed, and only this first tap counts. Had
    // Collect(false) gone through as well, the list would also hold "coin collected".
    m_Drop->OnTapped();
    m_Drop->OnTapped();
    m_Drop->Collect(false);
    EXPECT_TRUE(m_Drop->collected);
    EXPECT_EQ(CollectionNotes::s_Notes, std::vector<std::string>{"coin tapped"});
}

TEST_F(LootDropTest, TheGameCollectsADropWithoutATap)
{
    // The argument is the tapped flag: false is noted as "collected", while a collection through
    // OnTapped is noted as "tapped".
    m_Drop->Collect(false);
    EXPECT_EQ(CollectionNotes::s_Notes, std::vector<std::string>{"coin collected"});
}
}
