/*
 * Runs the player's levelled entries: unlocking slots, filling them, buying levels, resetting, and
 * following store purchases. The map of entries, the slot count and the notice flag are the state
 * the operations share, and Load or Delete replaces the map. A paid action checks the balance,
 * spends, changes the state, tells listeners and then saves. The list queries all filter the same
 * map into new lists. Initialise connects the purchase handlers and Release disconnects them, so
 * the two calls belong together.
 */
#include "Game/Model/TapLoop/LevelledEntriesModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

#include <cmath>

namespace
{
corvane::String* KeyText(const char* text)
{
    return corvane::String::New(text);
}

// Sorts the list in place by the key, keeping the order of equal keys.
template<class Key>
void SortBy(LevelledEntriesModel::EntryList* list, Key key)
{
    // An insertion sort: with keys 3, 1, 2 the first pass gives 1, 3, 2 and the second 1, 2, 3.
    // The strict comparison stops at an equal key, which is what keeps equal entries in their
    // order.
    for (int32_t i = 1; i < list->get_Count(); ++i)
    {
        // The entry is held aside because the shifts below overwrite its place.
        LevelledEntry* moving = list->get_Item(i);
        int32_t j = i - 1;
        while (j >= 0 && key(list->get_Item(j)) > key(moving))
        {
            list->set_Item(j + 1, list->get_Item(j));
            --j;
        }
        list->set_Item(j + 1, moving);
    }
}
}

void LevelledEntryEvent::Invoke(LevelledEntry* entry)
{
    void* arguments[] = {entry};
    MulticastDelegate::Invoke(arguments);
}

// Creates the map on first use, so queries made before Load see an empty map. Load and Delete put
// a new map in the field, so fetch it through here rather than keeping the pointer.
LevelledEntriesModel::EntryMap* LevelledEntriesModel::Entries()
{
    if (entries == nullptr)
        entries = EntryMap::New();
    return entries;
}

// The stats are refreshed even when nobody listens to the event. Callers change the entry before
// this and save after it, so listeners run before the save.
void LevelledEntriesModel::Raise(LevelledEntryEvent* event, LevelledEntry* entry)
{
    RefreshStats();
    if (event != nullptr)
        event->Invoke(entry);
}

// Does nothing while there is no progress or it has no stats.
void LevelledEntriesModel::RefreshStats()
{
    PlayerProgress* progress = get_Progress();
    if (PlayerStats* stats = progress != nullptr ? progress->get_Stats() : nullptr)
        stats->RefreshEntries();
}

// Both records are built from the live state at each write. The list holds entries of level 0 as
// well, so the places and levels of all entries are stored, not only of those taken.
void LevelledEntriesModel::Write()
{
    auto* counters = static_cast<LevelledEntryCounters*>(corvane::NewObject(corvane::ClassOf<LevelledEntryCounters>()));
    counters->notice = notice;
    counters->slots = slots;
    RequireStore()->Set<LevelledEntryCounters*>(KeyText(kCounterKey), counters);
    RequireStore()->Set<EntryList*>(KeyText(kEntriesKey), AllEntries());
}

void LevelledEntriesModel::Load()
{
    auto* counters = RequireStore()->Get<LevelledEntryCounters*>(KeyText(kCounterKey), nullptr);
    // Without stored counters the player starts with no notice and no slots.
    notice = counters != nullptr && counters->notice;
    slots = counters == nullptr ? 0 : counters->slots;
    entries = EntryMap::New();
    EntryList* stored = RequireStore()->Get<EntryList*>(KeyText(kEntriesKey), nullptr);
    for (int32_t i = 0; stored != nullptr && i < stored->get_Count(); ++i)
    {
        LevelledEntry* saved = stored->get_Item(i);
        // A stored id outside the table is dropped; the stored level stays until it is clamped.
        if (saved == nullptr || saved->id < 0 || saved->id >= kLevelledEntryIdCount)
            continue;
        // The entry is built from its id so that its definition row comes from the current table;
        // only the level and the place are copied from the stored one.
        LevelledEntry* entry = LevelledEntry::New(saved->id);
        entry->level = saved->level;
        entry->order = saved->order;
        entries->set_Item(saved->id, entry);
    }
    // Runs after the stored entries are in the map, because it only fills ids that are still
    // absent.
    EnsureEntries();
    // With 2 stored slots but 3 entries taken, the slots become 3, so the free count does not fall
    // below zero.
    if (TakenCount() > slots)
        slots = TakenCount();
}

