/*
 * Sets up a collection panel from a stored count, advances it by one piece and follows it until
 * the finished action fires. Setup reads the count, SetAdvanceAllowed opens the way, and
 * TryAdvance stores the new count before the slot's fill cue and, for a full panel, the completion
 * cue move the flow on. The tests give these cues by hand or hold them back to reach the time
 * limit. The panel takes its store from the scene context, so the context is set before a panel is
 * made.
 */
#include "Game/GameAssembly.h"
#include "Game/Screens/CollectionStore.h"
#include "Game/Screens/Collections/CollectionProgressPanel.h"
#include "Game/Screens/Collections/CollectionSlot.h"
#include "Game/Screens/SceneContext.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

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

// Registers the handler so that the panel's finished action can be built from its name.
CORVANE_DEFINE_CLASS(collection_panel_tests::FinishedListener, GameAssembly, "Tests", "CollectionFinishedListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnFinished))

namespace collection_panel_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

constexpr char kGoalKey[] = "collection.shells";

// The collection panel over the scene's collection store; frames of 0.25 s.
class CollectionProgressPanelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Store = CollectionStore::New(m_ProgressStore, false);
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
        // A negative count leaves the key out of the store, which is a different start from a
        // stored 0.
        if (stored >= 0)
            m_Store->Set(Str(kGoalKey), CollectedCount::New(stored));
        // Overwrites m_Host without destroying the old host, so a test that builds a second panel
        // must destroy the first one itself.
        m_Host = GameObject::New(Str("Collection Panel"));
        auto* panel = m_Host->AddComponent<CollectionProgressPanel>();
        panel->slots = corvane::Array<CollectionSlot*>::New(static_cast<size_t>(slotCount));
        for (int32_t i = 0; i < slotCount; ++i)
        {
            GameObject* slot = GameObject::New(Str("Slot"));
            // As children of the host, the slots are destroyed along with it.
            slot->get_transform()->SetParent(m_Host->get_transform(), false);
            (*panel->slots)[static_cast<size_t>(i)] = slot->AddComponent<CollectionSlot>();
        }
        panel->finished = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<FinishedListener>().FindMethod("OnFinished", 0)));
        // Setup comes last, when the slots and the finished action are in place: it shows and
        // fills the slots straight away.
        panel->Setup(CollectionGoal::New(Str(kGoalKey), pieceCount, 1));
        return panel;
    }
    // Answers -1 when the goal has no entry, which keeps "nothing stored" apart from a stored 0.
    int32_t StoredCount()
    {
        CollectedCount* count = m_Store->Get(Str(kGoalKey));
        return count != nullptr ? count->Count : -1;
    }
    // A slot counts only while it is also active, so a hidden slot that is still marked filled is
    // left out.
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
    // The total is the piece count held between 0 and the number of slots, and the filled count is
    // the stored one held to that total. With 5 slots, 3 pieces and 7 stored, both are 3. A piece
    // count of -2 gives 0 of 0, which counts as complete.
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
        // Cleared so that the teardown does not destroy the same host a second time.
        m_Host = nullptr;
        // Empties the store, so that the next case does not start from this one's count.
        m_Store->Delete();
    }
}

TEST_F(CollectionProgressPanelTest, OneSetupAllowsOneAdvanceAndACompletePanelNone)
{
    CollectionProgressPanel* panel = Panel(5, 4, 1);
    EXPECT_FALSE(panel->TryAdvance()) << "the flow has not allowed it";
    panel->SetAdvanceAllowed(true);
    EXPECT_TRUE(panel->TryAdvance());
    // Allowed a second time on purpose: the refusal that follows then comes from the advance under
    // way and not from a missing permission.
    panel->SetAdvanceAllowed(true);
    EXPECT_FALSE(panel->TryAdvance()) << "busy until the next Setup";
    // The stored 1 is already 2 here, with no frame run and no cue given, so the piece is kept
    // even if the animation never ends.
    EXPECT_EQ(StoredCount(), 2) << "the new count is stored at once";

    KestrumEngine::Object::DestroyImmediate(m_Host);
    // Writes 3 over the 2 left in the store. 3 of 3 is complete, so the refused advance leaves the
    // count alone.
    panel = Panel(5, 3, 3);
    panel->SetAdvanceAllowed(true);
    EXPECT_FALSE(panel->TryAdvance());
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(FinishedListener::s_Finished, 0);
}

TEST_F(CollectionProgressPanelTest, MorePiecesThanSlotsCompleteOnceTheLastSlotFills)
{
    // Three slots for six pieces make a total of 3, of which 2 are filled. The advance therefore
    // goes to the slot at index 2 and completes the panel, although 3 is only half of the pieces.
    CollectionProgressPanel* panel = Panel(3, 6, 2);
    panel->SetAdvanceAllowed(true);
    ASSERT_TRUE(panel->TryAdvance());
    (*panel->slots)[2]->OnFillCue();
    ASSERT_TRUE(RunFramesUntil([&] { return panel->IsComplete(); }, 4));
    EXPECT_EQ(FinishedListener::s_Finished, 0) << "the completion animation plays first";
    // Given by hand in place of the animation's event; the finished action waits for it once the
    // panel is complete.
    panel->OnCompletionCue();
    ASSERT_TRUE(RunFramesUntil([&] { return FinishedListener::s_Finished == 1; }, 4));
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
        // Nothing is collected yet, so the advance fills the slot at index 0, the one that the
        // second case switches off. Neither case gives a fill cue.
        CollectionProgressPanel* panel = Panel(4, 4, 0);
        panel->SetAdvanceAllowed(true);
        ASSERT_TRUE(panel->TryAdvance());
        if (c.slotSwitchedOff)
            (*panel->slots)[0]->get_gameObject()->SetActive(false);
        // 19 frames of 0.25 s stay just under the five seconds, so the panel must still be
        // waiting.
        m_Loop->RunFrames(19); // 4.75 s
        EXPECT_EQ(FinishedListener::s_Finished, 0);
        // Up to four more frames reach 5.75 s, which takes the flow past the limit.
        ASSERT_TRUE(RunFramesUntil([] { return FinishedListener::s_Finished == 1; }, 4));
        // One piece of four leaves the panel incomplete, so the flow finishes without a completion
        // cue. The stored 1 dates from TryAdvance and does not depend on the missing event.
        EXPECT_FALSE(panel->IsComplete());
        EXPECT_EQ(StoredCount(), 1);
        KestrumEngine::Object::DestroyImmediate(m_Host);
        m_Host = nullptr;
        m_Store->Delete();
    }
}
}
