/*
 * Checks that a panel's label shows the growth step of the current stage once that stage reaches a
 * threshold, and that it follows the progress event while enabled. The tests set the stage on the
 * progress model, then enable the panel, call Refresh or raise the static event, and compare the
 * label with a text made by the same formatter. Because the event is static, the number of its
 * handlers also tells whether enabling and disabling stay in balance.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageValuesModel.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/SceneFlow/StageValuePanel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using KestrumEngine::GameObject;

corvane::String* PanelText(const char* text)
{
    return corvane::String::New(text);
}

// The expected text comes from the growth formula and the short format themselves, so a change in
// tuning values does not break the tests.
std::string StepText(int32_t stage)
{
    return NumberFormat::FormatShort(PanelText(NumberFormat::kDecimalsFormat),
                                     Progression::GetRepeatedGrowthStep(stage))
        ->ToUtf8();
}

// A running game whose stage values come into play at stage 4, and a disabled panel.
class StageValuePanelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The threshold is written into the installed data before the progress is made, so the
        // running game sees 4 from its start.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        (*m_Installed->values->rows)[StageValuesModel::kThresholdRow]->value = 4.0;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Host = GameObject::New(PanelText("Stage Value"));
        // An inactive host keeps the panel from being enabled before its animator and label are
        // assigned; each test enables it when ready.
        m_Host->SetActive(false);
        m_Panel = m_Host->AddComponent<StageValuePanel>();
        m_Panel->animator = m_Host->AddComponent<KestrumEngine::Animator>();
        m_Panel->label = GameObject::New(PanelText("Stage Value Label"))->AddComponent<::Text>();
        m_Panel->label->set_text(PanelText("old"));
    }
    void TearDown() override
    {
        // The label sits on an object of its own and is reached through the panel, so it goes
        // first. The installed data is released last, after the game that runs on it.
        KestrumEngine::Object::DestroyImmediate(m_Panel->label->get_gameObject());
        KestrumEngine::Object::DestroyImmediate(m_Host);
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Writes the field directly and raises no event, so a test decides itself when the panel hears
    // of the new stage.
    void GoToStage(int32_t number) { m_Progress->get_StageProgress()->currentStage = number; }
    std::string Shown() { return m_Panel->label->get_text()->ToUtf8(); }
    static void RaiseProgress()
    {
        // The delegate is null while nobody is subscribed, which is the case to expect once the
        // panel is disabled.
        if (System::Action* handlers = StageProgressModel::HighestStageChanged)
            handlers->Invoke();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Host = nullptr;
    StageValuePanel* m_Panel = nullptr;
};

TEST_F(StageValuePanelTest, TheLabelShowsTheStepFromTheThresholdStageOnAndKeepsItsTextBelow)
{
    // Stage 3 is one below the threshold of 4, so the refresh on enabling must leave the label
    // alone.
    GoToStage(3);
    m_Host->SetActive(true);
    EXPECT_EQ(Shown(), "old") << "below the threshold the text stays";
    GoToStage(4);
    m_Panel->Refresh();
    EXPECT_EQ(Shown(), StepText(4));
}

TEST_F(StageValuePanelTest, ItFollowsTheProgressOnlyWhileEnabled)
{
    GoToStage(5);
    m_Host->SetActive(true);
    EXPECT_EQ(Shown(), StepText(5)) << "enabling refreshes";
    GoToStage(9);
    RaiseProgress();
    EXPECT_EQ(Shown(), StepText(9));
    m_Host->SetActive(false);
    GoToStage(11);
    RaiseProgress();
    EXPECT_EQ(Shown(), StepText(9)) << "a disabled panel no longer listens";
    // If disabling left its handler behind, this round trip would bring the list to more than one
    // entry.
    m_Host->SetActive(true);
    m_Host->SetActive(false);
    m_Host->SetActive(true);
    EXPECT_EQ(StageProgressModel::HighestStageChanged->GetInvocationList()->get_Length(), 1)
        << "enabling again subscribes once";
}
}
