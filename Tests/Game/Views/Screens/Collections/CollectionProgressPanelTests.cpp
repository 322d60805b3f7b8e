/*
 * Checks how a collection panel fills its slots from a stored count, advances by one piece, and
 * reports the end of the advance through its finished action. The first fixture puts a store into
 * the scene context and builds panels over it; the tests raise the animation cues by hand or leave
 * them out to reach the time limit. The second fixture adds a running game with a reward table, so
 * that completing a set can show a popup and pay coins. Store and listener count outlast a single
 * panel, so tests that loop over cases reset them between rounds.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Rewards/RewardGrant.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Game/Model/Screens/SceneContext.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Scenes/Views/RewardPopup.h"
#include "Game/Views/Screens/Collections/CollectionProgressPanel.h"
#include "Game/Views/Screens/Collections/CollectionSlot.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace collection_panel_tests
{
// Counts the ends of the panel's advances.
class FinishedListener : public corvane::Object
{
    CORVANE_CLASS(FinishedListener, corvane::Object)

public:
    static void OnFinished() { ++s_Finished; }
    static inline int s_Finished = 0;
};
}

CORVANE_DEFINE_CLASS(collection_panel_tests::FinishedListener, GameAssembly, "Tests", "CollectionFinishedListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnFinished))

namespace collection_panel_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// The stored count, the panel's goal and StoredCount() must share this key, or the panel would
// look at another entry than the tests.
constexpr char kGoalKey[] = "collection.shells";

// The collection panel over the scene's collection store; frames of 0.25 s.
class CollectionProgressPanelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Store = CollectionStore::New(m_ProgressStore, false);
        // The panel is not handed the store directly; the current scene context has to hold it
        // before a panel is set up.
        SceneContextData* context = SceneContextData::New();
        context->set_CollectionStore(m_Store);
        SceneContext::set_Current(context);
        FinishedListener::s_Finished = 0;
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Host);
        SceneContext::set_Current(nullptr);
        GameFixture::TearDown();
    }

    // A panel with the number of slots, a stored count (none below 0) and the goal set up.
    CollectionProgressPanel* Panel(int32_t slotCount, int32_t pieceCount, int32_t stored)
    {
        // A negative number writes nothing, which differs from storing 0: the key then has no
        // entry at all.
        if (stored >= 0)
            m_Store->Set(Str(kGoalKey), CollectedCount::New(stored));
        m_Host = GameObject::New(Str("Collection Panel"));
        auto* panel = m_Host->AddComponent<CollectionProgressPanel>();
        panel->slots = corvane::Array<CollectionSlot*>::New(static_cast<size_t>(slotCount));
        for (int32_t i = 0; i < slotCount; ++i)
        {
            GameObject* slot = GameObject::New(Str("Slot"));
            slot->get_transform()->SetParent(m_Host->get_transform(), false);
            (*panel->slots)[static_cast<size_t>(i)] = slot->AddComponent<CollectionSlot>();
        }
        panel->finished = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<FinishedListener>().FindMethod("OnFinished", 0)));
        // Setup comes last because it works on the slots: it decides how many are shown and how
        // many of those are filled.
        panel->Setup(CollectionGoal::New(Str(kGoalKey), pieceCount, 1));
        return panel;
    }
    // Returns -1 when the key has no entry, so a missing count can't be mistaken for a stored 0.
    int32_t StoredCount()
    {
        CollectedCount* count = m_Store->Get(Str(kGoalKey));
        return count != nullptr ? count->Count : -1;
    }
    // A slot counts only if it is both switched on and filled; the conditional applies to the
    // whole && expression, so one that is filled but switched off adds 0.
    static int32_t FilledSlots(CollectionProgressPanel* panel)
    {
        int32_t count = 0;
        for (CollectionSlot* slot : *panel->slots)
            count += slot->get_gameObject()->get_activeSelf() && slot->filled ? 1 : 0;
        return count;
    }
    static int32_t ShownSlots(CollectionProgressPanel* panel)
    {
        int32_t count = 0;
        for (CollectionSlot* slot : *panel->slots)
            count += slot->get_gameObject()->get_activeSelf() ? 1 : 0;
        return count;
    }

    CollectionStore* m_Store = nullptr;
    GameObject* m_Host = nullptr;
};

TEST_F(CollectionProgressPanelTest, SetupShowsThePiecesTheSlotsHoldFilledUpToTheStoredCount)
{
    // The total is the piece count limited to 0 up to the number of slots, and filled is the
    // stored count limited to that total. Six pieces on three slots give 3, and 7 stored of 3
    // pieces fill 3. A piece count of -2 gives a total of 0, which counts as complete with nothing
    // filled.
    const struct
    {
        const char* what;
        int32_t slots, pieces, stored;
        int32_t total, filled;
        bool complete;
    } cases[] = {
        {"nothing stored", 5, 4, -1, 4, 0, false},        {"partly collected", 5, 4, 2, 4, 2, false},
        {"more pieces than slots", 3, 6, 1, 3, 1, false}, {"stored above the pieces", 5, 3, 7, 3, 3, true},
        {"a negative piece count", 3, -2, 0, 0, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CollectionProgressPanel* panel = Panel(c.slots, c.pieces, c.stored);
        EXPECT_EQ(panel->total, c.total);
        EXPECT_EQ(panel->filled, c.filled);
        EXPECT_EQ(panel->IsComplete(), c.complete);
        EXPECT_EQ(ShownSlots(panel), c.total);
        EXPECT_EQ(FilledSlots(panel), c.filled);
        KestrumEngine::Object::DestroyImmediate(m_Host);
        // TearDown destroys m_Host too, so the pointer is cleared once the panel is gone.
        m_Host = nullptr;
        // Panel() skips the store for a negative count, so a count left over from an earlier round
        // would show through.
        m_Store->Delete();
    }
}

TEST_F(CollectionProgressPanelTest, OneSetupAllowsOneAdvanceAndACompletePanelNone)
{
    CollectionProgressPanel* panel = Panel(5, 4, 1);
    EXPECT_FALSE(panel->TryAdvance()) << "the flow has not allowed it";
    panel->SetAdvanceAllowed(true);
    EXPECT_TRUE(panel->TryAdvance());
    // Allowing it again makes no difference: the refusal comes from the advance already begun, not
    // from the missing permission.
    panel->SetAdvanceAllowed(true);
    EXPECT_FALSE(panel->TryAdvance()) << "busy until the next Setup";
    EXPECT_EQ(StoredCount(), 2) << "the new count is stored at once";

    // Panel() overwrites m_Host, so the first panel must go now, while it can still be reached.
    // The second panel's count of 3 replaces the 2 left in the store.
    KestrumEngine::Object::DestroyImmediate(m_Host);
    panel = Panel(5, 3, 3);
    panel->SetAdvanceAllowed(true);
    EXPECT_FALSE(panel->TryAdvance());
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(FinishedListener::s_Finished, 0);
}

TEST_F(CollectionProgressPanelTest, MorePiecesThanSlotsCompleteOnceTheLastSlotFills)
{
    // Three slots cap the total at 3, so with 2 stored a single advance fills the slot at index 2
    // and completes the panel, although the goal asks for six pieces.
    CollectionProgressPanel* panel = Panel(3, 6, 2);
    panel->SetAdvanceAllowed(true);
    ASSERT_TRUE(panel->TryAdvance());
    (*panel->slots)[2]->OnFillCue();
    // The limit stays short of the five seconds after which a missing cue is given up, so
    // completion here is owed to the cue raised above.
    ASSERT_TRUE(RunFramesUntil([&] { return panel->IsComplete(); }, 4));
    EXPECT_EQ(FinishedListener::s_Finished, 0) << "the completion animation plays first";
    panel->OnCompletionCue();
    ASSERT_TRUE(RunFramesUntil([&] { return FinishedListener::s_Finished == 1; }, 4));
    // The count grows by the one piece advanced, from 2 to 3, and does not jump to the goal's six.
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(FilledSlots(panel), 3);
}

TEST_F(CollectionProgressPanelTest, AMissingAnimationEventHoldsTheFlowFiveSecondsAtMost)
{
    const struct
    {
        const char* what;
        bool slotSwitchedOff;
    } cases[] = {{"a slot without its fill event", false}, {"a slot switched off mid-fill", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FinishedListener::s_Finished = 0;
        CollectionProgressPanel* panel = Panel(4, 4, 0);
        panel->SetAdvanceAllowed(true);
        ASSERT_TRUE(panel->TryAdvance());
        // With nothing stored the advance fills the slot at index 0, so this is the one to switch
        // off once the fill has begun.
        if (c.slotSwitchedOff)
            (*panel->slots)[0]->get_gameObject()->SetActive(false);
        // One frame short of five seconds: the flow must still be waiting here and may end only in
        // the frames that follow.
        m_Loop->RunFrames(19); // 4.75 s
        EXPECT_EQ(FinishedListener::s_Finished, 0);
        ASSERT_TRUE(RunFramesUntil([] { return FinishedListener::s_Finished == 1; }, 4));
        // Finished means that the advance is over, not that the set is full: one of four pieces is
        // held. The count survives the missing cue because it was stored when the advance began.
        EXPECT_FALSE(panel->IsComplete());
        EXPECT_EQ(StoredCount(), 1);
        KestrumEngine::Object::DestroyImmediate(m_Host);
        m_Host = nullptr;
        m_Store->Delete();
    }
}

// A running game whose drop entries hold the goal's reward (row 1: stage coins), and, when asked
// for, the reward popup's presenter.
class CollectionRewardTest : public CollectionProgressPanelTest
{
protected:
    void SetUp() override
    {
        CollectionProgressPanelTest::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        auto* rewards = KestrumEngine::ScriptableObject::CreateInstance<DropEntryTable>();
        // Two rows make 1 a reward id that the table holds and 9 one that it doesn't.
        rewards->rows = corvane::Array<DropEntry*>::New(2);
        for (int32_t i = 0; i < 2; ++i)
        {
            auto* row = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
            row->kind = DropEntry::kStageCoins;
            row->target = 4;
            (*rewards->rows)[i] = row;
        }
        m_Installed->data->dropEntryTable = rewards;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        // Only a test that called AddPresenter has a popup. The rest is taken down in the reverse
        // order of SetUp, with the game stopped before its installed data is released.
        if (m_Popup != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Popup->get_gameObject());
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        CollectionProgressPanelTest::TearDown();
    }
    void AddPresenter()
    {
        GameObject* host = GameObject::New(Str("Reward Popup"));
        m_Popup = host->AddComponent<RewardPopup>();
        m_Popup->panel = GameObject::New(Str("Panel"));
        m_Popup->panel->get_transform()->SetParent(host->get_transform(), false);
        // Starts switched off, so that finding it active later proves the popup turned it on.
        m_Popup->panel->SetActive(false);
        m_Popup->titleText = m_Popup->panel->AddComponent<::Text>();
    }
    // A panel one piece from its set, advanced to the end of its completion animation.
    CollectionProgressPanel* Completing(int32_t rewardId)
    {
        CollectionProgressPanel* panel = Panel(2, 2, 1);
        // Set after Setup has run, so the panel has to read the id from its goal when the set
        // completes; a copy taken during Setup would miss it.
        panel->goal->rewardId = rewardId;
        panel->SetAdvanceAllowed(true);
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion can't be used in a function
        // that returns a value.
        EXPECT_TRUE(panel->TryAdvance());
        (*panel->slots)[1]->OnFillCue();
        panel->OnCompletionCue();
        return panel;
    }
    double Coins() { return m_Progress->get_Wallet()->get_Coins()->get_Amount(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    RewardPopup* m_Popup = nullptr;
};

TEST_F(CollectionRewardTest, ACompleteSetShowsItsRewardAndTheFlowWaitsUntilThePopupClosesAndPays)
{
    AddPresenter();
    const double before = Coins();
    Completing(1);
    ASSERT_TRUE(RunFramesUntil([&] { return m_Popup->get_IsShowing(); }, 8));
    EXPECT_TRUE(m_Popup->panel->get_activeSelf());
    EXPECT_EQ(m_Popup->titleText->get_text()->ToUtf8(), CollectionProgressPanel::kRewardTitle);
    // Ten seconds at 0.25 s a frame, twice the limit for a missing animation cue: waiting for the
    // popup is not cut short by that limit.
    m_Loop->RunFrames(40);
    EXPECT_EQ(FinishedListener::s_Finished, 0) << "the popup is still up";
    EXPECT_DOUBLE_EQ(Coins(), before) << "paid when it closes";
    m_Popup->Close();
    m_Popup->Close();
    EXPECT_GT(Coins(), before);
    // Read after the popup has closed, so the comparison below shows that the frames up to the end
    // of the flow add no further coins.
    const double paid = Coins();
    ASSERT_TRUE(RunFramesUntil([] { return FinishedListener::s_Finished == 1; }, 4));
    EXPECT_DOUBLE_EQ(Coins(), paid) << "paid once";
    EXPECT_FALSE(m_Popup->panel->get_activeSelf());
}

TEST_F(CollectionRewardTest, WithoutAPopupTheRewardIsPaidUnshownAndAnUnknownRewardShowsNothing)
{
    // With no popup present, reward 1 is still paid and one error is logged. Reward 9 is outside
    // the table, so nothing is paid and no error about a popup appears. The flow finishes in both
    // cases.
    const struct
    {
        const char* what;
        int32_t rewardId;
        bool paid;
        int errors;
    } cases[] = {{"no presenter", 1, true, 1}, {"a reward the table does not hold", 9, false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FinishedListener::s_Finished = 0;
        // Coins and logged errors carry over from round to round, so both are read anew and only
        // the difference is checked.
        const double before = Coins();
        const int errorsBefore = ErrorsContaining(CollectionProgressPanel::kNoPopupMessage);
        Completing(c.rewardId);
        ASSERT_TRUE(RunFramesUntil([] { return FinishedListener::s_Finished == 1; }, 8));
        EXPECT_EQ(Coins() > before, c.paid);
        EXPECT_EQ(ErrorsContaining(CollectionProgressPanel::kNoPopupMessage) - errorsBefore, c.errors);
        KestrumEngine::Object::DestroyImmediate(m_Host);
        m_Host = nullptr;
        m_Store->Delete();
    }
}
}
