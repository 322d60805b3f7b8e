// The slot panel over a running progress: what its three containers hold, the headers shown with
// them, and the choosing mode with its input lock.

#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Views/Creatures/Slots/EmptySlotView.h"
#include "Game/Views/Creatures/Slots/SlotEntryView.h"
#include "Game/Views/Creatures/Slots/SlotPanel.h"
#include "Tests/Game/Views/Creatures/Slots/SlotViewFixture.h"
#include "UISystem/Controls/Button.h"

#include <gtest/gtest.h>

#include <vector>

namespace slot_view_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Transform;

// Adds a hand-built panel to the running progress. Tests prepare the model first and then activate
// the panel, since activating it is what fills the containers.
class SlotPanelTest : public SlotViewFixture
{
protected:
    void TearDown() override
    {
        // The lock is static, so a test that ends in the middle of a transition would otherwise
        // leave input locked for the next one.
        InputFocus::set_Locked(false);
        SlotViewFixture::TearDown();
    }
    // A panel with bare prefabs, its headers, an overlay and the choosing object; inactive until
    // Enable.
    SlotPanel* NewPanel()
    {
        // Deactivated before the component is added, so the panel is not enabled while its
        // containers and prefabs are still null.
        GameObject* host = UiObject("Panel", nullptr);
        host->SetActive(false);
        auto* panel = host->AddComponent<SlotPanel>();
        panel->slotsContainer = UiObject("Slots", host)->get_transform();
        panel->availableContainer = UiObject("Available", host)->get_transform();
        panel->lockedContainer = UiObject("Locked", host)->get_transform();
        panel->availableHeader = UiObject("Available Header", host);
        panel->lockedHeader = UiObject("Locked Header", host);
        panel->choosingObject = UiObject("Choosing", host);
        panel->choosingOverlays = corvane::Array<GameObject*>::New(1);
        (*panel->choosingOverlays)[0] = UiObject("Overlay", host);
        panel->entryPrefab = UiObject("Entry Prefab", nullptr)->AddComponent<SlotEntryView>();
        GameObject* empty = UiObject("Empty Prefab", nullptr);
        panel->emptySlotPrefab = empty->AddComponent<EmptySlotView>();
        // The button sits on a child object and is assigned by hand, as no saved prefab does it
        // here.
        panel->emptySlotPrefab->button = UiObject("Button", empty)->AddComponent<::Button>();
        return panel;
    }
    // The entry ids under the container, and -1 for each empty slot, in child order.
    static std::vector<int32_t> Contents(Transform* container)
    {
        // Children with neither view are skipped, so the result shows the order of the slots and
        // not necessarily the number of children.
        std::vector<int32_t> contents;
        for (int32_t i = 0; i < container->get_childCount(); ++i)
        {
            GameObject* child = container->GetChild(i)->get_gameObject();
            if (auto* view = child->GetComponent<SlotEntryView>())
                contents.push_back(view->entry->get_Id());
            else if (child->GetComponent<EmptySlotView>() != nullptr)
                contents.push_back(-1);
        }
        return contents;
    }
    static int32_t Id(LevelledEntryId id) { return static_cast<int32_t>(id); }
    // Frames of 0.25 s until the transitions are surely over.
    void RunTransitions() { m_Loop->RunFrames(4); }
};

// Three slots with one entry at level 1 leave two empty ones. The level is written directly before
// the panel is enabled, so the first fill already sees it.
TEST_F(SlotPanelTest, SlotsHoldTheTakenEntriesAndOneEmptySlotPerFreeSlot)
{
    m_Model->set_Slots(3);
    Entry(LevelledEntryId::FrostSigil)->level = 1;
    SlotPanel* panel = NewPanel();
    panel->get_gameObject()->SetActive(true);
    EXPECT_EQ(Contents(panel->slotsContainer), (std::vector<int32_t>{Id(LevelledEntryId::FrostSigil), -1, -1}));
    const int32_t gold = Id(LevelledEntryId::GoldSigil);
    EXPECT_EQ(Contents(panel->availableContainer),
              (std::vector<int32_t>{gold, Id(LevelledEntryId::EmberSigil), Id(LevelledEntryId::StormSigil),
                                    Id(LevelledEntryId::StoneSigil), Id(LevelledEntryId::SpiritSigil)}))
        << "the offer first, then the entries that can be taken";
    // The gold entry comes first in the list but is bought in the store, so the first entry that
    // can be put in a slot is the one after it.
    ASSERT_NE(panel->firstEquippable, nullptr);
    EXPECT_EQ(panel->firstEquippable->entry->get_Id(), Id(LevelledEntryId::EmberSigil));

    // Three slots now show four children: gold, the taken entry and still two empty ones.
    m_Progress->get_PurchaseState()->SetProductActive(kGoldProduct, true); // announced: the panel rebuilds
    EXPECT_EQ(Contents(panel->slotsContainer), (std::vector<int32_t>{gold, Id(LevelledEntryId::FrostSigil), -1, -1}))
        << "a bought offer shows in the slots and takes none";
}

