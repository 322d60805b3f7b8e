/*
 * Turns game events into permanent first-time marks. Bind makes one delegate per event and
 * connects it; each handler translates its event into a key and passes it to TryMark, which stores
 * the mark and then raises Marked. Handlers for items, heroes and the prompt disconnect themselves
 * once they have no more use for the event, while the id handler stays connected until Unbind. The
 * delegates are kept in fields because connecting, early release and Unbind must all use the same
 * object.
 */
#include "Game/Model/Screens/FirstEventsModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/EnumComparers.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

namespace
{
// The key each item category marks when an item of it is first used; -1 for none.
int32_t FirstUseKeyOf(int32_t category)
{
    // Indexed by category: 0 marks 12, 1 marks 19, 2 marks 8, 3 marks 20 and 4 marks 16.
    // Categories outside 0 to 4 give -1, which OnItemUsed skips.
    constexpr int32_t kKeys[] = {12, 19, 8, 20, 16};
    return category >= 0 && category < 5 ? kKeys[category] : -1;
}

// The key each hero type marks when a hero of it is first unlocked; -1 for none.
int32_t FirstUnlockKeyOf(int32_t heroType)
{
    // Hero types count from 1, hence the shift by one: type 1 marks 9 and type 7 marks 23. Type 0
    // and types above 7 give -1.
    constexpr int32_t kKeys[] = {9, 15, 17, 18, 21, 22, 23};
    return heroType >= 1 && heroType <= 7 ? kKeys[heroType - 1] : -1;
}

// The same keys as in FirstUseKeyOf, in ascending order. The two lists must change together: a key
// here that no category marks would keep the item listener connected, and one left out could let
// it go too early.
constexpr int32_t kFirstUseKeys[] = {8, 12, 16, 19, 20};
constexpr int32_t kLastUnlockKey = 23;
constexpr int32_t kFirstBoughtKey = 14;
constexpr int32_t kBoughtCategory = 0;
constexpr int32_t kPromptAcceptedKey = 11;
}

void FirstEventMarked::Invoke(int32_t key)
{
    // Arguments are passed as an array of addresses; key is this call's own copy and lives until
    // the handlers have returned.
    void* arguments[] = {&key};
    MulticastDelegate::Invoke(arguments);
}

FirstEventsModel* FirstEventsModel::New(KeyValueStore* store, bool passive)
{
    return Create<FirstEventsModel>(store, corvane::String::New(kStoreKey), passive,
                                    SharedComparers::get_IntComparer());
}

bool FirstEventsModel::TryMark(int32_t key)
{
    if (IsMarked(key))
        return false;
    // The mark is stored before the event is raised, so a handler that asks IsMarked already sees
    // it, and one that calls TryMark with the same key gets false instead of raising the event
    // again.
    Set(key, 1);
    if (FirstEventMarked* handlers = Marked)
        handlers->Invoke(key);
    return true;
}

// Finds the handler by its text name and argument count and binds it to this object. Renaming a
// handler or changing its parameters therefore also means changing the call in Bind and the
// CORVANE_METHOD entry at the end.
System::MulticastDelegate* FirstEventsModel::Handler(const corvane::Class& eventClass, const char* method,
                                                     int arguments)
{
    return System::MulticastDelegate::New(eventClass, this,
                                          *corvane::ClassOf<FirstEventsModel>().FindMethod(method, arguments));
}

void FirstEventsModel::Bind()
{
    itemUsedHandler = Handler(corvane::ClassOf<UpgradeItemEvent>(), "OnItemUsed", 1);
    itemBoughtHandler = Handler(corvane::ClassOf<UpgradeItemEvent>(), "OnItemBought", 1);
    heroUnlockedHandler = Handler(corvane::ClassOf<HeroUnlockedEvent>(), "OnHeroUnlocked", 1);
    promptAcceptedHandler = Handler(corvane::ClassOf<System::Action>(), "OnPromptAccepted", 0);
    idAddedHandler = Handler(corvane::ClassOf<IdAddedEvent>(), "OnIdAdded", 1);
    EventSubscription::Connect(UpgradeItem::Used, itemUsedHandler);
    EventSubscription::Connect(ItemCollection::ItemBought, itemBoughtHandler);
    EventSubscription::Connect(HeroRoster::HeroUnlocked, heroUnlockedHandler);
    EventSubscription::Connect(ScreenEvents::EngagementAccepted, promptAcceptedHandler);
    EventSubscription::Connect(IdFlagsModel::IdAdded, idAddedHandler);
}

