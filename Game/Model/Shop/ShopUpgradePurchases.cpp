// The shop's levelled upgrades: their prices by level and their purchase in the shop currency.

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/ItemDefinitionTable.h"
#include "Platform/Corvane/String.h"

#include <algorithm>
#include <string>

namespace
{
// The id is appended to this text, which is why it ends in a space: upgrade 3 is spent under "shop
// upgrade 3".
constexpr char kUpgradeReason[] = "shop upgrade ";
constexpr char kUpgradePlace[] = "shop";

UpgradeItem* ItemOf(int32_t id)
{
    // Can be null when the player holds no such item; GetPrice, IsAvailable and Buy each handle
    // that case.
    return Game::get_Progress()->get_OwnedItems()->GetItem(id);
}

ItemDefinition* DefinitionOf(int32_t id)
{
    GameData* data = GameData::get_Instance();
    // The game data is tested before its table is read; without either of them the title and
    // description are null.
    if (data == nullptr || KestrumEngine::Object::op_Equality(data->itemDefinitionTable, nullptr))
        return nullptr;
    return data->itemDefinitionTable->GetByIndex(id);
}

void LogUpgradeError(const char* before, int32_t id, const char* after)
{
    GameLog::Error(corvane::String::New((before + std::to_string(id) + after).c_str()));
}
}

// An upgrade waiting for its payment.
class PendingUpgradePurchase : public corvane::Object
{
    CORVANE_CLASS(PendingUpgradePurchase, corvane::Object)

    void OnPaid(bool paid)
    {
        // The level is read when the payment succeeds, not when the purchase began, and is raised
        // before the caller hears of it, so a view that refreshes in the callback sees the new
        // level and price. A failed payment changes nothing but is still reported.
        if (paid)
            Game::get_Progress()->get_OwnedItems()->SetLevel(item, item->get_Level() + 1);
        if (callback != nullptr)
            callback->Invoke(paid);
    }

    UpgradeItem* item = nullptr;
    WalletDone* callback = nullptr;
};

corvane::String* UpgradeOfferDef::GetTitle()
{
    ItemDefinition* definition = DefinitionOf(Id);
    return definition != nullptr ? definition->GetName() : nullptr;
}

corvane::String* UpgradeOfferDef::GetDescription()
{
    ItemDefinition* definition = DefinitionOf(Id);
    return definition != nullptr ? definition->GetDescription() : nullptr;
}

int32_t UpgradeOfferDef::GetPrice()
{
    // Testing for an empty array first is what makes the index 0 and the clamp's upper bound valid
    // further down.
    if (Prices == nullptr || Prices->get_Length() == 0)
    {
        LogUpgradeError(kNoPricesBefore, Id, kNoPricesAfter);
        return 0;
    }
    UpgradeItem* item = ItemOf(Id);
    if (item == nullptr)
        return (*Prices)[0];
    if (!item->get_BelowMaximum())
        return 0;
    // The current level is the index of the next level's price. With the prices 10, 20, 30, level
    // 0 costs 10 and level 2 costs 30; a level of 5 is held at the last entry and also costs 30.
    return (*Prices)[static_cast<size_t>(std::clamp(item->get_Level(), 0, Prices->get_Length() - 1))];
}

corvane::String* UpgradeOfferDef::GetPriceText()
{
    // Shows "0" at the maximum level as well, because GetPrice returns 0 there.
    return corvane::String::New(std::to_string(GetPrice()).c_str());
}

CurrencyAmount* UpgradeOfferDef::GetPriceAmount()
{
    // Kind 0 is the currency that Buy spends too; the two have to stay the same, or CanAfford
    // would test the wrong balance.
    return CurrencyAmount::New(0, GetPrice());
}

bool UpgradeOfferDef::CanAfford()
{
    return Game::get_Progress()->get_Wallet()->CanAfford(GetPriceAmount());
}

bool UpgradeOfferDef::IsAvailable()
{
    // Repeats GetPrice's test without its log entry, so a view can ask often without filling the
    // log.
    if (Prices == nullptr || Prices->get_Length() == 0)
        return false;
    UpgradeItem* item = ItemOf(Id);
    return item == nullptr || item->get_BelowMaximum();
}

void UpgradeOfferDef::Buy(WalletDone* callback)
{
    // Fetched separately because IsAvailable answers true when the player has no item; the null
    // test below keeps such a purchase from being paid.
    UpgradeItem* item = ItemOf(Id);
    // Nothing is paid for what cannot be raised: an offer without prices, at its maximum, or
    // without the player's item.
    if (!IsAvailable() || item == nullptr)
    {
        if (item == nullptr)
            LogUpgradeError(kNoItemBefore, Id, kNoItemAfter);
        if (callback != nullptr)
            callback->Invoke(false);
        return;
    }
    auto* pending =
        static_cast<PendingUpgradePurchase*>(corvane::NewObject(corvane::ClassOf<PendingUpgradePurchase>()));
    pending->item = item;
    pending->callback = callback;
    // The handler is named by a string and its argument count, so renaming OnPaid means changing
    // this text and the method list at the end as well.
    auto* onPaid =
        static_cast<WalletDone*>(EventSubscription::HandlerOf(corvane::ClassOf<WalletDone>(), pending, "OnPaid", 1));
    const int32_t price = GetPrice();
    // An offer at its maximum was turned away above, so a price of 0 here comes from the price
    // list. The handler is called directly, which raises the level and informs the caller before
    // Buy returns, without a spend.
    if (price <= 0)
    {
        onPaid->Invoke(true);
        return;
    }
    Game::get_Progress()->get_Wallet()->TrySpend(CurrencyAmount::New(0, price),
                                                 corvane::String::New((kUpgradeReason + std::to_string(Id)).c_str()),
                                                 corvane::String::New(kUpgradePlace), onPaid);
}

CORVANE_DEFINE_CLASS(PendingUpgradePurchase, GameAssembly, "", "PendingUpgradePurchase", corvane::kClassNotPublic,
                     CORVANE_FIELD(item, corvane::kFieldPrivate), CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnPaid))
