/*
 * Keeps stocks by key, each with a time at which it is ready, and saves them when one changes. An
 * entry changes itself and then raises a static event; the model, connected between Initialise and
 * Release, hears it in SaveIfHeld and saves if the entry is its own. Entries carry their key for
 * that check, so whatever puts one into the collection has to keep the two in step.
 */
#include "Game/Model/Creatures/Progress/TimedStockModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"

namespace
{
// An event nobody is connected to is null and is skipped.
void Announce(TimedStockChanged* event, TimedStock* entry)
{
    if (event != nullptr)
        event->Invoke(entry);
}

corvane::String* StorageKey()
{
    return corvane::String::New(TimedStockModel::kStorageKey);
}
}

void TimedStockChanged::Invoke(TimedStock* entry)
{
    void* arguments[] = {entry};
    MulticastDelegate::Invoke(arguments);
}

TimedStock* TimedStock::New(corvane::String* key)
{
    auto* entry = static_cast<TimedStock*>(corvane::NewObject(corvane::ClassOf<TimedStock>()));
    entry->readyTime = System::DateTime::get_MinValue();
    entry->key = key;
    return entry;
}

// The delay counts from now and replaces the earlier one: 10 minutes given again after 5 make the
// stock ready 15 minutes after the first call. A sum past the largest 32-bit value wraps to
// negative.
void TimedStock::AddStock(int32_t amount, System::TimeSpan delay)
{
    stock = corvane::WrappingAdd(stock, amount);
    readyTime = System::DateTime::get_UtcNow() + delay;
    Announce(Stocked, this);
}

// Does not look at the ready time; whether the stock may be collected yet is for the caller to
// check. An empty stock also restarts the wait and is announced. The stock is zeroed before the
// event, so a save made by a listener holds the emptied state.
int32_t TimedStock::Collect(int32_t minutes)
{
    const int32_t collected = stock;
    stock = 0;
    readyTime = System::DateTime::get_UtcNow() + System::TimeSpan::FromMinutes(minutes);
    Announce(Collected, this);
    return collected;
}

void TimedStock::CountUse()
{
    uses = corvane::WrappingAdd(uses, 1);
    Announce(Counted, this);
}

TimedStockModel* TimedStockModel::New(KeyValueStore* store, bool passive)
{
    // The collection exists before the base construction, which may initialise the model.
    auto* model = static_cast<TimedStockModel*>(corvane::NewObject(corvane::ClassOf<TimedStockModel>()));
    model->entries = Entries::New();
    model->Construct(store, passive);
    return model;
}

// Answers null for a null key, an unknown key and a key that holds a null entry alike.
TimedStock* TimedStockModel::TryGet(corvane::String* key)
{
    TimedStock* entry = nullptr;
    if (key == nullptr || !entries->TryGetValue(key, &entry))
        return nullptr;
    return entry;
}

TimedStock* TimedStockModel::GetOrCreate(corvane::String* key)
{
    if (key == nullptr)
        return nullptr;
    if (TimedStock* held = TryGet(key))
        return held;
    TimedStock* entry = TimedStock::New(key);
    // Puts the entry in the collection without writing it; its first announced change saves it
    // while the model is connected. A null entry held under the key is replaced.
    entries->set_Item(key, entry);
    return entry;
}

void TimedStockModel::Set(corvane::String* key, TimedStock* entry)
{
    if (entry == nullptr || key == nullptr)
        return;
    // Without the new key Contains would look the entry up in the wrong place and its changes
    // would not be saved.
    entry->key = key;
    entries->set_Item(key, entry);
    Write();
}

// Compares identity, not keys: an entry that was replaced under its key no longer counts as held.
bool TimedStockModel::Contains(TimedStock* entry)
{
    return entry != nullptr && TryGet(entry->key) == entry;
}

void TimedStockModel::Write()
{
    entries->Save(RequireStore(), StorageKey());
}

void TimedStockModel::Load()
{
    entries->Load(RequireStore(), StorageKey());
    // Each loaded entry takes the key it is filed under, which Contains relies on.
    for (auto pair : *entries)
    {
        if (pair.get_Value() != nullptr)
            pair.get_Value()->key = pair.get_Key();
    }
}

void TimedStockModel::Delete()
{
    Entries::Delete(RequireStore(), StorageKey());
    // A fresh collection also lets go of entries handed out earlier: their later changes are heard
    // but no longer saved.
    entries = Entries::New();
}

// The handlers are kept in fields because Release has to disconnect the same ones. The events are
// static and outlive the model, so each connection made here needs its counterpart there.
void TimedStockModel::Initialise()
{
    const corvane::Class& eventClass = corvane::ClassOf<TimedStockChanged>();
    stockedHandler = EventSubscription::HandlerOf(eventClass, this, "SaveIfHeld", 1);
    collectedHandler = EventSubscription::HandlerOf(eventClass, this, "SaveIfHeld", 1);
    countedHandler = EventSubscription::HandlerOf(eventClass, this, "SaveIfHeld", 1);
    EventSubscription::Connect(TimedStock::Stocked, stockedHandler);
    EventSubscription::Connect(TimedStock::Collected, collectedHandler);
    EventSubscription::Connect(TimedStock::Counted, countedHandler);
}

void TimedStockModel::Release()
{
    EventSubscription::Disconnect(TimedStock::Stocked, stockedHandler);
    EventSubscription::Disconnect(TimedStock::Collected, collectedHandler);
    EventSubscription::Disconnect(TimedStock::Counted, countedHandler);
}

// The events are shared by all entries, including those of another model or of none, so foreign
// ones are filtered out here.
void TimedStockModel::SaveIfHeld(TimedStock* entry)
{
    if (Contains(entry))
        Save();
}

// Initialise names SaveIfHeld in a string, so a rename has to change that string together with the
// method's entry in this list.
CORVANE_DEFINE_CLASS(TimedStockChanged, GameAssembly, "", "TimedStockChanged",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TimedStock*)>("Invoke"))
CORVANE_DEFINE_CLASS(TimedStock, GameAssembly, "", "TimedStock", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(readyTime, corvane::kFieldPublic), CORVANE_FIELD(stock, corvane::kFieldPublic),
                     CORVANE_FIELD(uses, corvane::kFieldPublic), CORVANE_FIELD(key, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Stocked, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Collected, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Counted, corvane::kFieldPublic), CORVANE_METHOD(get_Key),
                     CORVANE_METHOD(set_Key), CORVANE_METHOD(AddStock), CORVANE_METHOD(Collect),
                     CORVANE_METHOD(CountUse))
CORVANE_DEFINE_CLASS(TimedStockModel, GameAssembly, "", "TimedStockModel", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPrivate),
                     CORVANE_FIELD(stockedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(collectedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(countedHandler, corvane::kFieldPrivate), CORVANE_METHOD(TryGet),
                     CORVANE_METHOD(GetOrCreate), CORVANE_METHOD(Set), CORVANE_METHOD(Contains),
                     CORVANE_METHOD(SaveIfHeld))
