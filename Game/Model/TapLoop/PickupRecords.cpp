/*
 * Carries what a pickup is worth from its creation to its collection. A coin record reports its
 * amount to a counter delegate when tapped, and credits the coins only when collected; an item
 * record has just the collecting step. The records keep no collected flag, so each call of
 * OnCollected credits again and the caller has to make it once.
 */
#include "Game/Model/TapLoop/PickupRecords.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/TapLoop/CoinCredit.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/String.h"

void CoinCounterRequested::Invoke(double amount, KestrumEngine::Vector3 position)
{
    // Arguments are passed as addresses in the order of the signature, and they point at this
    // call's own parameters.
    void* arguments[] = {&amount, &position};
    MulticastDelegate::Invoke(arguments);
}

CoinPickupRecord* CoinPickupRecord::New(double amount, CoinCounterRequested* showCounter)
{
    auto* record = static_cast<CoinPickupRecord*>(corvane::NewObject(corvane::ClassOf<CoinPickupRecord>()));
    record->amount = amount;
    record->showCounter = showCounter;
    return record;
}

void CoinPickupRecord::OnTappedAt(KestrumEngine::Vector3 position)
{
    // The counter is optional; without one a tap has no effect here.
    if (showCounter != nullptr)
        showCounter->Invoke(amount, position);
}

void CoinPickupRecord::OnCollected()
{
    CoinCredit::Credit(amount);
    // Listeners are told after the credit call has returned, and having none is allowed.
    if (CoinCredit::Credited != nullptr)
        CoinCredit::Credited->Invoke(amount);
}

ItemPickupRecord* ItemPickupRecord::New(CurrencyDefinition* item)
{
    auto* record = static_cast<ItemPickupRecord*>(corvane::NewObject(corvane::ClassOf<ItemPickupRecord>()));
    record->item = item;
    return record;
}

void ItemPickupRecord::OnCollected()
{
    // The amount is fixed at one item, and the running progress and its wallet must exist by then.
    Game::get_Progress()->get_Wallet()->AddByDefinition(item, corvane::String::New(kReason), 1.0);
}

CORVANE_DEFINE_CLASS(CoinCounterRequested, GameAssembly, "", "CoinCounterRequested",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(double, KestrumEngine::Vector3)>("Invoke"))
CORVANE_DEFINE_CLASS(CoinPickupRecord, GameAssembly, "", "CoinPickupRecord", corvane::kClassPublic,
                     CORVANE_FIELD(amount, corvane::kFieldPublic), CORVANE_FIELD(showCounter, corvane::kFieldPublic),
                     CORVANE_METHOD(OnTappedAt), CORVANE_METHOD(OnCollected))
CORVANE_DEFINE_CLASS(ItemPickupRecord, GameAssembly, "", "ItemPickupRecord", corvane::kClassPublic,
                     CORVANE_FIELD(item, corvane::kFieldPublic), CORVANE_METHOD(OnCollected))