// Disconnects all five handlers, including those that have already let their event go.
void FirstEventsModel::Unbind()
{
    EventSubscription::Disconnect(UpgradeItem::Used, itemUsedHandler);
    EventSubscription::Disconnect(ItemCollection::ItemBought, itemBoughtHandler);
    EventSubscription::Disconnect(HeroRoster::HeroUnlocked, heroUnlockedHandler);
    EventSubscription::Disconnect(ScreenEvents::EngagementAccepted, promptAcceptedHandler);
    EventSubscription::Disconnect(IdFlagsModel::IdAdded, idAddedHandler);
}

void FirstEventsModel::OnItemUsed(UpgradeItem* item)
{
    if (item == nullptr || item->get_Definition() == nullptr)
        return;
    const int32_t key = FirstUseKeyOf(item->get_Definition()->category);
    if (key >= 0)
        TryMark(key);
    // Runs after the marking above, so the use that completes the set also disconnects the
    // listener. If all five marks were already in the store, the first use of a valid item does
    // so.
    for (int32_t firstUse : kFirstUseKeys)
    {
        if (!IsMarked(firstUse))
            return;
    }
    EventSubscription::Disconnect(UpgradeItem::Used, itemUsedHandler);
}

void FirstEventsModel::OnItemBought(UpgradeItem* item)
{
    if (item != nullptr && item->get_Definition() != nullptr && item->get_Definition()->category == kBoughtCategory)
        TryMark(kFirstBoughtKey);
    // Stands outside the category test, so a purchase of another category also lets the event go
    // when the key was marked earlier.
    if (IsMarked(kFirstBoughtKey))
        EventSubscription::Disconnect(ItemCollection::ItemBought, itemBoughtHandler);
}

void FirstEventsModel::OnHeroUnlocked(HeroUnlockedArgs* args)
{
    if (args == nullptr || args->hero == nullptr)
        return;
    const int32_t key = FirstUnlockKeyOf(static_cast<int32_t>(args->hero->get_Kind()));
    if (key >= 0)
        TryMark(key);
    if (IsMarked(kLastUnlockKey))
        EventSubscription::Disconnect(HeroRoster::HeroUnlocked, heroUnlockedHandler);
}

void FirstEventsModel::OnPromptAccepted()
{
    TryMark(kPromptAcceptedKey);
    // This listener has a single key, so it lets go after the first event whether or not TryMark
    // found the key new.
    EventSubscription::Disconnect(ScreenEvents::EngagementAccepted, promptAcceptedHandler);
}

// Two ids matter: id 5 marks key 10 and id 13 marks key 13. Others are ignored.
void FirstEventsModel::OnIdAdded(int32_t id)
{
    if (id == 5)
        TryMark(10);
    else if (id == 13)
        TryMark(13);
}

CORVANE_DEFINE_CLASS(FirstEventMarked, GameAssembly, "", "FirstEventMarked",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(FirstEventsModel, GameAssembly, "", "FirstEventsModel", corvane::kClassPublic,
                     CORVANE_FIELD(itemUsedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(itemBoughtHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(heroUnlockedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(promptAcceptedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(idAddedHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Marked, corvane::kFieldPublic), CORVANE_METHOD(TryMark),
                     CORVANE_METHOD(IsMarked), CORVANE_METHOD(OnItemUsed), CORVANE_METHOD(OnItemBought),
                     CORVANE_METHOD(OnHeroUnlocked), CORVANE_METHOD(OnPromptAccepted), CORVANE_METHOD(OnIdAdded))
