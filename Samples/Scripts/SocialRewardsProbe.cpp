/*
 * Logs the balance after each social reward granted while this object is enabled. OnEnable adds a
 * delegate to the prompt view's static event and OnDisable removes it, so the two must stay
 * paired; OnGranted then reads the balance from the running game's wallet.
 */
#include "Samples/Scripts/SocialRewardsProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Views/Screens/Social/SocialRewardPanel.h"
#include "Game/Views/Screens/Social/SocialRewardPrompt.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
void SocialRewardsProbe::OnEnable()
{
    // Built on the first enable and kept, so a later enable adds the same delegate that OnDisable
    // removes. The method is looked up by name and parameter count, which must match OnGranted as
    // declared and listed in the class definition.
    if (handler == nullptr)
        handler = System::MulticastDelegate::New(corvane::ClassOf<SocialRewardPromptView::GrantedHandler>(), this,
                                                 *corvane::ClassOf<SocialRewardsProbe>().FindMethod("OnGranted", 1));
    SocialRewardPromptView::add_RewardGranted(static_cast<SocialRewardPromptView::GrantedHandler*>(handler));
}

void SocialRewardsProbe::OnDisable()
{
    SocialRewardPromptView::remove_RewardGranted(static_cast<SocialRewardPromptView::GrantedHandler*>(handler));
}

void SocialRewardsProbe::OnGranted(SocialRewardPanel* panel)
{
    (void)panel;
    CurrencyAccount* account = Game::get_Progress()->get_Wallet()->get_CurrencyKind0();
    // A missing account is logged as -1.
    const long long balance = account != nullptr ? static_cast<long long>(account->get_Balance()) : -1;
    KestrumEngine::Debug::Log(
        corvane::String::New(("SocialRewardsProbe: granted, balance " + std::to_string(balance)).c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::SocialRewardsProbe, SamplesAssembly, "Showcase", "SocialRewardsProbe",
                     corvane::kClassPublic, CORVANE_FIELD(handler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnGranted))
