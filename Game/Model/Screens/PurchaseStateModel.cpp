/*
 * Keeps a map from boost id to expiry time in step with what PurchaseManager reports. Events from
 * the manager and the server clock lead to Refresh, which rebuilds the map from the catalog
 * through SetActiveUntil and Clear and then announces the change. Along the way TrackExpiry finds
 * the earliest expiry, and Tick compares it with the clock to refresh again once it has passed.
 * The effects registry is separate: it answers what a boost does, not whether it is running.
 */
#include "Game/Model/Screens/PurchaseStateModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/DefaultBoostEffect.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "Platform/Corvane/System/GenericList.h"

#include <algorithm>
#include <string>

namespace
{
using System::DateTime;

// The method is found by name with no arguments and the result is dereferenced directly, so the
// target's class definition must list it.
System::MulticastDelegate* ActionCalling(corvane::Object* target, const char* method)
{
    return System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), target,
                                          *target->GetClass().FindMethod(method, 0));
}

void LogInfo(const std::string& text)
{
    GameLog::Info(corvane::String::New(text.c_str()));
}
}

BoostEffectRegistry* BoostEffectRegistry::New()
{
    auto* registry = static_cast<BoostEffectRegistry*>(corvane::NewObject(corvane::ClassOf<BoostEffectRegistry>()));
    // The map must exist before Register, which looks into it straight away.
    registry->handlers = HandlerMap::New();
    registry->Register(DefaultBoostEffect::New());
    return registry;
}

void BoostEffectRegistry::Register(BoostEffect* handler)
{
    if (handler == nullptr)
        return;
    const int32_t id = handler->get_ProductId();
    // The first handler for an id stays; a second is logged as an error and dropped.
    if (handlers->ContainsKey(id))
    {
        const std::string text = kDuplicateBefore + std::to_string(id) + kDuplicateAfter;
        GameLog::Error(corvane::String::New(text.c_str()));
        return;
    }
    handlers->Add(id, handler);
}

bool BoostEffectRegistry::IsUsable(int32_t id, PlayerProgress* progress)
{
    BoostEffect* handler = nullptr;
    // An id without a handler is not usable; GetValue likewise answers null for it.
    return handlers->TryGetValue(id, &handler) && handler->IsUsable(progress);
}

corvane::Object* BoostEffectRegistry::GetValue(int32_t id)
{
    BoostEffect* handler = nullptr;
    return handlers->TryGetValue(id, &handler) ? handler->GetValue() : nullptr;
}

PurchaseStateModel::ExpiryMap* PurchaseStateModel::Entries()
{
    // Made on first use, so callers go through Entries() and need no null check.
    if (entries == nullptr)
        entries = ExpiryMap::New();
    return entries;
}

void PurchaseStateModel::Write()
{
    // Each expiry gets a key of its own, named by KeyOf; the counter is stored beside them.
    KeyValueStore* store = RequireStore();
    for (auto pair : *Entries())
        store->Set<DateTime>(KeyOf(pair.get_Key()), pair.get_Value());
    store->Set<int32_t>(corvane::String::New(kCounterKey), counter);
}

void PurchaseStateModel::Load()
{
    // The stored expiries are not read back: only the store's receipts grant a boost.
    counter = RequireStore()->Get<int32_t>(corvane::String::New(kCounterKey), 0);
}

void PurchaseStateModel::Delete()
{
    KeyValueStore* store = RequireStore();
    // Keys are built from the ids in the map, by the same rule that Write uses.
    for (auto pair : *Entries())
        store->DeleteKey(KeyOf(pair.get_Key()));
    store->DeleteKey(corvane::String::New(kCounterKey));
}

void PurchaseStateModel::Initialise()
{
    // A second call would connect the handlers twice and refresh twice for each event.
    if (started)
        return;
    started = true;
    purchasesHandler = ActionCalling(this, "OnPurchasesChanged");
    clockHandler = ActionCalling(this, "OnPurchasesChanged");
    EventSubscription::Connect(PurchaseManager::PurchasesChanged, purchasesHandler);
    EventSubscription::Connect(ServerClock::Synced, clockHandler);
    // The manager may have been ready before this model started. Its event would then never be
    // heard, so the handler is called directly.
    if (PurchaseManager::IsInitialised())
    {
        OnManagerInitialised();
        return;
    }
    initialisedHandler = ActionCalling(this, "OnManagerInitialised");
    EventSubscription::Connect(PurchaseManager::Initialised, initialisedHandler);
}