// The entries open after stage 5. At stage 20 nothing is left to show as locked, and at stage 3
// nothing shows as available, so each case hides the opposite container and header.
TEST_F(SlotPanelTest, EmptyContainersAreHiddenWithTheirHeaders)
{
    struct ShownCase
    {
        int32_t highestStage;
        bool available;
        bool locked;
    };
    const ShownCase cases[] = {{20, true, false}, {3, false, true}};
    for (const ShownCase& c : cases)
    {
        SCOPED_TRACE(c.highestStage);
        m_Progress->get_StageProgress()->highestStage = c.highestStage;
        // A new panel per case, since the stage is changed directly on the model and the
        // containers are filled on activation.
        SlotPanel* panel = NewPanel();
        panel->get_gameObject()->SetActive(true);
        EXPECT_EQ(panel->availableContainer->get_gameObject()->get_activeSelf(), c.available);
        EXPECT_EQ(panel->availableHeader->get_activeSelf(), c.available);
        EXPECT_EQ(panel->lockedContainer->get_gameObject()->get_activeSelf(), c.locked);
        EXPECT_EQ(panel->lockedHeader->get_activeSelf(), c.locked);
        // Switched off before the next case changes the stage, so one panel is active at a time.
        panel->get_gameObject()->SetActive(false);
    }
}

// The choosing flag and the entry states change at once in both directions. The lock lasts until
// the transition has run, so the two are checked separately.
TEST_F(SlotPanelTest, ChoosingLocksInputWhileItsTransitionsRun)
{
    m_Model->set_Slots(1);
    SlotPanel* panel = NewPanel();
    panel->get_gameObject()->SetActive(true);
    // A lock left over from earlier would make the later checks pass without the panel doing
    // anything.
    ASSERT_FALSE(InputFocus::get_Locked());
    EXPECT_FALSE(panel->choosingObject->get_activeSelf());

    panel->OnChooseClicked();
    EXPECT_TRUE(panel->get_Choosing());
    EXPECT_TRUE(InputFocus::get_Locked()) << "entering locks input";
    EXPECT_TRUE(panel->choosingObject->get_activeSelf());
    EXPECT_TRUE((*panel->choosingOverlays)[0]->get_activeSelf());
    EXPECT_EQ(panel->firstEquippable->state, static_cast<int32_t>(SlotEntryState::Choosable));
    RunTransitions();
    EXPECT_FALSE(InputFocus::get_Locked()) << "and unlocks it once entered";

    panel->StopChoosing();
    EXPECT_FALSE(panel->get_Choosing());
    EXPECT_TRUE(InputFocus::get_Locked()) << "leaving locks input";
    EXPECT_EQ(panel->firstEquippable->state, static_cast<int32_t>(SlotEntryState::Available));
    RunTransitions();
    EXPECT_FALSE(InputFocus::get_Locked());
    // Checked after the leaving transition has run, not right after StopChoosing.
    EXPECT_FALSE((*panel->choosingOverlays)[0]->get_activeSelf());
}

// Both calls come in the same frame, so leaving starts while entering still waits. The panel
// counts running transitions, and the lock may go when that count is back from 2 to 0; a plain
// flag could be cleared by the first to finish.
TEST_F(SlotPanelTest, EnteringAndLeavingQuicklyReleasesTheLockOnlyAfterBoth)
{
    SlotPanel* panel = NewPanel();
    panel->get_gameObject()->SetActive(true);
    panel->SetChoosing(true);
    panel->SetChoosing(false);
    EXPECT_EQ(panel->runningTransitions, 2) << "both routines run";
    m_Loop->RunFrames(3); // 0.75 s: both waits are over
    EXPECT_FALSE(InputFocus::get_Locked());
    EXPECT_EQ(panel->runningTransitions, 0);
}

// Deactivating the object stops its coroutines, so they never reach the point where they would
// unlock. The panel has to release the lock itself when it is disabled.
TEST_F(SlotPanelTest, StoppingThePanelDuringATransitionReleasesTheLock)
{
    SlotPanel* panel = NewPanel();
    panel->get_gameObject()->SetActive(true);
    panel->SetChoosing(true);
    ASSERT_TRUE(InputFocus::get_Locked());
    panel->get_gameObject()->SetActive(false);
    EXPECT_FALSE(InputFocus::get_Locked());
    // Further frames show that nothing left over from the stopped transition locks input again.
    RunTransitions();
    EXPECT_FALSE(InputFocus::get_Locked());
}

// The player holds no kind-1 currency here, so taking an entry into a free slot has to work
// without payment.
TEST_F(SlotPanelTest, TakingAnEntryWhileChoosingRebuildsAndEndsTheChoice)
{
    m_Model->set_Slots(2);
    SlotPanel* panel = NewPanel();
    panel->get_gameObject()->SetActive(true);
    EXPECT_EQ(Contents(panel->slotsContainer), (std::vector<int32_t>{-1, -1}));
    panel->OnChooseClicked();
    // Lets the entering transition finish, so the click comes when input is unlocked again.
    RunTransitions();
    // Kept before the click, because the rebuild it causes fills the containers anew and may
    // change firstEquippable.
    SlotEntryView* chosen = panel->firstEquippable;
    ASSERT_EQ(chosen->state, static_cast<int32_t>(SlotEntryState::Choosable));
    chosen->OnClicked();
    EXPECT_FALSE(panel->get_Choosing());
    EXPECT_EQ(Contents(panel->slotsContainer), (std::vector<int32_t>{Id(LevelledEntryId::EmberSigil), -1}));
    RunTransitions();
    EXPECT_FALSE(InputFocus::get_Locked());
}
}