// The new map is filled at once with entries of level 0, so GetEntry still finds each id
// afterwards.
void LevelledEntriesModel::Delete()
{
    RequireStore()->DeleteKey<LevelledEntryCounters*>(KeyText(kCounterKey));
    RequireStore()->DeleteKey<EntryList*>(KeyText(kEntriesKey));
    entries = EntryMap::New();
    EnsureEntries();
}

void LevelledEntriesModel::Initialise()
{
    // The handler is looked up by its text name, so SyncPurchases must keep that name and stay
    // among the methods registered at the end of the file.
    const corvane::Method& sync = *corvane::ClassOf<LevelledEntriesModel>().FindMethod("SyncPurchases", 0);
    purchasesHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this, sync);
    resetHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this, sync);
    EventSubscription::Connect(PurchaseStateModel::PurchasesChanged, purchasesHandler);
    EventSubscription::Connect(PlayerProgress::ResetDone, resetHandler);
}

// Disconnecting uses the very delegates Initialise stored, so these fields must not be replaced in
// between.
void LevelledEntriesModel::Release()
{
    EventSubscription::Disconnect(PurchaseStateModel::PurchasesChanged, purchasesHandler);
    EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
}

// Gives null for an id that has no entry; EnsureEntries relies on that to find the gaps.
LevelledEntry* LevelledEntriesModel::GetEntry(int32_t id)
{
    LevelledEntry* entry = nullptr;
    return Entries()->TryGetValue(id, &entry) ? entry : nullptr;
}

LevelledEntriesModel::EntryList* LevelledEntriesModel::AllEntries()
{
    return Filtered([](LevelledEntry*) { return true; });
}

// Builds a new list on each call, so a caller may sort or extend it without touching the map,
// though the entries in it are shared. Null entries are left out, so the predicates and sort keys
// need no check for them. The order is that of the map; callers that need another sort the result.
template<class Keep>
LevelledEntriesModel::EntryList* LevelledEntriesModel::Filtered(Keep keep)
{
    EntryList* list = EntryList::New();
    for (LevelledEntry* entry : Entries()->get_Values())
        if (entry != nullptr && keep(entry))
            list->Add(entry);
    return list;
}

// An amount equal to the balance is affordable. The account read here must stay the one
// kCurrencyKind names, since Spend draws on that kind.
bool LevelledEntriesModel::CanAfford(double x)
{
    return x <= get_Progress()->get_Wallet()->get_CurrencyKind1()->get_Balance();
}

bool LevelledEntriesModel::CanAffordNext(LevelledEntry* entry)
{
    return CanAfford(entry->NextCost());
}

// Callers pass the count of slots plus one: with 2 slots the next costs UnlockCost(3) = 8^2 x 10 =
// 640.
double LevelledEntriesModel::UnlockCost(int32_t n)
{
    const float cost = std::pow(8.0f, static_cast<float>(n - 1)) * 10.0f;
    return std::nearbyint(static_cast<double>(cost));
}

bool LevelledEntriesModel::CanAffordUnlock()
{
    return CanAfford(UnlockCost(slots + 1));
}

// Counted afresh from the entries on each call, so it changes as soon as a level does. Take and
// ResetEntry depend on that.
int32_t LevelledEntriesModel::TakenCount()
{
    int32_t count = 0;
    for (LevelledEntry* entry : Entries()->get_Values())
        if (entry != nullptr && !entry->IsPurchaseBacked() && entry->IsActive())
            ++count;
    return count;
}

// With 3 slots and 1 taken, 2 are free: two available entries give false, three give true.
bool LevelledEntriesModel::UnlockWorthwhile()
{
    return AvailableEntries()->get_Count() > slots - TakenCount();
}

// Each spend carries the same first context, and the second tells a level, a slot and a reset
// apart. Only the wallet is changed; the caller alters the entry or the slots after a true result.
bool LevelledEntriesModel::Spend(double amount, const char* context)
{
    return get_Progress()->get_Wallet()->SpendNow(CurrencyAmount::New(kCurrencyKind, amount), KeyText(kSpendContext),
                                                  KeyText(context));
}

