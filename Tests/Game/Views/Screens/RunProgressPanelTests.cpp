// The run panel shows the scene's current run: its remainder as a text and the beaten share on a
// slider, rewritten only when another run becomes current.

#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/RunProgress.h"
#include "Game/Model/Screens/RunProgressModel.h"
#include "Game/Model/Screens/SceneContext.h"
#include "Game/Views/Creatures/Animation/AnimatorBoolFlag.h"
#include "Game/Views/Screens/RunProgressPanel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

namespace run_progress_panel_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Sets up a panel with its label, slider and done flag, and a run model reachable through the
// current scene context. No run exists at first; a test creates one and selects it.
class RunProgressPanelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        auto* texts = Localization::Texts::New();
        // The number in the label comes from this pattern: a remainder of 12 reads "12 left".
        texts->Add(Str(RunProgressPanel::kRemainingKey), Str("{0} left"));
        kestrum::test::UseLocalizedTexts(texts);
        m_Model = RunProgressModel::New(m_ProgressStore, false);
        SceneContextData* context = SceneContextData::New();
        context->set_RunProgress(m_Model);
        // The panel is never handed the model; it looks for the run through the current context,
        // so this must be set before the panel updates.
        SceneContext::set_Current(context);
        m_Host = GameObject::New(Str("Run Panel"));
        m_Panel = m_Host->AddComponent<RunProgressPanel>();
        m_Panel->label = Part<::Text>("Label");
        m_Panel->progress = Part<::Slider>("Slider");
        m_Panel->doneFlag = Part<AnimatorBoolFlag>("Done");
        m_Panel->doneFlag->animator = m_Panel->doneFlag->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    }
    void TearDown() override
    {
        // The current context is static and would outlive the test, so it is cleared along with
        // the texts.
        SceneContext::set_Current(nullptr);
        KestrumEngine::Object::DestroyImmediate(m_Host);
        kestrum::test::ForgetLocalization();
        GameFixture::TearDown();
    }
    // Adds a component on its own child object, so that hiding the label's object leaves the
    // slider and the flag alone.
    template<class T>
    T* Part(const char* name)
    {
        GameObject* part = GameObject::New(Str(name));
        part->get_transform()->SetParent(m_Host->get_transform(), false);
        return part->AddComponent<T>();
    }
    std::string LabelText() { return m_Panel->label->get_text()->ToUtf8(); }
    bool LabelShown() { return m_Panel->label->get_gameObject()->get_activeSelf(); }

    RunProgressModel* m_Model = nullptr;
    GameObject* m_Host = nullptr;
    RunProgressPanel* m_Panel = nullptr;
};

// Each row: the run's remainder and total, the label, whether it shows, the slider.
TEST_F(RunProgressPanelTest, TheRemainderIsTheTextAndTheBeatenShareTheSlider)
{
    // The slider is the share already beaten: with 12 of 30 left, 18 / 30 = 0.6. A total of 0
    // fills the slider whatever the remainder, while the label still follows the remainder, as the
    // row with 4 left shows.
    const struct
    {
        int32_t remaining;
        int32_t total;
        const char* label;
        bool shown;
        float slider;
    } cases[] = {
        {30, 30, "30 left", true, 0.0f},
        {12, 30, "12 left", true, 0.6f},
        {0, 30, "0 left", false, 1.0f},
        // A run of no enemies would divide by zero: it is done.
        {0, 0, "0 left", false, 1.0f},
        {4, 0, "4 left", true, 1.0f},
    };
    RunProgress* run = m_Model->CreateKindOne();
    m_Model->Select(1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.remaining);
        run->Remaining = c.remaining;
        run->Total = c.total;
        // The rows change one and the same run, which the panel would take as already shown.
        // Forgetting it makes Update write the new numbers.
        m_Panel->shown = nullptr;
        m_Panel->Update();
        EXPECT_EQ(LabelText(), c.label);
        EXPECT_EQ(LabelShown(), c.shown);
        EXPECT_FLOAT_EQ(m_Panel->progress->get_value(), c.slider);
        EXPECT_EQ(m_Panel->shown, run);
    }
}

TEST_F(RunProgressPanelTest, ThePanelIsRewrittenOnlyWhenAnotherRunBecomesCurrent)
{
    m_Panel->Start();
    EXPECT_FALSE(LabelShown()) << "no run, nothing to count";
    // No run leaves the slider at 0, unlike a finished run, which fills it to 1.
    EXPECT_EQ(m_Panel->progress->get_value(), 0.0f);

    RunProgress* run = m_Model->CreateKindOne();
    m_Model->Select(1);
    m_Panel->Update();
    EXPECT_EQ(LabelText(), "30 left");
    // The run's numbers change but the object does not, and the panel compares the object, so the
    // label keeps the 30 it was given.
    run->Decrement();
    m_Panel->Update();
    EXPECT_EQ(LabelText(), "30 left") << "the same run stays current";

    m_Model->Remove(1);
    m_Panel->Update();
    EXPECT_EQ(m_Panel->shown, nullptr);
    EXPECT_FALSE(LabelShown()) << "the removed run is not shown as done";
    EXPECT_EQ(m_Panel->progress->get_value(), 0.0f);

    // This run has the kind and numbers of the removed one, so a comparison by kind could not tell
    // them apart.
    m_Model->CreateKindOne();
    m_Model->Select(1);
    m_Panel->Update();
    EXPECT_EQ(LabelText(), "30 left") << "a new run of the same kind is another run";
    EXPECT_TRUE(LabelShown());
}

TEST_F(RunProgressPanelTest, WithoutASceneContextOrARunModelThereIsNoCurrentRun)
{
    SceneContext::set_Current(nullptr);
    EXPECT_EQ(RunProgressPanel::FindCurrentRun(), nullptr);
    SceneContextData* other = SceneContextData::New();
    // The context's run slot is given an object that is not a run model. The lookup must check the
    // type and report no run.
    other->set_RunProgress(SceneContextData::New());
    SceneContext::set_Current(other);
    EXPECT_EQ(RunProgressPanel::FindCurrentRun(), nullptr);
    m_Panel->Start();
    EXPECT_FALSE(LabelShown());
}
}
