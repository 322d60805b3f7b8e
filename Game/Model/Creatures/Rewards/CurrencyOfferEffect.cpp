/*
 * Pays out a bonus row as a whole number of one currency. Preview works out the count and sets a
 * flag that marks it as valid; GetText prints that count and Activate builds the grant from it, so
 * both need a Preview first. The currency is looked up only in Activate, from the wallet of the
 * progress given there. Availability is separate from all this and depends on the running game's
 * id flags.
 */
#include "Game/Model/Creatures/Rewards/CurrencyOfferEffect.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/OfferEffectEntry.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Rewards/CoinGrant.h"
#include "Game/Model/Scenes/Rewards/RewardPresenter.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"

#include <algorithm>
#include <string>

CurrencyOfferEffect* CurrencyOfferEffect::New(int32_t effectId)
{
    auto* effect = static_cast<CurrencyOfferEffect*>(corvane::NewObject(corvane::ClassOf<CurrencyOfferEffect>()));
    effect->effectId = effectId;
    return effect;
}

void CurrencyOfferEffect::Preview(PlayerProgress*, bool boosted)
{
    const int32_t bonus =
        static_cast<int32_t>(System::Math::Round(corvane::Required(OfferEffectEntry::Cached(entry, effectId)).amount));
    // The minimum applies before the doubling, so a boosted effect gives at least 2: an amount of
    // 0.3 rounds to 0, is raised to 1 and doubles to 2, while 2.6 becomes 3 and then 6.
    count = std::max(1, bonus) * (boosted ? 2 : 1);
    previewed = true;
}

void CurrencyOfferEffect::Activate(PlayerProgress* progress)
{
    if (!previewed)
    {
        GameLog::Error(corvane::String::New(kNoPreviewMessage));
        return;
    }
    // The progress serves only to find the currency; null stands for the running game's.
    PlayerProgress& owner = progress != nullptr ? *progress : corvane::Required(Game::get_Progress());
    CurrencyDefinition* currency = corvane::Required(owner.get_Wallet()->get_CurrencyKind6()).GetCurrencyDefinition();
    auto* record = static_cast<CoinGrantRecord*>(corvane::NewObject(corvane::ClassOf<CoinGrantRecord>()));
    record->kind = CoinGrantRecord::kCurrency;
    // Preview already leaves at least 1 here, so the minimum matters only if the count was set
    // some other way.
    record->count = std::max(1, count);
    // The record names the currency by its definition's key. Without a definition the key is null
    // and the grant is still presented.
    record->definitionKey = currency != nullptr ? currency->Key : nullptr;
    auto* grant = static_cast<CoinGrant*>(corvane::NewObject(corvane::ClassOf<CoinGrant>()));
    grant->record = record;
    RewardPresenter::PresentGrant(grant, reason != nullptr ? reason : corvane::String::New(kReason), nullptr);
}

corvane::String* CurrencyOfferEffect::GetText(bool, int32_t style)
{
    if (!previewed)
    {
        GameLog::Error(corvane::String::New(kNoPreviewMessage));
        return corvane::String::Empty();
    }
    // The count is written as plain digits and already includes any doubling, so the boost flag is
    // not needed.
    return OfferEffectEntry::Describe(OfferEffectEntry::Cached(entry, effectId),
                                      corvane::String::New(std::to_string(count).c_str()), style);
}

bool CurrencyOfferEffect::IsAvailable()
{
    // Needs a running game's progress, but neither a Preview nor an effect object.
    return corvane::Required(Game::get_Progress()).get_IdFlags()->Contains(kAvailableFlag);
}

CORVANE_DEFINE_CLASS(CurrencyOfferEffect, GameAssembly, "", "CurrencyOfferEffect", corvane::kClassPublic,
                     corvane::Implements<OfferEffectHandler>(), CORVANE_FIELD(effectId, corvane::kFieldPrivate),
                     CORVANE_FIELD(entry, corvane::kFieldPrivate), CORVANE_FIELD(previewed, corvane::kFieldPrivate),
                     CORVANE_FIELD(count, corvane::kFieldPrivate), CORVANE_FIELD(reason, corvane::kFieldPrivate),
                     CORVANE_METHOD(GetId), CORVANE_METHOD(Preview), CORVANE_METHOD(Activate), CORVANE_METHOD(GetText),
                     CORVANE_METHOD(IsAvailable))