void PurchaseStateModel::Release()
{
    EventSubscription::Disconnect(PurchaseManager::PurchasesChanged, purchasesHandler);
    EventSubscription::Disconnect(ServerClock::Synced, clockHandler);
    EventSubscription::Disconnect(PurchaseManager::Initialised, initialisedHandler);
}

void PurchaseStateModel::OnManagerInitialised()
{
    if (!PurchaseManager::IsInitialised())
        return;
    // Waiting ends here, so a later event does not come back to this method. When Initialise
    // called it directly, no handler was made and the field is still unset.
    EventSubscription::Disconnect(PurchaseManager::Initialised, initialisedHandler);
    Refresh();
}

// Serves both the purchase event and the clock sync: a corrected time can change which expiries
// lie ahead. Until the manager is ready nothing is done, as OnManagerInitialised will refresh
// then.
void PurchaseStateModel::OnPurchasesChanged()
{
    if (PurchaseManager::IsInitialised())
        Refresh();
}

bool PurchaseStateModel::IsActive(int32_t id)
{
    DateTime expiry;
    // The expiry moment itself no longer counts as active, matching the test in Refresh.
    return Entries()->TryGetValue(id, &expiry) && ServerClock::get_Now() < expiry;
}

DateTime PurchaseStateModel::GetExpiry(int32_t id)
{
    // MinValue stands for an id without an entry.
    DateTime expiry = DateTime::get_MinValue();
    Entries()->TryGetValue(id, &expiry);
    return expiry;
}

bool PurchaseStateModel::IsEffectUsable(int32_t id)
{
    if (effects == nullptr)
        effects = BoostEffectRegistry::New();
    return effects->IsUsable(id, get_Progress());
}

corvane::Object* PurchaseStateModel::GetEffectValue(int32_t id)
{
    if (effects == nullptr)
        effects = BoostEffectRegistry::New();
    return effects->GetValue(id);
}

void PurchaseStateModel::SetCounter(int32_t value)
{
    // A negative value is kept as 0.
    counter = std::max(value, 0);
    LogInfo(kCounterPrefix + std::to_string(value));
    MarkDirty(0.0f);
}

void PurchaseStateModel::Refresh()
{
    if (!PurchaseManager::IsInitialised())
    {
        GameLog::Error(corvane::String::New(kNotReadyError));
        return;
    }
    // Read once, so that all boosts are judged against the same moment.
    const DateTime now = ServerClock::get_Now();
    GameLog::Verbose(corvane::String::New((kRefreshPrefix + now.ToString()->ToUtf8()).c_str()));
    // TrackExpiry only ever moves this time earlier, so it has to be emptied before the expiries
    // are gathered again.
    nextExpiry = DateTime::get_MinValue();
    auto* handled = System::Collections::Generic::HashSet<int32_t>::New();
    ShopCatalog* catalog = ShopCatalog::get_Instance();
    corvane::Array<BoostProductDef*>* boosts = catalog != nullptr ? catalog->Boosts : nullptr;
    for (int32_t i = 0; boosts != nullptr && i < boosts->get_Length(); ++i)
    {
        BoostProductDef* boost = (*boosts)[static_cast<size_t>(i)];
        // Add answers false for an id seen before: with two catalog rows of the same id, the first
        // decides.
        if (boost == nullptr || !handled->Add(boost->Id))
            continue;
        const DateTime expiry = PurchaseManager::GetSubscriptionExpiry(boost->ProductId);
        if (now < expiry)
            SetActiveUntil(boost->Id, expiry);
        else
            Clear(boost->Id);
    }
    // Ids in the map that the catalog does not name are collected first and cleared afterwards,
    // because removing them inside the loop would change the map while it is being walked.
    auto* stale = System::Collections::Generic::List<int32_t>::New();
    for (auto pair : *Entries())
        if (!handled->Contains(pair.get_Key()))
            stale->Add(pair.get_Key());
    for (int32_t i = 0; i < stale->get_Count(); ++i)
        Clear(stale->get_Item(i));
    // Sent once, after the whole map is settled, so listeners do not see a half-finished state.
    Announce();
}

void PurchaseStateModel::SetActiveUntil(int32_t id, DateTime expiry)
{
    // Adds the id or replaces its earlier expiry.
    Entries()->set_Item(id, expiry);
    MarkDirty(0.0f);
    TrackExpiry(expiry, ServerClock::get_Now());
}

