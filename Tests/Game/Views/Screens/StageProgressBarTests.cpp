/*
 * Checks which stage the progress bar aims at, how far it is filled and which markers it shows.
 * The fixture sets milestones and checkpoints in the stage table and builds an inactive bar with
 * its parts. Stand then places the player in the progress model, and a refresh carries that state
 * to the texts, the fill and the markers. Refreshes come from a direct call, from enabling the
 * bar, or from the static LocationAttached event while the bar is enabled.
 */
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Views/Screens/StageProgressBar.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/EventListeners.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

namespace stage_progress_bar_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

corvane::Array<int32_t>* Numbers(std::initializer_list<int32_t> values)
{
    auto* array = corvane::Array<int32_t>::New(static_cast<int64_t>(values.size()));
    size_t i = 0;
    for (int32_t value : values)
        (*array)[i++] = value;
    return array;
}

// A text component that was never written may hold null, which is read here as an empty string.
std::string Shown(Text* text)
{
    return text->get_text() != nullptr ? text->get_text()->ToUtf8() : "";
}

class StageProgressBarTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The 12 given here comes back as the target "12" in the cases that aim at the whole
        // table.
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(12);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Stages = m_GameData->data->stageTable;
        // The cases show the roles of the lists: thirdList holds the milestones, firstList the
        // checkpoints. A checkpoint at 20 lies beyond both milestones and the table's end, so it
        // never becomes the target.
        m_Stages->thirdList = Numbers({5, 10});
        m_Stages->firstList = Numbers({20});

        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Stage Bar")));
        host->AddComponent<KestrumEngine::RectTransform>();
        // Enabling the bar refreshes it, so the host stays inactive until all the parts below are
        // assigned.
        host->SetActive(false);
        m_Bar = host->AddComponent<StageProgressBar>();
        m_Bar->bar = Part<KestrumEngine::UI::Image>("Fill", host);
        m_Bar->currentText = Part<Text>("Current", host);
        m_Bar->targetText = Part<Text>("Target", host);
        m_Bar->notReachedObject = Marker("Not Reached", host);
        m_Bar->checkpointObject = Marker("Checkpoint", host);
        m_Bar->milestoneObject = Marker("Milestone", host);
    }
    void TearDown() override
    {
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        StagePlay::LocationAttached = nullptr;
        ScreenFixture::TearDown();
    }

    // Makes a child of the bar's host with a RectTransform and a CanvasRenderer in place before
    // the graphic T. Being a child, it is destroyed together with the host at teardown.
    template<class T>
    static T* Part(const char* name, GameObject* parent)
    {
        GameObject* part = GameObject::New(Str(name));
        part->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        part->AddComponent<KestrumEngine::CanvasRenderer>();
        return part->AddComponent<T>();
    }
    // Needs no graphic, since the tests only read whether the marker is active.
    static GameObject* Marker(const char* name, GameObject* parent)
    {
        GameObject* marker = GameObject::New(Str(name));
        marker->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        return marker;
    }
    // Places the player at a stage. Only group 0 moves currentStage; for another group just the
    // reference changes. Stand(2, 7, 3) after Stand(0, 3, 3) leaves currentStage at 3 while the
    // reference names stage 7 of group 2.
    void Stand(int32_t group, int32_t current, int32_t highest)
    {
        StageProgressModel* model = m_Progress->get_StageProgress();
        model->currentStage = group == 0 ? current : model->currentStage;
        model->currentStageRef = StageRef::New(group, current);
        model->highestStage = highest;
    }
    // Which markers are shown, as "n" (not reached), "c" (checkpoint) and "m" (milestone).
    std::string Markers()
    {
        // The letters are added in a fixed order, so a combination has one spelling, such as "nm"
        // and never "mn".
        std::string shown;
        if (m_Bar->notReachedObject->get_activeSelf())
            shown += "n";
        if (m_Bar->checkpointObject->get_activeSelf())
            shown += "c";
        if (m_Bar->milestoneObject->get_activeSelf())
            shown += "m";
        return shown;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    StageTable* m_Stages = nullptr;
    StageProgressBar* m_Bar = nullptr;
};

