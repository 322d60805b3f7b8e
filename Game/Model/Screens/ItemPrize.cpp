/*
 * Hands an item to the player and reports it. Grant first updates the running game's collection if
 * needed, then packs the details into a grant record for the static Granted event, so one
 * subscription hears of every item prize.
 */
#include "Game/Model/Screens/ItemPrize.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"

void ItemPrizeGranted::Invoke(ItemPrizeGrant* grant)
{
    // The record is already a pointer, so it goes into the argument array as it is.
    void* arguments[] = {grant};
    MulticastDelegate::Invoke(arguments);
}

ItemPrize* ItemPrize::New(UpgradeItem* item)
{
    ItemPrize* prize = static_cast<ItemPrize*>(corvane::NewObject(corvane::ClassOf<ItemPrize>()));
    prize->Item = item;
    return prize;
}

void ItemPrize::Grant(bool flag, int32_t count)
{
    if (Item == nullptr)
        return;
    // A level of 0 or below counts as not owned; at level 1 the collection is left alone. This
    // comes before the event, so handlers run after the item was taken in.
    if (Item->get_Level() <= 0)
        Game::get_Progress()->get_OwnedItems()->GrantFree(Item);
    // Without handlers the item is still granted; only the record is skipped.
    ItemPrizeGranted* handlers = Granted;
    if (handlers == nullptr)
        return;
    auto* grant = static_cast<ItemPrizeGrant*>(corvane::NewObject(corvane::ClassOf<ItemPrizeGrant>()));
    grant->Prize = this;
    grant->Item = Item;
    grant->Flag = flag;
    // The count is only reported to handlers; it does not multiply the grant above.
    grant->Count = count;
    handlers->Invoke(grant);
}

CORVANE_DEFINE_CLASS(ItemPrizeGranted, GameAssembly, "", "ItemPrizeGranted",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(ItemPrizeGrant*)>("Invoke"))
CORVANE_DEFINE_CLASS(ItemPrizeGrant, GameAssembly, "", "ItemPrizeGrant", corvane::kClassPublic,
                     CORVANE_FIELD(Prize, corvane::kFieldPublic), CORVANE_FIELD(Item, corvane::kFieldPublic),
                     CORVANE_FIELD(Flag, corvane::kFieldPublic), CORVANE_FIELD(Count, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ItemPrize, GameAssembly, "", "ItemPrize", corvane::kClassPublic,
                     CORVANE_FIELD(Item, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Granted, corvane::kFieldPublic),
                     CORVANE_METHOD(Grant))
