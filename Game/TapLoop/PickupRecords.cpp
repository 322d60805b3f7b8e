/*
 * Holds what a pickup is worth until it is collected, in one record type for coins and one for
 * items. A tap on a coin pickup only displays its amount through the owner; the wallet changes in
 * OnCollected. Coins go through CoinCredit and are then announced by RewardEffects::CoinsCredited,
 * while an item goes straight to the wallet with no such event.
 */
#include "Game/TapLoop/PickupRecords.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Wallet/Wallet.h"
#include "Game/GameAssembly.h"
#include "Game/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/TapLoop/CoinCredit.h"
#include "Game/TapLoop/Currency.h"
#include "Game/TapLoop/RewardEffects.h"
#include "Platform/Corvane/String.h"

// The owner must not be null if the pickup can be tapped, since OnTappedAt calls through it
// directly.
CoinPickupRecord* CoinPickupRecord::New(double amount, RewardEffects* owner)
{
    auto* record = static_cast<CoinPickupRecord*>(corvane::NewObject(corvane::ClassOf<CoinPickupRecord>()));
    record->amount = amount;
    record->owner = owner;
    return record;
}

void CoinPickupRecord::OnTappedAt(KestrumEngine::Vector3 position)
{
    owner->ShowCoinCounter(amount, position);
}

void CoinPickupRecord::OnCollected()
{
    CoinCredit::Credit(amount);
    // Invoked after the credit, so handlers that read the wallet find the new total. The event is
    // null while nothing subscribes.
    if (RewardEffects::CoinsCredited != nullptr)
        RewardEffects::CoinsCredited->Invoke();
}

ItemPickupRecord* ItemPickupRecord::New(CurrencyDefinition* item)
{
    auto* record = static_cast<ItemPickupRecord*>(corvane::NewObject(corvane::ClassOf<ItemPickupRecord>()));
    record->item = item;
    return record;
}

void ItemPickupRecord::OnCollected()
{
    // Each record is worth exactly one unit of its definition, added under kItemReason.
    Game::get_Progress()->get_Wallet()->AddByDefinition(item, corvane::String::New(RewardEffects::kItemReason), 1.0);
}

CORVANE_DEFINE_CLASS(CoinPickupRecord, GameAssembly, "", "CoinPickupRecord", corvane::kClassPublic,
                     CORVANE_FIELD(amount, corvane::kFieldPublic), CORVANE_FIELD(owner, corvane::kFieldPublic),
                     CORVANE_METHOD(OnTappedAt), CORVANE_METHOD(OnCollected))
CORVANE_DEFINE_CLASS(ItemPickupRecord, GameAssembly, "", "ItemPickupRecord", corvane::kClassPublic,
                     CORVANE_FIELD(item, corvane::kFieldPublic), CORVANE_METHOD(OnCollected))
