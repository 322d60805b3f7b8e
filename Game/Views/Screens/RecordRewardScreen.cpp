/*
 * Shows the reward of a record run and pays it out. Fill picks the reward and keeps it in a field,
 * and the claim sequence later pays that same object, so the amount shown and the amount granted
 * come from one pick. A press goes through OnClaimPressed to Claim, which starts the sequence as a
 * coroutine: button off, notice marked, reward granted, burst played, a wait, then the close.
 */
#include "Game/Views/Screens/RecordRewardScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/Sharing/ShareConfig.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/Sharing/ShareButton.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <string>

using KestrumEngine::Object;

namespace
{
// Gives a reference, so callers need no null check; both the progress and its stage progress must
// exist by then.
StageProgressModel& RunningStages()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_StageProgress());
}
}

void RecordRewardScreen::Open()
{
    ScreenLoader::Open(get_StaticSceneName(), nullptr);
}

corvane::String* RecordRewardScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void RecordRewardScreen::Fill()
{
    // The pick may be null; the amount text then keeps what it had, and a claim only marks the
    // notice and closes.
    reward = RunningStages().PickRunVariant();
    if (reward != nullptr && Object::op_Implicit(amountText))
        amountText->set_text(NumberFormat::ToInvariantText(reward->GetCoinValue()));
    if (Object::op_Implicit(shareButton))
    {
        // The stage goes in before the refresh, so that the refresh can already work with it.
        shareButton->SetFormatArgs(ShareArgs(RunningStages().currentStage));
        shareButton->Refresh();
    }
}

Localization::Texts* RecordRewardScreen::ShareArgs(int32_t stage)
{
    auto* values = Localization::Texts::New();
    values->set_Item(corvane::String::New(ShareArgKeys::kStage), corvane::String::New(std::to_string(stage).c_str()));
    return values;
}

void RecordRewardScreen::Claim()
{
    StartCoroutine(ClaimSequence());
}

void RecordRewardScreen::OnClaimPressed()
{
    // Only this entry checks the button; Claim starts a sequence on every call.
    if (Object::op_Implicit(claimButton) && claimButton->get_interactable())
        Claim();
}

corvane::Enumerator RecordRewardScreen::ClaimSequence()
{
    // Off first, so that a second press of the same frame finds the button off.
    if (Object::op_Implicit(claimButton))
        claimButton->set_interactable(false);
    // Marked outside the reward check, so a run without a reward also counts as announced.
    RunningStages().MarkRecordNoticeShown();
    if (reward != nullptr)
    {
        // The grant takes an array, so the single reward is wrapped in one of length 1.
        auto* rewards = corvane::Array<RewardItem*>::New(1);
        (*rewards)[0] = reward;
        Rewards::Grant(rewards, corvane::String::New(kRewardSource), true, Game::get_Progress());
        if (Object::op_Implicit(burst))
            burst->Refresh(OptionalInt{corvane::ConvertToInt32(reward->GetCoinValue()), true});
    }
    // The payment is complete before the wait, which only delays the close while the burst can be
    // seen.
    co_yield KestrumEngine::WaitForSeconds::New(kCloseDelaySeconds);
    CloseAnimated(true);
}

CORVANE_DEFINE_CLASS(RecordRewardScreen, GameAssembly, "", "RecordRewardScreen", corvane::kClassPublic,
                     CORVANE_FIELD(amountText, corvane::kFieldPublic), CORVANE_FIELD(burst, corvane::kFieldPublic),
                     CORVANE_FIELD(claimButton, corvane::kFieldPublic),
                     CORVANE_FIELD(shareButton, corvane::kFieldPublic), CORVANE_FIELD(reward, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_SceneName), CORVANE_METHOD(Open), CORVANE_METHOD(Fill),
                     CORVANE_METHOD(ShareArgs), CORVANE_METHOD(Claim), CORVANE_METHOD(OnClaimPressed))
