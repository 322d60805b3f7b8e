/*
 * Tests the quests screen, its rows and the quest slot view against a real quest log filled from a
 * small task table. The fixture installs tasks and rewards, starts a progress, fills the log and
 * builds the screen inactive, so that each test decides when it opens. Tests then change the
 * highest stage or an entry's counter, call the claim or completion methods directly, and read the
 * texts, buttons, coins and launched reward flies. Rows are looked up by task id where the task
 * matters, because the two pool tasks may land in either slot. TearDown clears the static events
 * and stops the log's entries from listening.
 */
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Presentation/ParticleAttractor.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/DisabledPressToast.h"
#include "Game/Views/Screens/Quests/QuestRowView.h"
#include "Game/Views/Screens/Quests/QuestSlotView.h"
#include "Game/Views/Screens/Quests/QuestsScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quests_screen_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// The three tasks of the board, by task id: reach stage 5 (reward row 0, counting 3), open two
// chests (reward row 1, counting 0), defeat five bosses (reward row 0). The first comes first; the
// pool's two are drawn in either order.
struct TaskValues
{
    bool inSequence;
    int32_t type;
    int32_t target;
    // Index into the reward rows made by InstallTasks: row 0 counts 3 and row 1 counts 0.
    int32_t rewardIndex;
    // The {0} is filled with the target, so "Reach stage {0}" with target 5 reads "Reach stage 5".
    const char* description;
};
// The position in this array becomes the position in the task table and so the id that RowOf
// searches for; reordering the tasks breaks the tests that name an id.
constexpr TaskValues kTasks[] = {
    {true, 0, 5, 0, "Reach stage {0}"}, {false, 4, 2, 1, "Open {0} chests"}, {false, 8, 5, 0, "Defeat {0} bosses"}};

