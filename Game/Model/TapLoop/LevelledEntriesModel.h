#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class LevelledEntry;
namespace System
{
class Action;
}

// Takes (the entry).
class LevelledEntryEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(LevelledEntryEvent, System::MulticastDelegate)
    void Invoke(LevelledEntry* entry);
};

// The stored counters of the levelled entries: the notice flag and the unlocked slots.
class LevelledEntryCounters : public corvane::Object
{
    CORVANE_CLASS(LevelledEntryCounters, corvane::Object)

    static auto PersistedFields()
    {
        return std::tuple{Persist("notice", &LevelledEntryCounters::notice),
                          Persist("slots", &LevelledEntryCounters::slots)};
    }

    bool notice = false;
    int32_t slots = 0;
};

// The player's levelled entries, one per entry id: the player unlocks slots with the secondary
// currency of kind 1, takes a free slot for an entry (level 1) and buys further levels with the
// same currency, or resets an entry for a price. Purchase-backed entries follow their store
// product instead. A notice flag tells that some entry can be levelled and the player has not
// looked yet. Kept in the progress store: the entries as a list, the counters as a record.
class LevelledEntriesModel : public FeatureModel
{
    CORVANE_CLASS(LevelledEntriesModel, FeatureModel)

public:
    using EntryMap = System::Collections::Generic::Dictionary<int32_t, LevelledEntry*>;
    using EntryList = System::Collections::Generic::List<LevelledEntry*>;

    void Write() override;
    // Stored entries keep their stored levels; missing ones are made; the slots are at least the
    // entries taken.
    void Load() override;
    void Delete() override;
    // The purchase-backed entries follow their products again when purchases change or the
    // progress was reset.
    void Initialise() override;
    void Release() override;

    LevelledEntry* GetEntry(int32_t id);
    EntryList* AllEntries();
    // Against the balance of the kind-1 account.
    bool CanAfford(double x);
    bool CanAffordNext(LevelledEntry* entry);
    // 8^(n - 1) x 10 in single precision, rounded half to even: 10, 80, 640...
    static double UnlockCost(int32_t n);
    bool CanAffordUnlock();
    // The price of the slot after those the player has.
    double NextUnlockCost() { return UnlockCost(slots + 1); }
    // Entries held in slots: active and not purchase-backed.
    int32_t TakenCount();
    bool HasFreeSlot() { return TakenCount() < slots; }
    // More entries wait for a slot than there are free slots.
    bool UnlockWorthwhile();
    // Buys the next level; false when it is not affordable or the entry is at its cap.
    bool LevelUp(LevelledEntry* entry);
    // Puts the entry in a free slot; false when every slot is used.
    bool Take(LevelledEntry* entry);
    // Pays the reset price and empties the entry; false for an entry not taken, a purchase-backed
    // one, or when the price cannot be paid.
    bool ResetEntry(LevelledEntry* entry);
    // Pays for one more slot; false when it cannot be paid.
    bool UnlockSlot();
    void SyncPurchases();
    // Some entry can be levelled and is unlocked by stage; sets the notice when so.
    bool CheckNotice();
    void ClearNotice();
    void EnsureEntries();
    EntryList* EntriesById();
    EntryList* ActivePurchaseEntries();
    // Free-slot candidates: not active, unlocked by stage, not purchase-backed.
    EntryList* AvailableEntries();
    EntryList* LockedEntries();
    // Purchase-backed entries open by stage whose product is not active: still to be offered.
    EntryList* OfferEntries();
    // The free-slot candidates whose required stage is a stage of the group.
    EntryList* AvailableEntriesInGroup(int32_t group);
    // Active entries by their place; with purchases, the active purchase-backed ones first, by
    // product.
    EntryList* TakenEntries(bool withPurchases);
    // The free-slot candidates whose required stage lies in the zone of that index (of the game
    // data's zone table); none, after the table's warning, for a zone it does not have.
    EntryList* GetForZone(int32_t zoneIndex);

    bool get_Notice() { return notice; }
    int32_t get_Slots() { return slots; }
    void set_Slots(int32_t value) { slots = value; }

    static constexpr char kEntriesKey[] = "levelledEntries";
    static constexpr char kCounterKey[] = "levelledEntryCounters";
    static constexpr char kSpendContext[] = "levelledEntry";
    static constexpr char kLevelContext[] = "level";
    static constexpr char kUnlockContext[] = "unlockSlot";
    static constexpr char kResetContext[] = "resetEntry";
    static constexpr int32_t kCurrencyKind = 1;

    static inline LevelledEntryEvent* EntryLevelled = nullptr;
    static inline LevelledEntryEvent* EntryTaken = nullptr;
    static inline LevelledEntryEvent* EntryReset = nullptr;
    static inline System::Action* SlotUnlocked = nullptr;
    static inline System::Action* PurchasesSynced = nullptr;

    EntryMap* entries = nullptr;
    bool notice = false;
    int32_t slots = 0;
    System::MulticastDelegate* purchasesHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;

private:
    EntryMap* Entries();
    // Spends the amount of the kind-1 currency at once; false when it could not.
    bool Spend(double amount, const char* context);
    template<class Keep>
    EntryList* Filtered(Keep keep);
    // The stats follow the entries first, so that whoever hears of a change reads the new values.
    void Raise(LevelledEntryEvent* event, LevelledEntry* entry);
    void RefreshStats();
};