bool LevelledEntriesModel::LevelUp(LevelledEntry* entry)
{
    // The cap is tested before any money moves, because the result of TryLevelUp below is not
    // looked at.
    if (!CanAffordNext(entry) || !entry->CanLevelUp())
        return false;
    // The price is taken before the level rises, since NextCost depends on the current level.
    if (!Spend(entry->NextCost(), kLevelContext))
        return false;
    entry->TryLevelUp();
    Raise(EntryLevelled, entry);
    Save();
    return true;
}

bool LevelledEntriesModel::Take(LevelledEntry* entry)
{
    if (TakenCount() >= slots)
        return false;
    entry->TryLevelUp();
    // The entry now counts itself, hence the minus one: with two taken before, the count is 3 and
    // the new place is 2, after 0 and 1.
    entry->order = TakenCount() - 1;
    Raise(EntryTaken, entry);
    Save();
    return true;
}

bool LevelledEntriesModel::ResetEntry(LevelledEntry* entry)
{
    if (entry->level <= 0 || entry->IsPurchaseBacked())
        return false;
    // A reset that is not paid for does not happen.
    const double price = entry->ResetPrice();
    // An entry at level 1 has a reset price of 0 and skips the wallet altogether. The price was
    // read above while the level still stood, as ResetPrice sums over the levels.
    if (price > 0.0 && (!CanAfford(price) || !Spend(price, kResetContext)))
        return false;
    entry->ResetLevel();
    // The entry is at level 0 by now and no longer in this list. Renumbering closes its gap:
    // places 0, 2, 3 become 0, 1, 2, so the next place Take gives is again unused.
    EntryList* taken = TakenEntries(false);
    for (int32_t i = 0; i < taken->get_Count(); ++i)
        taken->get_Item(i)->order = i;
    Raise(EntryReset, entry);
    Save();
    return true;
}

bool LevelledEntriesModel::UnlockSlot()
{
    // A slot that is not paid for is not given.
    const double cost = UnlockCost(slots + 1);
    // The cost is worked out once, before the slot count rises, so the amount checked is the
    // amount spent.
    if (!CanAfford(cost) || !Spend(cost, kUnlockContext))
        return false;
    ++slots;
    if (SlotUnlocked != nullptr)
        SlotUnlocked->Invoke();
    Save();
    return true;
}

// Sets each purchase-backed entry to level 1 or 0 by its product, then refreshes the stats, and
// only then tells listeners, who so read the new values. It runs for both purchase changes and a
// progress reset, and does not save.
void LevelledEntriesModel::SyncPurchases()
{
    for (LevelledEntry* entry : Entries()->get_Values())
        if (entry != nullptr && entry->IsPurchaseBacked())
            entry->SyncFromPurchase();
    RefreshStats();
    if (PurchasesSynced != nullptr)
        PurchasesSynced->Invoke();
}

// Stops at the first entry that qualifies. A false result leaves an earlier notice standing;
// lowering it is left to ClearNotice.
bool LevelledEntriesModel::CheckNotice()
{
    for (LevelledEntry* entry : Entries()->get_Values())
    {
        if (entry != nullptr && CanAffordNext(entry) && entry->IsStageUnlocked())
        {
            notice = true;
            return true;
        }
    }
    return false;
}

void LevelledEntriesModel::ClearNotice()
{
    // Without a notice there is nothing to change, so repeated calls cause no further saves.
    if (!notice)
        return;
    notice = false;
    Save();
}

// Existing entries keep their level and place; only absent ids, from 0 up to the id count, get a
// new entry.
void LevelledEntriesModel::EnsureEntries()
{
    for (int32_t id = 0; id < kLevelledEntryIdCount; ++id)
        if (GetEntry(id) == nullptr)
            Entries()->set_Item(id, LevelledEntry::New(id));
}

LevelledEntriesModel::EntryList* LevelledEntriesModel::EntriesById()
{
    EntryList* list = AllEntries();
    SortBy(list, [](LevelledEntry* e) { return e->get_Id(); });
    return list;
}

LevelledEntriesModel::EntryList* LevelledEntriesModel::ActivePurchaseEntries()
{
    return Filtered([](LevelledEntry* e) { return e->IsPurchaseBacked() && e->IsActive(); });
}

LevelledEntriesModel::EntryList* LevelledEntriesModel::AvailableEntries()
{
    return Filtered([](LevelledEntry* e) { return !e->IsActive() && e->IsStageUnlocked() && !e->IsPurchaseBacked(); });
}

