/*
 * Carries out a single grant of coins or currency and reports back to the caller. PresentGrant
 * lets Give check the record and credit the player, raises GrantAccepted if that succeeded, and
 * runs the callback in either case. Errors are logged rather than returned, so a caller can tell
 * success from failure only through GrantAccepted.
 */
#include "Game/Model/Scenes/Rewards/RewardPresenter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Rewards/CoinGrant.h"
#include "Game/Model/TapLoop/CoinCredit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

#include <string>

namespace
{
// Whether the grant was valid and given.
bool Give(CoinGrant* grant, corvane::String* reason)
{
    // A missing grant and a grant without a record are treated alike.
    CoinGrantRecord* record = grant != nullptr ? grant->record : nullptr;
    if (record == nullptr)
    {
        GameLog::Error(corvane::String::New(RewardPresenter::kNoRecordMessage));
        return false;
    }
    if (record->kind == CoinGrantRecord::kCoins)
    {
        const double amount = Progression::GetGrantCoinAmount(grant, Game::get_Progress());
        // An amount of 0 credits nothing but still counts as given, so GrantAccepted is raised for
        // it.
        if (amount > 0.0)
            CoinCredit::Credit(amount);
        return true;
    }
    // Refused before the currency lookup, so a record of kind 2, say, is logged with its number
    // and its definition key is not looked at.
    if (record->kind != CoinGrantRecord::kCurrency)
    {
        GameLog::Error(
            corvane::String::New((RewardPresenter::kUnknownKindMessage + std::to_string(record->kind)).c_str()));
        return false;
    }
    CurrencyDefinition* definition = CurrencyDefinition::GetByKey(record->definitionKey);
    if (definition == nullptr)
    {
        // The key may be null, and the message then ends after its colon.
        const std::string key = record->definitionKey != nullptr ? record->definitionKey->ToUtf8() : std::string();
        GameLog::Error(corvane::String::New((RewardPresenter::kUnknownCurrencyMessage + key).c_str()));
        return false;
    }
    // The running game's progress is required only when there is something to credit; a count of 0
    // or less is accepted without it.
    if (record->count > 0)
        corvane::Required(Game::get_Progress())
            .get_Wallet()
            ->AddByDefinition(definition, reason, static_cast<double>(record->count));
    return true;
}
}

void CoinGrantAcceptedEvent::Invoke(CoinGrantRecord* record)
{
    void* arguments[] = {record};
    MulticastDelegate::Invoke(arguments);
}

void RewardPresenter::PresentGrant(CoinGrant* grant, corvane::String* reason, System::Action* callback)
{
    // Give returns true only past its null checks, which is why the record can be read here.
    if (Give(grant, reason))
        if (CoinGrantAcceptedEvent* accepted = GrantAccepted)
            accepted->Invoke(grant->record);
    if (callback != nullptr)
        callback->Invoke();
}

CORVANE_DEFINE_CLASS(CoinGrantAcceptedEvent, GameAssembly, "", "CoinGrantAcceptedEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(CoinGrantRecord*)>("Invoke"))
CORVANE_DEFINE_CLASS(RewardPresenter, GameAssembly, "", "RewardPresenter", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(GrantAccepted, corvane::kFieldPublic), CORVANE_METHOD(PresentGrant))
