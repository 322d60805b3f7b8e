/*
 * Checks two scene components against a running game: a gate that shows an object from a threshold
 * stage on, and an indicator that mirrors the tap boost on its animator and label. The fixture
 * replaces the animator's native calls with recorders, so a test changes the progress, calls a
 * component's method by hand and reads the outcome from the objects and from m_Calls. Objects made
 * by a test go into m_Made, which TearDown empties of live objects while the fakes and the game
 * data still stand.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageValuesModel.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Creatures/Common/BoostIndicator.h"
#include "Game/Views/Creatures/Common/StageGateToggle.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scene_indicator_tests
{
using KestrumEngine::Animator;
using KestrumEngine::GameObject;

// A running game whose threshold stage is 4.5 (so 4 once rounded half to even), with the
// animator's natives recorded: what each set, and whether it counts as initialised.
class SceneIndicatorTest : public kestrum::test::GameFixture
{
protected:
    // The threshold is written into the installed rows before the progress is made and run, so
    // nothing built from them can have read another value first.
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        (*m_Installed->values->rows)[StageValuesModel::kThresholdRow]->value = 4.5;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Fakes = std::make_unique<kestrum::test::FakeNatives>();
        // The lambda reads m_Initialised at each call, so a test can switch the animator's state
        // halfway through.
        m_Fakes->Add<bool(Animator*)>("KestrumEngine.Animator::get_isInitialized",
                                      [this](Animator*) { return m_Initialised; });
        m_Fakes->Add<void(Animator*, int32_t, bool)>(
            "KestrumEngine.Animator::SetBoolID", [this](Animator*, int32_t id, bool value) {
                // An id that matches the flag's hash is noted as "flag"; another id is noted as
                // its digits, so a wrong parameter shows up in the compared list instead of
                // vanishing.
                m_Calls.push_back((id == Animator::StringToHash(corvane::String::New(StageGateToggle::kFlagName))
                                       ? std::string("flag")
                                       : std::to_string(id)) +
                                  "=" + (value ? "true" : "false"));
            });
        m_Fakes->Add<void(Animator*, corvane::String*, bool)>(
            "KestrumEngine.Animator::SetBoolString", [this](Animator*, corvane::String* name, bool value) {
                m_Calls.push_back(name->ToUtf8() + "=" + (value ? "true" : "false"));
            });
    }
    // Runs in the reverse order of SetUp: objects go first, while their natives are still faked,
    // and the running progress is taken away before the data it was built on.
    void TearDown() override
    {
        for (GameObject* made : m_Made)
            KestrumEngine::Object::DestroyImmediate(made);
        m_Fakes.reset();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    void OwnBoostFactor(double value)
    {
        // With a base of 2.5 and a growth of 1.0 the indicator's label comes out as "x2.5".
        auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
        definition->baseValue = value;
        definition->growth = 1.0;
        definition->maxLevel = 5;
        m_Progress->get_OwnedItems()->get_Items()->Add(UpgradeItem::New(BoostIndicator::kFactorItem, definition, 1));
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    std::unique_ptr<kestrum::test::FakeNatives> m_Fakes;
    bool m_Initialised = true;
    // One "name=value" entry for each recorded set, in the order of the calls.
    std::vector<std::string> m_Calls;
    // Destroyed at the end, so that no component of a test runs in a later one's frames.
    corvane::RootedVector<GameObject*> m_Made;
};

TEST_F(SceneIndicatorTest, TheGatedObjectShowsFromTheThresholdStageOnAndTheFlagWaitsForTheAnimator)
{
    auto* host = GameObject::New(corvane::String::New("Gate"));
    m_Made.push_back(host);
    auto* toggle = host->AddComponent<StageGateToggle>();
    toggle->animator = host->AddComponent<Animator>();
    GameObject* gated = GameObject::New(corvane::String::New("Gated"));
    m_Made.push_back(gated);
    toggle->gatedObject = gated->get_transform();
    // 4.5 rounds half to even to 4, so stage 3 stays hidden and stage 4 shows; rounding up to 5
    // would fail the third row.
    const struct
    {
        int32_t stage;
        bool shown;
    } stages[] = {{1, false}, {3, false}, {4, true}, {9, true}};
    for (const auto& s : stages)
    {
        SCOPED_TRACE(s.stage);
        m_Progress->get_StageProgress()->currentStage = s.stage;
        toggle->RefreshGate();
        EXPECT_EQ(toggle->gatedObject->get_gameObject()->get_activeSelf(), s.shown);
    }

    m_Initialised = false;
    toggle->SetFlag(true);
    EXPECT_TRUE(m_Calls.empty()) << "an animator not yet initialised is left alone";
    m_Initialised = true;
    toggle->SetFlag(true);
    toggle->ClearFlag();
    // Two entries, not three: the request made before the animator was initialised is dropped and
    // not replayed later.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"flag=true", "flag=false"}));
}

TEST_F(SceneIndicatorTest, TheBoostIndicatorFollowsTheTapBoostAndShowsItsFactorWhileItRuns)
{
    OwnBoostFactor(2.5);
    auto* host = GameObject::New(corvane::String::New("Boost"));
    m_Made.push_back(host);
    auto* indicator = host->AddComponent<BoostIndicator>();
    indicator->animator = host->AddComponent<Animator>();
    GameObject* labelHost = GameObject::New(corvane::String::New("Label"));
    m_Made.push_back(labelHost);
    indicator->label = labelHost->AddComponent<::Text>();
    // A text the indicator would not write itself, so an untouched label can be told from a
    // rewritten one.
    indicator->label->set_text(corvane::String::New("idle"));

    indicator->Update();
    EXPECT_EQ(indicator->label->get_text()->ToUtf8(), "idle") << "no boost: the label keeps its text";
    m_Progress->get_TapModel()->set_BoostActive(true);
    indicator->Update();
    EXPECT_EQ(indicator->label->get_text()->ToUtf8(), "x2.5");
    // The animator is told on each Update, also while no boost runs; the label changes just in the
    // second one.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"Active=false", "Active=true"}));
}
}
