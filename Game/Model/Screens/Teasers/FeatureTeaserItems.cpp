/*
 * Supplies four teaser items, for items, hero offers, quests and boosts. Each New stamps the
 * teaser's kind, IsAvailable reads the running game's progress to say whether there is something
 * to show, and SecondQuery returns the localized detail text. The items keep no results between
 * calls, so each answer reflects the progress at that moment.
 */
#include "Game/Model/Screens/Teasers/FeatureTeaserItems.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/Screens/HeroOfferHolder.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Platform/Corvane/String.h"

namespace
{
// Each teaser's New goes through here, so the kind is set before the item is handed out. It is
// stored as a plain number, hence the cast.
template<class Item>
Item* MadeOfKind(TeaserKind kind)
{
    auto* item = static_cast<Item*>(corvane::NewObject(corvane::ClassOf<Item>()));
    item->set_Kind(static_cast<int32_t>(kind));
    return item;
}

corvane::String* Detail(const char* key)
{
    return Localization::Get(corvane::String::New(key));
}

// The running game's progress; none while no game runs (a teaser then shows nothing).
PlayerProgress* Progress()
{
    return Game::progress;
}

int32_t ClaimableQuests()
{
    PlayerProgress* progress = Progress();
    TaskBoardModel* quests = progress != nullptr ? progress->get_QuestLog() : nullptr;
    // Without a game, quest log or entry list the count is 0, which makes the quest teaser
    // unavailable.
    if (quests == nullptr || quests->get_Entries() == nullptr)
        return 0;
    int32_t count = 0;
    // Empty slots in the list are passed over.
    for (TaskEntry* entry : *quests->get_Entries())
        if (entry != nullptr && entry->get_CanClaim())
            ++count;
    return count;
}
}

ItemsTeaserItem* ItemsTeaserItem::New()
{
    return MadeOfKind<ItemsTeaserItem>(TeaserKind::Collection);
}

bool ItemsTeaserItem::IsAvailable()
{
    PlayerProgress* progress = Progress();
    // The checks run from left to right, so the collection is not touched without a running game.
    return progress != nullptr && progress->get_OwnedItems() != nullptr && progress->get_OwnedItems()->AnyAffordable();
}

corvane::Object* ItemsTeaserItem::SecondQuery()
{
    return Detail(kDetailKey);
}

HeroOfferTeaserItem* HeroOfferTeaserItem::New()
{
    return MadeOfKind<HeroOfferTeaserItem>(TeaserKind::Offer);
}

bool HeroOfferTeaserItem::IsAvailable()
{
    // Only the offer the running game's model holds already: asking must neither load the model nor
    // roll a new pair, which would draw from the game's random numbers.
    HeroOfferHolder* holder = HeroOfferHolder::get_Instance();
    PlayerProgress* progress = Progress();
    // The holder's model counts when it belongs to the progress now running; one held for another
    // progress is treated as no model.
    HeroOfferModel* model = progress != nullptr && holder->progress == progress ? holder->model : nullptr;
    // An active effect hides the teaser, and an offer not computed yet is left alone instead of
    // being computed here.
    if (model == nullptr || model->IsEffectActive() || !model->offerComputed)
        return false;
    HeroOffer* offer = model->offer;
    // One available hero of the pair is enough.
    return offer != nullptr && (offer->firstAvailable || offer->secondAvailable);
}

corvane::Object* HeroOfferTeaserItem::SecondQuery()
{
    return Detail(kDetailKey);
}

QuestTeaserItem* QuestTeaserItem::New()
{
    return MadeOfKind<QuestTeaserItem>(TeaserKind::Quest);
}

bool QuestTeaserItem::IsAvailable()
{
    return ClaimableQuests() > 0;
}

corvane::Object* QuestTeaserItem::SecondQuery()
{
    // Counted again instead of reusing the number from IsAvailable, so the text shows the quests
    // claimable at this call.
    const int32_t count = ClaimableQuests();
    // Format takes its arguments as objects, so the count is boxed into the array's single slot.
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &count);
    return Localization::Format(corvane::String::New(kDetailKey), arguments);
}

BoostTeaserItem* BoostTeaserItem::New()
{
    return MadeOfKind<BoostTeaserItem>(TeaserKind::Boost);
}

bool BoostTeaserItem::IsAvailable()
{
    PlayerProgress* progress = Progress();
    // The same order of checks as for the items: progress first, then the boost offer, then its
    // readiness.
    return progress != nullptr && progress->get_BoostOffer() != nullptr && progress->get_BoostOffer()->get_IsReady();
}

corvane::Object* BoostTeaserItem::SecondQuery()
{
    return Detail(kDetailKey);
}

CORVANE_DEFINE_CLASS(ItemsTeaserItem, GameAssembly, "", "ItemsTeaserItem", corvane::kClassPublic,
                     CORVANE_METHOD(IsAvailable), CORVANE_METHOD(SecondQuery))
CORVANE_DEFINE_CLASS(HeroOfferTeaserItem, GameAssembly, "", "HeroOfferTeaserItem", corvane::kClassPublic,
                     CORVANE_METHOD(IsAvailable), CORVANE_METHOD(SecondQuery))
CORVANE_DEFINE_CLASS(QuestTeaserItem, GameAssembly, "", "QuestTeaserItem", corvane::kClassPublic,
                     CORVANE_METHOD(IsAvailable), CORVANE_METHOD(SecondQuery))
CORVANE_DEFINE_CLASS(BoostTeaserItem, GameAssembly, "", "BoostTeaserItem", corvane::kClassPublic,
                     CORVANE_METHOD(IsAvailable), CORVANE_METHOD(SecondQuery))
