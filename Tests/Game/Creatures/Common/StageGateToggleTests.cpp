/*
 * Checks a toggle that passes a flag to an animator and shows or hides a gated object according to
 * the player's current stage. The fixture builds a progress with a known threshold and keeps the
 * toggle's object asleep, so each test decides when it wakes. Results are read from the native
 * animator's parameter and from the gated object's own active state.
 */
#include "Game/Creatures/Common/StageGateToggle.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/Scenes/Progress/StageValuesModel.h"
#include "Game/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/Animator.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
using KestrumEngine::GameObject;

// A running game whose threshold stage is 4 (4.5 rounded half to even), and a toggle on a sleeping
// object with an animator and a gated piece.
class StageGateToggleTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        (*m_Installed->values->rows)[StageValuesModel::kThresholdRow]->value = 4.5;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Host = GameObject::New(corvane::String::New("Gate"));
        // Put to sleep before the components are added, so the animator is still uninitialised
        // when a test begins.
        m_Host->SetActive(false);
        m_Toggle = m_Host->AddComponent<StageGateToggle>();
        m_Toggle->animator = m_Host->AddComponent<KestrumEngine::Animator>();
        m_Gated = GameObject::New(corvane::String::New("Gated"));
        m_Toggle->gatedObject = m_Gated->get_transform();
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Host);
        KestrumEngine::Object::DestroyImmediate(m_Gated);
        // The progress is taken out of play before the installed data it ran with is released.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // The animator's flag: absent before any setter reached it.
    const AnimatorParameter* Flag()
    {
        const auto* native = static_cast<::Animator*>(m_Toggle->animator->GetNativePointer());
        // The parameter is looked up by the hash of its name; the length passed leaves out the
        // terminating zero.
        return native->FindParameter(
            ::Animator::StringToHash(StageGateToggle::kFlagParameter, std::strlen(StageGateToggle::kFlagParameter)));
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Host = nullptr;
    GameObject* m_Gated = nullptr;
    StageGateToggle* m_Toggle = nullptr;
};

TEST_F(StageGateToggleTest, TheFlagReachesTheAnimatorOnlyOnceItIsInitialised)
{
    m_Toggle->Init();
    m_Toggle->SetFlag(true);
    EXPECT_EQ(Flag(), nullptr) << "the animator of a sleeping object is not initialised";
    m_Host->SetActive(true);
    m_Toggle->SetFlag(true);
    ASSERT_NE(Flag(), nullptr);
    EXPECT_TRUE(Flag()->boolValue);
    m_Toggle->ClearFlag();
    EXPECT_FALSE(Flag()->boolValue);
    // Without an animator the call must simply do nothing. There is no value to compare, so
    // getting past it is the check.
    m_Toggle->animator = nullptr;
    m_Toggle->SetFlag(true);
}

TEST_F(StageGateToggleTest, TheGatedPieceIsShownFromTheThresholdStageOn)
{
    // Stages 3 and 4 stand on either side of the threshold. Going from 9 back to 1 shows that the
    // piece is also hidden again, not only revealed.
    const struct
    {
        int32_t stage;
        bool shown;
    } cases[] = {{3, false}, {4, true}, {9, true}, {1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stage);
        m_Progress->get_StageProgress()->currentStage = c.stage;
        m_Toggle->RefreshGate();
        EXPECT_EQ(m_Gated->get_activeSelf(), c.shown);
    }
    m_Progress->get_StageProgress()->currentStage = 5;
    // Stage 5 is past the threshold, yet the piece is hidden by hand and RefreshGate is not
    // called, so only waking the host can bring it back.
    m_Gated->SetActive(false);
    m_Host->SetActive(true);
    EXPECT_TRUE(m_Gated->get_activeSelf()) << "enabling the toggle refreshes the gate";
}
}
