/*
 * Takes a chest of two rewards through opening, dismissing and running out, and checks the order
 * of its events. The chest's two static events call ChestNotes, which writes both kinds into one
 * list, so a single comparison covers what happened and when. Because list and events are static,
 * SetUp clears the list and TearDown empties the events.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Views/Screens/ChestReward.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace chest_reward_tests
{
// Notes the slots the chest reveals and dismisses, revealed as positive, dismissed as negative
// numbers one below.
class ChestNotes : public corvane::Object
{
    CORVANE_CLASS(ChestNotes, corvane::Object)
    static void Revealed(ChestRewardRecord* record) { s_Notes.push_back(record->slot); }
    // The extra one keeps slot 0 apart from its own reveal: slot 0 is noted as -1 and slot 1 as
    // -2, where a plain minus would leave 0.
    static void Dismissed(ChestRewardRecord* record) { s_Notes.push_back(-record->slot - 1); }
    static inline std::vector<int32_t> s_Notes;
};
}

CORVANE_DEFINE_CLASS(chest_reward_tests::ChestNotes, GameAssembly, "Tests", "ChestNotes", corvane::kClassPublic,
                     CORVANE_METHOD(Revealed), CORVANE_METHOD(Dismissed))

namespace chest_reward_tests
{
class ChestRewardTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ChestNotes::s_Notes.clear();
        Listen(ChestReward::RewardRevealed, "Revealed");
        Listen(ChestReward::RewardDismissed, "Dismissed");
        m_Host = KestrumEngine::GameObject::New(corvane::String::New("Chest"));
        m_Chest = m_Host->AddComponent<ChestReward>();
        m_Chest->rewards = ChestReward::RewardList::New();
        for (int i = 0; i < 2; ++i)
            m_Chest->rewards->Add(
                RewardItem::New(static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()))));
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Host);
        // Left set, the static event would carry its listener into the next test, where Listen
        // adds another and a single reveal would be noted twice.
        ChestReward::RewardRevealed = nullptr;
        ChestReward::RewardDismissed = nullptr;
        GameFixture::TearDown();
    }
    // Takes the event by reference because Combine returns the joined delegate instead of changing
    // the one passed in. The null target goes with a static method, found by its name and its one
    // parameter.
    static void Listen(ChestRewardEvent*& event, const char* method)
    {
        event = static_cast<ChestRewardEvent*>(System::MulticastDelegate::Combine(
            event, System::MulticastDelegate::New(corvane::ClassOf<ChestRewardEvent>(), nullptr,
                                                  *corvane::ClassOf<ChestNotes>().FindMethod(method, 1))));
    }

    KestrumEngine::GameObject* m_Host = nullptr;
    ChestReward* m_Chest = nullptr;
};

TEST_F(ChestRewardTest, RewardsAreRevealedOneAtATimeAndAnOpenRequestWaitsForTheShownOneToGo)
{
    m_Chest->RequestOpen();
    EXPECT_EQ(ChestNotes::s_Notes, std::vector<int32_t>{0}) << "ready: opened at once";
    // This request comes while slot 0 is shown. It is held, not dropped: after the dismissal the
    // next frame reveals slot 1 with no further call.
    m_Chest->RequestOpen();
    m_Loop->RunFrame();
    EXPECT_EQ(ChestNotes::s_Notes, std::vector<int32_t>{0}) << "the first is still shown";
    m_Chest->Dismiss();
    m_Loop->RunFrame();
    EXPECT_EQ(ChestNotes::s_Notes, (std::vector<int32_t>{0, -1, 1})) << "the waiting request opens the next";
    m_Chest->Dismiss();
    // Nothing is shown any more, so the second dismissal adds no note, and OpenNow finds both
    // rewards used.
    m_Chest->Dismiss();
    m_Chest->OpenNow();
    EXPECT_EQ(ChestNotes::s_Notes, (std::vector<int32_t>{0, -1, 1, -2})) << "nothing left, nothing shown";
    EXPECT_FALSE(m_Chest->get_IsReady());
}

TEST_F(ChestRewardTest, IdleVariantsOutsideTheThreeTakeTheNearest)
{
    // The variant is limited to 0 to 2: -1 becomes 0 and 7 becomes 2, while values inside the
    // range stay.
    const struct
    {
        int32_t asked;
        int32_t shown;
    } cases[] = {{-1, 0}, {0, 0}, {2, 2}, {7, 2}};
    for (const auto& c : cases)
    {
        m_Chest->ShowIdle(c.asked);
        EXPECT_EQ(m_Chest->idleVariant, c.shown) << c.asked;
    }
}
}