// A running game whose quest log holds the three tasks, and the quests screen with four rows (one
// more than the log has slots) and a reward fly, not yet enabled.
class QuestsScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        // Has to come before Fill, which draws the log's entries from this table.
        InstallTasks();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Progress->get_QuestLog()->Fill();

        m_Host = DestroyedAtTearDown(GameObject::New(Str(QuestsScreen::kSceneName)));
        // Left inactive for the tests to open, because the check for surplus rows runs once, at
        // the opening.
        m_Host->SetActive(false);
        m_Screen = m_Host->AddComponent<QuestsScreen>();
        m_Screen->rows = corvane::Array<QuestRowView*>::New(4);
        for (int32_t i = 0; i < 4; ++i)
            (*m_Screen->rows)[i] = NewRow(i);
        GameObject* fly = DestroyedAtTearDown(GameObject::New(Str("Reward Fly")));
        // The prefab is itself a live object in the scene, which is why Flies has to leave it out.
        m_Screen->rewardFlyPrefab = fly->AddComponent<AttachToAnchor>();
    }
    void TearDown() override
    {
        // These events are static and would keep this test's rows and slots as listeners into the
        // next test.
        TaskEntry::Claimed = nullptr;
        TaskEntry::Completed = nullptr;
        QuestRowView::RewardClaimed = nullptr;
        ActiveContent::instance = nullptr;
        // The log and the tap model are released while their progress is still the running one and
        // the game data is still installed.
        m_Progress->get_QuestLog()->Release();
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    void InstallTasks()
    {
        auto* tasks = KestrumEngine::ScriptableObject::CreateInstance<TaskTable>();
        tasks->Definitions = corvane::Array<QuestDefinition*>::New(static_cast<int64_t>(std::size(kTasks)));
        for (size_t i = 0; i < std::size(kTasks); ++i)
        {
            auto* row = static_cast<QuestDefinition*>(corvane::NewObject(corvane::ClassOf<QuestDefinition>()));
            row->InSequence = kTasks[i].inSequence;
            row->Type = kTasks[i].type;
            row->TargetCount = kTasks[i].target;
            row->RewardIndex = kTasks[i].rewardIndex;
            row->DescriptionKey = Str(kTasks[i].description);
            (*tasks->Definitions)[i] = row;
        }
        m_Installed->data->taskTable = tasks;
        auto* rewards = KestrumEngine::ScriptableObject::CreateInstance<DropEntryTable>();
        rewards->rows = corvane::Array<DropEntry*>::New(2);
        for (int32_t i = 0; i < 2; ++i)
        {
            auto* reward = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
            reward->kind = DropEntry::kStageCoins;
            // Both rewards are stage coins and differ just in their count. The zero lets a test
            // tell a reward that is granted from one that also sends a fly.
            reward->target = i == 0 ? 3 : 0;
            (*rewards->rows)[i] = reward;
        }
        m_Installed->data->dropEntryTable = rewards;
    }
    // A row with its texts, placed one under another.
    QuestRowView* NewRow(int32_t index)
    {
        GameObject* host = GameObject::New(Str(("Row " + std::to_string(index)).c_str()));
        host->get_transform()->SetParent(m_Host->get_transform(), false);
        auto* row = host->AddComponent<QuestRowView>();
        row->descriptionText = host->AddComponent<::Text>();
        // The order of the names fixes the index of each text below: 0 is the reward, 1 the second
        // reward text and 2 the progress.
        const char* children[] = {"Reward", "Reward Start", "Progress"};
        ::Text* texts[3] = {};
        for (int c = 0; c < 3; ++c)
        {
            GameObject* child = GameObject::New(Str(children[c]));
            child->AddComponent<KestrumEngine::RectTransform>();
            child->get_transform()->SetParent(host->get_transform(), false);
            texts[c] = child->AddComponent<::Text>();
        }
        row->rewardText = texts[0];
        row->secondRewardText = texts[1];
        row->progressText = texts[2];
        row->claimButton = Child<Button>(host, "Claim");
        // The toast sits on the button's own object and is given that button as its control; the
        // tests read the reason for a disabled press from its messageKey.
        row->claimReason = row->claimButton->get_gameObject()->AddComponent<DisabledPressToast>();
        row->claimReason->control = row->claimButton;
        return row;
    }
    template<class T>
    static T* Child(GameObject* host, const char* name)
    {
        GameObject* child = GameObject::New(Str(name));
        child->get_transform()->SetParent(host->get_transform(), false);
        return child->AddComponent<T>();
    }
    // By position, which matches the slot index of the log; RowOf finds a task wherever it was
    // drawn.
    QuestRowView* Row(int32_t i) { return (*m_Screen->rows)[i]; }
    // The row showing the task of the id.
    QuestRowView* RowOf(int32_t id)
    {
        // A row beyond the log's slots may show no quest, so null is ruled out before the id is
        // read.
        for (QuestRowView* row : *m_Screen->rows)
            if (row->get_Quest() != nullptr && row->get_Quest()->Id == id)
                return row;
        // Null when no row shows the task; most callers use the result unchecked, so they must ask
        // for an id that is on the board.
        return nullptr;
    }
    TaskEntry* Slot(int32_t i) { return m_Progress->get_QuestLog()->get_Entries()->get_Item(i); }
    // The reward flies launched, by the count each carries.
    std::vector<int32_t> Flies()
    {
        std::vector<int32_t> counts;
        // Finds every fly still in the scene, so the counts add up over a test rather than
        // covering the last claim alone. They come in the order of the search, which a comparison
        // should not rely on once there are several.
        for (AttachToAnchor* fly : *KestrumEngine::Object::FindObjectsOfType<AttachToAnchor>())
            if (fly != m_Screen->rewardFlyPrefab)
                counts.push_back(fly->shownCount);
        return counts;
    }
    double Coins() { return m_Progress->get_Wallet()->get_Coins()->get_Amount(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Host = nullptr;
    QuestsScreen* m_Screen = nullptr;
};

TEST_F(QuestsScreenTest, EachSlotHasItsRowAndARowBeyondTheSlotsIsLoggedOnceAndHidden)
{
    m_Host->SetActive(true);
    // Compares pointers, not texts: row i has to show the very entry that the log holds in slot i.
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row(i)->get_Quest(), Slot(i));
        EXPECT_TRUE(Row(i)->get_gameObject()->get_activeSelf());
    }
    EXPECT_EQ(Row(0)->descriptionText->get_text()->ToUtf8(), "Reach stage 5");
    EXPECT_EQ(Row(0)->rewardText->get_text()->ToUtf8(), "3");
    EXPECT_EQ(Row(0)->secondRewardText->get_text()->ToUtf8(), "3");
    EXPECT_EQ(Row(0)->progressText->get_text()->ToUtf8(), "0/5");
    // Task 1 comes from the pool and may be in row 1 or row 2, hence the lookup by id.
    ASSERT_NE(RowOf(1), nullptr);
    EXPECT_EQ(RowOf(1)->descriptionText->get_text()->ToUtf8(), "Open 2 chests");
    // A count of zero is written out as "0", not left blank.
    EXPECT_EQ(RowOf(1)->rewardText->get_text()->ToUtf8(), "0");
    // The log has three slots, so the row at index 3 has nothing to show.
    EXPECT_FALSE(Row(3)->get_gameObject()->get_activeSelf());
    EXPECT_EQ(ErrorsContaining(QuestsScreen::kSurplusRowsMessage), 1);

    // New arguments refresh the rows. The error count has to stay at 1 through that refresh and
    // the frame after it.
    m_Screen->SetArgs(QuestsScreenArgs::New());
    Frame();
    EXPECT_EQ(ErrorsContaining(QuestsScreen::kSurplusRowsMessage), 1)
        << "checked when the screen opens, not per refresh";
    EXPECT_FALSE(m_Screen->unloadUnusedAssets);
}