void PurchaseStateModel::Clear(int32_t id)
{
    // Without an entry there is nothing to undo, so neither the store nor the dirty mark is
    // touched.
    if (!Entries()->Remove(id))
        return;
    RequireStore()->DeleteKey(KeyOf(id));
    MarkDirty(0.0f);
}

void PurchaseStateModel::TrackExpiry(DateTime expiry, DateTime now)
{
    // Keeps the earliest expiry ahead, with MinValue meaning none yet. At 10:00, expiries of 12:00
    // and then 11:00 leave 11:00; a later 13:00 changes nothing.
    if (expiry > now && (nextExpiry == DateTime::get_MinValue() || expiry < nextExpiry))
        nextExpiry = expiry;
}

void PurchaseStateModel::SetProductActive(int32_t product, bool active)
{
    // No change means no announcement.
    if (active == IsActive(product))
        return;
    // With MaxValue the expiry never passes, so Tick does not refresh on its account. A refresh
    // from another cause still clears the id unless the manager reports it as running.
    if (active)
        SetActiveUntil(product, DateTime::get_MaxValue());
    else
        Clear(product);
    Announce();
}

void PurchaseStateModel::Tick(float seconds)
{
    // Counts down frame time so that the clock is compared about once a second rather than on each
    // frame.
    checkTimer -= seconds;
    if (checkTimer >= 0.0f)
        return;
    checkTimer = 1.0f;
    // Refresh empties nextExpiry and finds the next one, so a single expiry does not set it off
    // every second.
    if (nextExpiry != DateTime::get_MinValue() && nextExpiry < ServerClock::get_Now())
        Refresh();
}

// Raises this class's own PurchasesChanged, not the manager's event of the same name that the
// model listens to. It is null while nobody has subscribed.
void PurchaseStateModel::Announce()
{
    if (PurchasesChanged != nullptr)
        PurchasesChanged->Invoke();
}

corvane::String* PurchaseStateModel::KeyOf(int32_t product)
{
    // The id follows the prefix in decimal. Changing this rule would leave expiries already stored
    // under names that nothing reads or deletes.
    return corvane::String::New((std::string(kProductKey) + std::to_string(product)).c_str());
}

void PurchaseStateModel::LoadProduct(int32_t product)
{
    // Reads a single stored expiry, which Load does not do; a missing key gives MinValue and so
    // counts as expired.
    const DateTime until = RequireStore()->Get<DateTime>(KeyOf(product), DateTime::get_MinValue());
    if (until > ServerClock::get_Now())
        SetActiveUntil(product, until);
    else
        Clear(product);
    Announce();
}

// OnManagerInitialised and OnPurchasesChanged must stay listed, since ActionCalling finds them by
// name.
CORVANE_DEFINE_CLASS(BoostEffect, GameAssembly, "", "BoostEffect", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(BoostEffectRegistry, GameAssembly, "", "BoostEffectRegistry", corvane::kClassPublic,
                     CORVANE_FIELD(handlers, corvane::kFieldPrivate), CORVANE_METHOD(Register),
                     CORVANE_METHOD(IsUsable), CORVANE_METHOD(GetValue))
CORVANE_DEFINE_CLASS(PurchaseStateModel, GameAssembly, "", "PurchaseStateModel", corvane::kClassPublic,
                     corvane::Implements<TickModel>(), CORVANE_FIELD(entries, corvane::kFieldPrivate),
                     CORVANE_FIELD(effects, corvane::kFieldPrivate), CORVANE_FIELD(nextExpiry, corvane::kFieldPrivate),
                     CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_FIELD(checkTimer, corvane::kFieldPrivate),
                     CORVANE_FIELD(counter, corvane::kFieldPrivate),
                     CORVANE_FIELD(initialisedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(purchasesHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(clockHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(PurchasesChanged, corvane::kFieldPublic), CORVANE_METHOD(IsProductActive),
                     CORVANE_METHOD(IsActive), CORVANE_METHOD(GetExpiry), CORVANE_METHOD(IsEffectUsable),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(Tick), CORVANE_METHOD(OnManagerInitialised),
                     CORVANE_METHOD(OnPurchasesChanged), CORVANE_METHOD(LoadProduct), CORVANE_METHOD(SetProductActive))
