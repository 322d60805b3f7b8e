/*
 * Reports items the player receives, whether from a purchase result or from a separate grant. Both
 * paths meet in LogItemGranted, which refreshes properties 3 and 5 and then sends one event with
 * the item, its source, the current stage and a balance. The result path filters first, so an
 * unsuccessful result sends nothing.
 */
#include "Game/Model/Analytics/AnalyticsBuilderGuard.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"

void AnalyticsEvents::HandlePurchaseResult(PurchaseResult* result)
{
    RunAnalyticsBuilder([result] { OnPurchaseResult(result); });
}

void AnalyticsEvents::HandleItemGranted(PurchaseRecord* grant)
{
    RunAnalyticsBuilder([grant] { OnItemGranted(grant); });
}

void AnalyticsEvents::OnPurchaseResult(PurchaseResult* result)
{
    if (!corvane::Required(result).m_Success)
        return;
    // Checked before the own-request test, so a success without a record is logged as an error in
    // either case, and the productId read below has a record to work on.
    if (result->m_Record == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoRecordError));
        return;
    }
    if (result->m_AnswersOwnRequest)
        return;
    LogItemGranted(result->m_Record->productId, corvane::String::New(kPurchaseSource), true);
}

void AnalyticsEvents::OnItemGranted(PurchaseRecord* grant)
{
    // A grant names its own source, while a purchase result gets the fixed kPurchaseSource. The
    // last argument still separates the two paths if the source texts happen to match.
    LogItemGranted(corvane::Required(grant).productId, grant->source, false);
}

void AnalyticsEvents::LogItemGranted(corvane::String* id, corvane::String* source, bool fromResult)
{
    RefreshProperties({3, 5});
    PlayerProgress* progress = Game::get_Progress();
    auto* parameters = Parameters::New();
    PutParameter(parameters, kGrantIdKey, id);
    PutParameter(parameters, kSourceKey, source);
    PutParameter(parameters, kFromResultKey, FlagText(fromResult));
    AddStageParameters(parameters,
                       StageRef::New(0, corvane::Required(progress->get_StageProgress()).GetCurrent()->get_Number()));
    PutParameter(
        parameters, kCurrency0Key,
        System::Double::ToString(corvane::Required(progress->get_Wallet()).get_CurrencyKind0()->get_Balance()));
    PutParameter(parameters, kCount0Key,
                 System::Int32::ToString(corvane::Required(progress->get_KeyedCounts()).GetOrDefault(0)));
    Send(corvane::String::New(kItemGrantedEvent), parameters, 5.0);
}