TEST_F(QuestsScreenTest, AClaimPaysAndSendsAFlyWithItsCountButACountOfZeroSendsNone)
{
    m_Host->SetActive(true);
    // The task counts the stages passed, one less than the highest stage: 6 gives 5, which meets
    // the target of 5.
    m_Progress->get_StageProgress()->highestStage = 6;
    // Meets the target of two chests without opening any.
    RowOf(1)->get_Quest()->Counter = 2;
    const double before = Coins();
    // Claims without a CheckCompleted beforehand, so the claim itself has to see that the target
    // is met.
    RowOf(0)->OnClaimClicked();
    EXPECT_GT(Coins(), before);
    EXPECT_TRUE(RowOf(0)->get_Quest()->IsClaimed);
    // One fly, carrying the 3 from reward row 0.
    EXPECT_EQ(Flies(), std::vector<int32_t>{3});

    RowOf(1)->OnClaimClicked();
    EXPECT_TRUE(RowOf(1)->get_Quest()->IsClaimed) << "a reward counting 0 is granted all the same";
    EXPECT_EQ(Flies(), std::vector<int32_t>{3}) << "but flies nothing";

    // Defeating bosses still stands at 0 of 5, so this claim has to be refused.
    RowOf(2)->OnClaimClicked();
    EXPECT_FALSE(RowOf(2)->get_Quest()->IsClaimed) << "not complete";
    // A second claim of the same quest; the list stays at the single fly of the first.
    RowOf(0)->OnClaimClicked();
    EXPECT_EQ(Flies().size(), 1u) << "neither an incomplete nor a claimed quest sends a fly";
}

TEST_F(QuestsScreenTest, AnArgumentOfAnotherKindIsForgottenAndShowsNothingNew)
{
    m_Host->SetActive(true);
    TaskEntry* shown = Slot(0);
    // A second entry for the same task 0. Both have the same id, so the checks below compare
    // pointers to tell them apart.
    TaskEntry* replacement = m_Progress->get_QuestLog()->CreateEntry(0);
    m_Progress->get_QuestLog()->AddOrReplace(replacement, 0);
    shown->Unsubscribe();

    // Arguments of the screen's own kind refresh it, and row 0 moves on to the replacement.
    m_Screen->SetArgs(QuestsScreenArgs::New());
    ASSERT_NE(m_Screen->args, nullptr);
    // The field was not null just before, so the null below shows that the foreign argument
    // cleared it.
    m_Screen->SetArgs(kestrum::test::TaggedArgs::New("other"));
    EXPECT_EQ(m_Screen->args, nullptr);
    // The log gets its first entry back while the row still shows the replacement. This mismatch
    // is what makes a refresh, or the lack of one, visible.
    m_Progress->get_QuestLog()->AddOrReplace(shown, 0);
    // The log lets go only of the entries it holds: the one taken out stops listening here, or it
    // would go on hearing the game's events (stage changes) in the tests after this one.
    replacement->Unsubscribe();
    m_Screen->SetArgs(nullptr);
    EXPECT_EQ(Row(0)->get_Quest(), replacement) << "no refresh from an argument of another kind";
    // The same call with the screen's own arguments does refresh, and the row agrees with the log
    // again.
    m_Screen->SetArgs(QuestsScreenArgs::New());
    EXPECT_EQ(Row(0)->get_Quest(), shown);
}

TEST_F(QuestsScreenTest, AClaimButtonCanBePressedOnlyOnceItsQuestIsDoneAndNotClaimed)
{
    m_Host->SetActive(true);
    EXPECT_FALSE(RowOf(0)->claimButton->get_interactable()) << "stage 5 is not reached yet";
    m_Progress->get_StageProgress()->highestStage = 6;
    // Makes the entry compare its count with the target, 6 - 1 = 5 against 5. The row has to react
    // to the completion itself, as no frame runs before the check.
    RowOf(0)->get_Quest()->CheckCompleted();
    EXPECT_TRUE(RowOf(0)->claimButton->get_interactable()) << "the completion refreshes the open row";
    EXPECT_FALSE(RowOf(2)->claimButton->get_interactable());
    // Kept as a pointer, because RowOf searches by the quest shown and a claim could change what
    // the row shows.
    QuestRowView* claimed = RowOf(0);
    claimed->OnClaimClicked();
    ASSERT_NE(claimed->get_Quest(), nullptr);
    // Compared with the shown quest's own answer instead of a fixed false, so the check holds
    // whether the row keeps the claimed quest or takes a new one.
    EXPECT_EQ(claimed->claimButton->get_interactable(), claimed->get_Quest()->get_CanClaim())
        << "after the claim the row's button follows the quest it shows";
}

