/*
 * Shows the cost of the next tap level against the coin balance and buys that level on a click.
 * Both numbers are read afresh from the player's progress on each refresh, so the button keeps no
 * copy that a purchase could leave stale.
 */
#include "Game/Views/Screens/TapUpgradeButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/CoinPriceButton.h"
#include "Platform/Corvane/Exceptions.h"

namespace tap_upgrade_button
{
// Each link from the progress to the upgrade must exist by the first Update, which already comes
// through here.
TapUpgrade& Upgrade()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(corvane::Required(progress.get_TapModel()).get_TapUpgrade());
}
}

void TapUpgradeButton::Refresh()
{
    const double cost = tap_upgrade_button::Upgrade().GetCost();
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    const double balance = corvane::Required(corvane::Required(progress.get_Wallet()).get_Coins()).get_Amount();
    corvane::Required(priceView).Show(true, false, cost, balance);
}

void TapUpgradeButton::OnClick()
{
    // The price is not redrawn here; the next Update reads the new cost and balance.
    tap_upgrade_button::Upgrade().Buy();
}

CORVANE_DEFINE_CLASS(TapUpgradeButton, GameAssembly, "", "TapUpgradeButton", corvane::kClassPublic,
                     CORVANE_FIELD(priceView, corvane::kFieldPublic), CORVANE_METHOD(Update), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(OnClick), CORVANE_METHOD(Click))
