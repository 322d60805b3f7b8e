/*
 * Reports wallet changes as analytics events. Each of the two notification handlers picks an event
 * name from the kind of account, and drops the change when there is no name or the amount is not
 * positive. It then refreshes the balance property, writes the change's own parameters, and hands
 * them to a shared step that adds stage, balance and count before sending. Nothing is stored here:
 * the change comes from the notification, the rest is read from the running game at that moment.
 */
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberParsing.h"

namespace
{
using Parameters = AnalyticsEvents::Parameters;

corvane::String* CurrencyNumber(double value)
{
    return System::Double::ToString(value);
}

// The event name of the account's kind, or null for a kind that is not reported.
const char* CurrencyEventName(CurrencyAccount* account, bool spent)
{
    // The null of the default case is the handlers' signal to stop before anything is refreshed or
    // sent, so a new kind is reported only once it has a case here.
    switch (static_cast<CurrencyKind>(corvane::Required(account).kind))
    {
    case CurrencyKind::EffectBurn:
        return spent ? AnalyticsEvents::kCurrency0SpentEvent : AnalyticsEvents::kCurrency0AddedEvent;
    case CurrencyKind::EffectShock:
        return spent ? AnalyticsEvents::kCurrency6SpentEvent : AnalyticsEvents::kCurrency6AddedEvent;
    default: return nullptr;
    }
}

// Stage group and number, the kind-0 balance and the first keyed count, after the change's own.
void AddCurrencyTail(Parameters* parameters)
{
    PlayerProgress* progress = Game::get_Progress();
    AnalyticsEvents::AddStageParameters(
        parameters, StageRef::New(0, corvane::Required(progress->get_StageProgress()).GetCurrent()->get_Number()));
    // This balance is read from the wallet now and is kind 0 even when the other currency changed;
    // the balances before and after the change come from the notification instead.
    AnalyticsEvents::PutParameter(
        parameters, AnalyticsEvents::kCurrency0Key,
        CurrencyNumber(corvane::Required(progress->get_Wallet()).get_CurrencyKind0()->get_Balance()));
    AnalyticsEvents::PutParameter(
        parameters, AnalyticsEvents::kCount0Key,
        System::Int32::ToString(corvane::Required(progress->get_KeyedCounts()).GetOrDefault(0)));
}

// An interval of 0 lets quick repeats through, since an elapsed time of 0 seconds or more is not
// below it.
void SendCurrencyChange(const char* name, Parameters* parameters)
{
    // The tail goes into the same dictionary as the change's parameters, so its keys must differ
    // from those the handler has already put.
    AddCurrencyTail(parameters);
    AnalyticsEvents::Send(corvane::String::New(name), parameters, 0.0);
}

corvane::String* TimedState()
{
    return CurrencyNumber(corvane::Required(Game::get_Progress()->get_TimedState()).PurchasedKind0);
}
}

void AnalyticsEvents::OnCurrencySpent(CurrencySpentEvent* spent)
{
    const char* name = CurrencyEventName(corvane::Required(spent).account, true);
    // Written as a negated comparison so that NaN is dropped along with 0 and negative amounts.
    if (name == nullptr || !(spent->amount > 0.0))
        return;
    // Id 4 is the kind-0 balance property. It is sent before the event, and only for a change that
    // passed the checks above.
    RefreshProperty(4);
    auto* parameters = Parameters::New();
    AnalyticsEvents::PutParameter(parameters, kCurrencyKindKey,
                                  System::EnumServices::ToString(static_cast<CurrencyKind>(spent->account->kind)));
    AnalyticsEvents::PutParameter(parameters, kChangeAmountKey, CurrencyNumber(spent->amount));
    AnalyticsEvents::PutParameter(parameters, kSpendBeforeKey, CurrencyNumber(spent->previousBalance));
    AnalyticsEvents::PutParameter(parameters, kSpendAfterKey, CurrencyNumber(spent->newBalance));
    // PutParameter stores a null text as an empty one, so both text keys are present in the event
    // even when the spender gave none.
    AnalyticsEvents::PutParameter(parameters, kFirstTextKey, System::Convert::ToString(spent->purpose));
    AnalyticsEvents::PutParameter(parameters, kSecondTextKey, System::Convert::ToString(spent->context));
    AnalyticsEvents::PutParameter(parameters, kTimedStateKey, TimedState());
    SendCurrencyChange(name, parameters);
}

void AnalyticsEvents::OnCurrencyAdded(CurrencyAddedEvent* added)
{
    // False selects the added name of the pair; from here on the steps mirror OnCurrencySpent,
    // with one source text in place of purpose and context.
    const char* name = CurrencyEventName(corvane::Required(added).account, false);
    if (name == nullptr || !(added->amount > 0.0))
        return;
    RefreshProperty(4);
    auto* parameters = Parameters::New();
    AnalyticsEvents::PutParameter(parameters, kCurrencyKindKey,
                                  System::EnumServices::ToString(static_cast<CurrencyKind>(added->account->kind)));
    AnalyticsEvents::PutParameter(parameters, kChangeAmountKey, CurrencyNumber(added->amount));
    AnalyticsEvents::PutParameter(parameters, kAddBeforeKey, CurrencyNumber(added->previousBalance));
    AnalyticsEvents::PutParameter(parameters, kAddAfterKey, CurrencyNumber(added->newBalance));
    AnalyticsEvents::PutParameter(parameters, kAddReasonKey, System::Convert::ToString(added->source));
    AnalyticsEvents::PutParameter(parameters, kTimedStateKey, TimedState());
    SendCurrencyChange(name, parameters);
}
