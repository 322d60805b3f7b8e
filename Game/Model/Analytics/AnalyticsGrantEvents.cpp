/*
 * Builds and sends the analytics events for currency grants, accepted coin grants, the
 * notifications setting and stage results. The Handle methods run their On counterparts inside
 * RunAnalyticsBuilder, so reading the game state, building the parameters and sending all happen
 * under that guard. An event gets a fresh parameter bag, filled from Game progress as it stands at
 * that moment, and then goes to Send. OnStageResult is the one that may send nothing: it decides
 * between the event, a property refresh and neither.
 */
#include "Game/Model/Analytics/AnalyticsBuilderGuard.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Rewards/CoinGrant.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"

#include <cmath>
#include <limits>

namespace
{
using Parameters = AnalyticsEvents::Parameters;

Wallet& GrantWallet()
{
    return corvane::Required(Game::get_Progress()->get_Wallet());
}

// A record's amount as a whole number: halves to even, held to the 32-bit range.
int32_t WholeAmount(double amount)
{
    // NaN and the infinities must leave here: NaN fails both range comparisons below and would
    // reach the cast, which is undefined for it.
    if (!std::isfinite(amount))
        return 0;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. Rounding comes before the range
    // checks so that the value tested is the value cast.
    const double rounded = std::nearbyint(amount);
    // A double holds both 32-bit limits exactly, so the comparison loses nothing: 3e9 returns
    // 2147483647, and the cast below sees values strictly between the limits.
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}
}

void AnalyticsEvents::HandleCurrency1Granted()
{
    RunAnalyticsBuilder([] { OnCurrency1Granted(); });
}

void AnalyticsEvents::OnCurrency1Granted()
{
    Wallet& wallet = GrantWallet();
    RefreshProperties({7, 11});
    auto* parameters = Parameters::New();
    // Coins go through SafeLog10 while the balance below goes out unscaled, so the two are not
    // comparable: a million coins reads as about 6, a balance of 250 as 250.
    PutParameter(parameters, kAmountLogKey,
                 System::Double::ToString(SafeLog10(corvane::Required(wallet.get_Coins()).get_Amount())));
    PutParameter(parameters, kCurrency1BalanceKey,
                 System::Double::ToString(corvane::Required(wallet.get_CurrencyKind1()).get_Balance()));
    AddCount0Parameter(parameters);
    Send(corvane::String::New(kCurrency1GrantedEvent), parameters, 5.0);
}

void AnalyticsEvents::HandleCoinGrantAccepted(CoinGrantRecord* record)
{
    RunAnalyticsBuilder([record] { OnCoinGrantAccepted(record); });
}

void AnalyticsEvents::OnCoinGrantAccepted(CoinGrantRecord* record)
{
    CoinGrantRecord& accepted = corvane::Required(record);
    auto* parameters = Parameters::New();
    // The record holds a double but whole-number text is sent: an amount of 2.5 is reported as 2.
    PutParameter(parameters, kGrantAmountKey, System::Int32::ToString(WholeAmount(accepted.fixedAmount)));
    PutParameter(parameters, kGrantCountKey, System::Int32::ToString(accepted.count));
    // The source is whatever ViewRequests reports at this moment; the grant record does not supply
    // it.
    PutParameter(parameters, kSourceKey, ViewRequests::ShopOpenSource());
    AddStandardParameters(parameters);
    Send(corvane::String::New(kCoinGrantAcceptedEvent), parameters, kCoinGrantInterval);
}

void AnalyticsEvents::HandleNotificationsToggled()
{
    RunAnalyticsBuilder([] { OnNotificationsToggled(); });
}

void AnalyticsEvents::OnNotificationsToggled()
{
    RefreshProperty(10);
    auto* parameters = Parameters::New();
    // OnNotificationPromptAccepted sends the same event name. The choice value tells the two
    // apart: kSettingsChoice here, kPromptChoice there.
    PutParameter(parameters, kChoiceKey, corvane::String::New(kSettingsChoice));
    AddStandardParameters(parameters);
    Send(corvane::String::New(kNotificationChoiceEvent), parameters, 5.0);
}

void AnalyticsEvents::HandleStageResult(StagePlay* result, int32_t code)
{
    RunAnalyticsBuilder([result, code] { OnStageResult(result, code); });
}

void AnalyticsEvents::OnStageResult(StagePlay* result, int32_t code)
{
    StagePlay& play = corvane::Required(result);
    // Read once, so both tests below work from the same answer although an event may be sent
    // between them.
    const bool done = play.HasResult();
    // The two branches need opposite values of done, so at most one runs. A finished play in any
    // other mode sends nothing, and a code other than kStageResultFlagCode is reported as a false
    // flag.
    if (play.Mode == kReportedStageResultMode && done)
        LogStageResult(play.Stage, code == kStageResultFlagCode);
    if (play.WantsNextPlay() && !done)
        RefreshProperty(7);
}

void AnalyticsEvents::LogStageResult(StageRef* stage, bool flag)
{
    PlayerProgress* progress = Game::get_Progress();
    HeroRoster& heroes = corvane::Required(progress->get_Heroes());
    Wallet& wallet = GrantWallet();
    auto* parameters = Parameters::New();
    PutParameter(parameters, kResultFlagKey, FlagText(flag));
    PutParameter(parameters, kHeroDamageKey, System::Double::ToString(SafeLog10(heroes.GetTotalBaseDamage())));
    PutParameter(parameters, kTapKey,
                 System::Double::ToString(SafeLog10(corvane::Required(progress->get_TapModel()).get_Damage())));
    // The stage is the one the play carried, not one built from the current stage number as the
    // purchase and stage state events do, so progress made since then does not change it.
    AddStageParameters(parameters, stage);
    PutParameter(parameters, kCurrency1Key,
                 System::Double::ToString(corvane::Required(wallet.get_CurrencyKind1()).get_Balance()));
    PutParameter(parameters, kCurrency0Key,
                 System::Double::ToString(corvane::Required(wallet.get_CurrencyKind0()).get_Balance()));
    PutParameter(parameters, kHeroCountKey, System::Int32::ToString(heroes.get_OwnedCount()));
    AddCount0Parameter(parameters);
    Send(corvane::String::New(kStageResultEvent), parameters, 5.0);
}