LevelledEntriesModel::EntryList* LevelledEntriesModel::LockedEntries()
{
    return Filtered([](LevelledEntry* e) { return !e->IsStageUnlocked() && !e->IsPurchaseBacked(); });
}

LevelledEntriesModel::EntryList* LevelledEntriesModel::OfferEntries()
{
    EntryList* list =
        Filtered([](LevelledEntry* e) { return e->IsPurchaseBacked() && !e->IsActive() && e->IsStageUnlocked(); });
    // The key can read the definition directly, because an entry without one does not count as
    // purchase-backed and was filtered out.
    SortBy(list, [](LevelledEntry* e) { return e->definition->productId; });
    return list;
}

LevelledEntriesModel::EntryList* LevelledEntriesModel::AvailableEntriesInGroup(int32_t group)
{
    GameData* data = GameData::get_Instance();
    StageTable* stages = data == nullptr ? nullptr : data->stageTable;
    // Missing game data or a missing table gives an empty list, not null, so callers can loop over
    // the result.
    if (stages == nullptr)
        return EntryList::New();
    return Filtered([stages, group](LevelledEntry* e) {
        return !e->IsActive() && e->IsStageUnlocked() && !e->IsPurchaseBacked() &&
               stages->HasStage(group, e->definition->requiredStage);
    });
}

LevelledEntriesModel::EntryList* LevelledEntriesModel::GetForZone(int32_t zoneIndex)
{
    GameData* data = GameData::get_Instance();
    ZoneTable* zones = data == nullptr ? nullptr : data->zoneTable;
    ZoneDefinition* zone = zones == nullptr ? nullptr : zones->Get(zoneIndex);
    if (zone == nullptr)
        return EntryList::New();
    const int32_t first = zone->firstStage;
    const int32_t last = zone->get_LastStage();
    // Both ends belong to the zone: for stages 11 to 20, entries requiring 11 or 20 are kept.
    return Filtered([first, last](LevelledEntry* e) {
        return !e->IsActive() && e->IsStageUnlocked() && !e->IsPurchaseBacked() && e->definition != nullptr &&
               e->definition->requiredStage >= first && e->definition->requiredStage <= last;
    });
}

LevelledEntriesModel::EntryList* LevelledEntriesModel::TakenEntries(bool withPurchases)
{
    EntryList* taken = Filtered([](LevelledEntry* e) { return e->IsActive() && !e->IsPurchaseBacked(); });
    SortBy(taken, [](LevelledEntry* e) { return e->order; });
    if (!withPurchases)
        return taken;
    // The two groups are sorted apart because their keys differ, product id here and place above.
    // Products 4 and 7 with places 0 and 1 come out in exactly that order.
    EntryList* list = ActivePurchaseEntries();
    SortBy(list, [](LevelledEntry* e) { return e->definition->productId; });
    for (int32_t i = 0; i < taken->get_Count(); ++i)
        list->Add(taken->get_Item(i));
    return list;
}

CORVANE_DEFINE_CLASS(LevelledEntryEvent, GameAssembly, "", "LevelledEntryEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(LevelledEntry*)>("Invoke"))
CORVANE_DEFINE_CLASS(LevelledEntryCounters, GameAssembly, "", "LevelledEntryCounters", corvane::kClassPublic,
                     CORVANE_FIELD(notice, corvane::kFieldPublic), CORVANE_FIELD(slots, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    LevelledEntriesModel, GameAssembly, "", "LevelledEntriesModel", corvane::kClassPublic,
    CORVANE_FIELD(entries, corvane::kFieldPrivate), CORVANE_FIELD(notice, corvane::kFieldPrivate),
    CORVANE_FIELD(slots, corvane::kFieldPrivate), CORVANE_FIELD(purchasesHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(resetHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(EntryLevelled, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(EntryTaken, corvane::kFieldPublic), CORVANE_STATIC_FIELD(EntryReset, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(SlotUnlocked, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(PurchasesSynced, corvane::kFieldPublic), CORVANE_METHOD(GetEntry), CORVANE_METHOD(Take),
    CORVANE_METHOD(LevelUp), CORVANE_METHOD(ResetEntry), CORVANE_METHOD(UnlockSlot), CORVANE_METHOD(SyncPurchases))