TEST_F(StageProgressBarTest, TheTargetIsTheNextMilestoneTheCheckpointOrTheWholeTable)
{
    // The fill runs from a start stage to the target: 1 for a new player, 2 once the first
    // milestone is counted. Stage 3 of 12 gives (3 - 1) / (12 - 1) = 2/11 for a new player; stage
    // 3 towards 5 gives (3 - 2) / (5 - 2) = 1/3 after it. The checkpoint at 4 is the target with
    // highest stage 3, but not with highest stage 6, where the milestone 5 takes over. Past the
    // target the fill stays at 1.
    const struct
    {
        const char* what;
        bool pastFirstMilestone;
        std::initializer_list<int32_t> checkpoints;
        int32_t current;
        int32_t highest;
        const char* target;
        float progress;
        const char* markers;
    } cases[] = {
        {"a new player aims at the whole table from its start", false, {20}, 3, 3, "12", 2.0f / 11.0f, "n"},
        {"a new player on the first stage", false, {20}, 1, 1, "12", 0.0f, "n"},
        {"between milestones", true, {20}, 3, 3, "5", 1.0f / 3.0f, "nm"},
        {"standing on the target", true, {20}, 5, 5, "5", 1.0f, "m"},
        {"the checkpoint comes first", true, {4}, 3, 3, "4", 0.5f, "nc"},
        {"a checkpoint below the highest stage", true, {4}, 3, 6, "5", 1.0f / 3.0f, "nm"},
        {"past the last milestone", true, {20}, 11, 11, "10", 1.0f, "m"},
        {"beyond the table", true, {20}, 40, 40, "10", 1.0f, "m"},
        {"a new player aims at the checkpoint", false, {4}, 2, 2, "4", 1.0f / 3.0f, "nc"},
        {"a new player past the checkpoint aims at the whole table", false, {4}, 5, 6, "12", 4.0f / 11.0f, "n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The count under key 0 decides whether milestones are considered: at 0 the bar aims at
        // the checkpoint or at the table's end.
        m_Progress->get_KeyedCounts()->Set(0, c.pastFirstMilestone ? 1 : 0);
        m_Stages->firstList = Numbers(c.checkpoints);
        Stand(0, c.current, c.highest);
        // The same bar serves every case, so a refresh also has to hide markers left over from the
        // case before.
        m_Bar->Refresh();
        // The current stage is shown as it is, even 40 with a table that ends at 12.
        EXPECT_EQ(Shown(m_Bar->currentText), std::to_string(std::min(c.current, 40)));
        EXPECT_EQ(Shown(m_Bar->targetText), c.target);
        EXPECT_NEAR(m_Bar->bar->get_fillAmount(), c.progress, 1e-6f);
        EXPECT_EQ(Markers(), c.markers);
    }
}

TEST_F(StageProgressBarTest, AStageOfAnotherGroupLeavesTheBarAsItIs)
{
    // A known state is shown first, so that the second refresh has something it could wrongly
    // overwrite.
    m_Progress->get_KeyedCounts()->Set(0, 1);
    Stand(0, 3, 3);
    m_Bar->Refresh();
    Stand(2, 7, 3);
    m_Bar->Refresh();
    EXPECT_EQ(Shown(m_Bar->currentText), "3");
    EXPECT_EQ(Shown(m_Bar->targetText), "5");
    EXPECT_EQ(Markers(), "nm");
}

TEST_F(StageProgressBarTest, EnablingRefreshesAndAnAttachedLocationRefreshesUntilDisabled)
{
    m_Progress->get_KeyedCounts()->Set(0, 1);
    Stand(0, 3, 3);
    // No Refresh is called here: the target can only have been written by enabling the bar.
    m_Bar->get_gameObject()->SetActive(true);
    EXPECT_EQ(Shown(m_Bar->targetText), "5");

    auto* play = static_cast<StagePlay*>(corvane::NewObject(corvane::ClassOf<StagePlay>()));
    // Stage 6 is past the milestone 5, so the next refresh has to move the target on to 10.
    Stand(0, 6, 6);
    play->RaiseLocationAttached();
    EXPECT_EQ(Shown(m_Bar->currentText), "6");
    EXPECT_EQ(Shown(m_Bar->targetText), "10");

    m_Bar->get_gameObject()->SetActive(false);
    // Looks for this bar among the listeners, so the check holds even if others are subscribed.
    EXPECT_FALSE(kestrum::test::HasListener(StagePlay::LocationAttached, m_Bar));
    Stand(0, 7, 7);
    play->RaiseLocationAttached();
    // The progress already stands at 7; the text stays at 6 because the disabled bar did not hear
    // the event.
    EXPECT_EQ(Shown(m_Bar->currentText), "6");
}
}
