/*
 * Grants a one-time reward for following a link and opens that link on each follow. The keyed
 * counter kFollowCounter is the only record of the claim: zero means unclaimed, anything else
 * claimed. Refresh turns it into the badge's state when the screen starts, and FollowLink reads it
 * before raising it.
 */
#include "Game/Views/Screens/LinkRewardScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/ICurrency.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

#include <string>

using KestrumEngine::Object;

LinkRewardScreen::LinkRewardScreen() : linkUrl(corvane::String::New(kLinkUrl)) {}

void LinkRewardScreen::Open()
{
    ScreenLoader::Open(get_StaticSceneName(), nullptr);
}

// The string is made on the first call and the same object is returned from then on.
corvane::String* LinkRewardScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void LinkRewardScreen::Refresh()
{
    const bool claimed = Game::get_Progress()->get_KeyedCounts()->GetOrDefault(kFollowCounter) != 0;
    if (Object::op_Implicit(rewardBadge))
        rewardBadge->SetActive(!claimed);
    // Shows the amount with its prefix: a rewardAmount of 50 reads "+50".
    if (Object::op_Implicit(amountLabel))
        amountLabel->set_text(corvane::String::New((kAmountPrefix + std::to_string(rewardAmount)).c_str()));
}

// The claim is checked before the counter goes up; counting first would make it non-zero and no
// reward would ever be granted. Later follows skip the grant but still count and open the link.
void LinkRewardScreen::FollowLink()
{
    PlayerProgress* progress = Game::get_Progress();
    KeyedCountsModel* counts = progress->get_KeyedCounts();
    if (counts->GetOrDefault(kFollowCounter) == 0)
    {
        if (ICurrency* currency = progress->get_Wallet()->GetCurrency(kRewardCurrencyKind))
            currency->Add(corvane::String::New(kRewardReason), rewardAmount);
        // Runs only along with the first grant, so a repeated follow shows no amount.
        if (Object::op_Implicit(amountAnchor))
            amountAnchor->Refresh(OptionalInt{rewardAmount, true});
    }
    counts->CountUp(kFollowCounter);
    KestrumEngine::Application::OpenURL(linkUrl);
    // The counter is now above zero, so the badge is hidden directly, matching what Refresh would
    // show.
    if (Object::op_Implicit(rewardBadge))
        rewardBadge->SetActive(false);
}

// A coroutine: calling it only creates the enumerator, and the wait and the close happen as that
// is run.
corvane::Enumerator LinkRewardScreen::CloseAfterDelay()
{
    co_yield KestrumEngine::WaitForSeconds::New(kCloseDelaySeconds);
    CloseAnimated(true);
}

CORVANE_DEFINE_CLASS(LinkRewardScreen, GameAssembly, "", "LinkRewardScreen", corvane::kClassPublic,
                     CORVANE_FIELD(amountAnchor, corvane::kFieldPublic),
                     CORVANE_FIELD(rewardAmount, corvane::kFieldPublic), CORVANE_FIELD(linkUrl, corvane::kFieldPrivate),
                     CORVANE_FIELD(rewardBadge, corvane::kFieldPublic),
                     CORVANE_FIELD(amountLabel, corvane::kFieldPublic), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(OnStart), CORVANE_METHOD(Refresh), CORVANE_METHOD(FollowLink),
                     CORVANE_METHOD(CloseAfterDelay))