TEST_F(QuestsScreenTest, APressOnADisabledClaimTellsWhetherTheQuestIsNotDoneOrClaimedAlready)
{
    m_Host->SetActive(true);
    // Reads the message key, so the checks do not depend on any translated text.
    auto reason = [](QuestRowView* row) { return row->claimReason->messageKey->ToUtf8(); };
    EXPECT_EQ(reason(RowOf(0)), QuestRowView::kNotDoneReasonKey) << "stage 5 is not reached yet";
    m_Progress->get_StageProgress()->highestStage = 6;
    RowOf(0)->get_Quest()->CheckCompleted();
    QuestRowView* claimed = RowOf(0);
    claimed->OnClaimClicked();
    // The reason below is about a claimed quest, so it makes sense only if the row still shows
    // that quest.
    ASSERT_TRUE(claimed->get_Quest()->IsClaimed);
    // The reason matters just while the button is disabled, so that state is confirmed first.
    EXPECT_FALSE(claimed->claimButton->get_interactable());
    EXPECT_EQ(reason(claimed), QuestRowView::kClaimedReasonKey) << "a claimed quest is done: its slot waits";
    EXPECT_EQ(reason(RowOf(2)), QuestRowView::kNotDoneReasonKey) << "the other rows keep theirs";
}

TEST_F(QuestsScreenTest, ASlotShowsItsQuestsIconCountsEveryStepAndReplaysItsEffectOnlyWhenItsQuestCompletes)
{
    // The definition gets its icon after SetUp has filled the log, so the slot has to read it
    // through the definition when SetQuest runs.
    KestrumEngine::Sprite* icon = KestrumEngine::Sprite::Create(
        KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4), KestrumEngine::Vector2{0.5f, 0.5f});
    (*m_Installed->data->taskTable->Definitions)[0]->Icon = icon;
    GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Quest Slot")));
    auto* slot = host->AddComponent<QuestSlotView>();
    slot->icon = host->AddComponent<KestrumEngine::UI::Image>();
    slot->progressText = Child<::Text>(host, "Progress");
    slot->completionEffect = host->AddComponent<ParticleGroupTrigger>();
    // Two places with just the second filled: the trigger has to pass over an empty entry and
    // still play the system behind it.
    slot->completionEffect->systems = corvane::Array<KestrumEngine::ParticleSystem*>::New(2);
    KestrumEngine::ParticleSystem* sparks = Child<KestrumEngine::ParticleSystem>(host, "Sparks");
    (*slot->completionEffect->systems)[1] = sparks; // the first entry stays empty
    // Played on awake: stopped and cleared, it is idle at once.
    sparks->Stop();
    sparks->Clear();
    // Slot 0 holds the stage task, as the task in sequence comes first.
    slot->SetQuest(Slot(0));
    EXPECT_EQ(slot->icon->get_sprite(), icon);
    EXPECT_EQ(slot->progressText->get_text()->ToUtf8(), "0/5");
    // Every step of the shown quest (here two stages passed) moves its counter; another quest's
    // steps leave it.
    m_Progress->get_StageProgress()->highestStage = 3;
    Slot(0)->NotifyProgress();
    EXPECT_EQ(slot->progressText->get_text()->ToUtf8(), "2/5");
    // The stage task now really stands at 3, yet the text stays at "2/5": the report comes from
    // another entry, and the slot must not redraw for it.
    m_Progress->get_StageProgress()->highestStage = 4;
    Slot(1)->NotifyProgress();
    EXPECT_EQ(slot->progressText->get_text()->ToUtf8(), "2/5");

    // Forces the completion by flag, so it works whichever pool task was drawn into slot 1.
    Slot(1)->CompletedFlag = true;
    Slot(1)->CheckCompleted();
    EXPECT_FALSE(sparks->get_isPlaying()) << "another quest completed";
    // 6 - 1 = 5 meets the target, so this completion belongs to the shown quest and has to start
    // the effect and bring the text to "5/5".
    m_Progress->get_StageProgress()->highestStage = 6;
    Slot(0)->CheckCompleted();
    EXPECT_TRUE(sparks->get_isPlaying());
    EXPECT_EQ(slot->progressText->get_text()->ToUtf8(), "5/5");
}
}
