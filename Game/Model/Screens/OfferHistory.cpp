/*
 * Chooses an offer when the welcome-back screen closes, opens it and remembers the showing.
 * Initialise connects ShowRandomOffer to the close event; that method asks PickOffer for an entry,
 * which filters the table through IsCandidate and draws among the best priorities. Usages live in
 * a dictionary keyed by offer id while the game runs and in a plain list in storage, with Load and
 * Write converting between the two. Release undoes the connection that Initialise made.
 */
#include "Game/Model/Screens/OfferHistory.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Screens/OfferTable.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Services/Random.h"

#include <algorithm>
#include <vector>

namespace
{
corvane::String* OfferStoreKey()
{
    return corvane::String::New(OfferHistory::kStoreKey);
}
}

OfferUsage* OfferUsage::New(corvane::String* id)
{
    auto* made = static_cast<OfferUsage*>(corvane::NewObject(corvane::ClassOf<OfferUsage>()));
    made->id = id;
    return made;
}

OfferHistory* OfferHistory::New(KeyValueStore* store, bool passive)
{
    OfferHistory* model = FeatureModel::Create<OfferHistory>(store, passive);
    // GetUsage and Write use the dictionary without a null check, so it must exist before the
    // model is handed out.
    model->Clear();
    return model;
}

void OfferHistory::Clear()
{
    usage = Usage::New();
    table = OfferTable::Load();
}

void OfferHistory::Write()
{
    // Only the values are stored, since each usage carries its own id and Load can rebuild the
    // keys from that.
    auto* list = UsageList::New();
    for (auto entry : *usage)
        list->Add(entry.value);
    RequireStore()->SetArray(OfferStoreKey(), list);
}

void OfferHistory::Load()
{
    // Both members are reset before storage is read, so a missing list leaves an empty history and
    // not the previous one. This also replaces a table given through set_Table.
    table = OfferTable::Load();
    usage = Usage::New();
    UsageList* stored = RequireStore()->GetList<OfferUsage*>(OfferStoreKey());
    if (stored == nullptr)
        return;
    // If two records share an id, the later one in the list wins.
    for (OfferUsage* record : *stored)
    {
        // A record without an id cannot name its offer.
        if (record != nullptr && record->id != nullptr)
            usage->set_Item(record->id, record);
    }
}

void OfferHistory::Delete()
{
    RequireStore()->DeleteKey<UsageList*>(OfferStoreKey());
    Clear();
}

void OfferHistory::Initialise()
{
    // The handler is kept in a field because Release has to disconnect this same delegate.
    // ShowRandomOffer is bound by its name and zero parameters, so the string must follow a
    // rename.
    closedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "ShowRandomOffer", 0);
    EventSubscription::Connect(ScreenEvents::WelcomeBackClosed, closedHandler);
}

void OfferHistory::Release()
{
    EventSubscription::Disconnect(ScreenEvents::WelcomeBackClosed, closedHandler);
}

OfferUsage* OfferHistory::GetUsage(corvane::String* id)
{
    OfferUsage* found = nullptr;
    if (id != nullptr)
        usage->TryGetValue(id, &found);
    return found;
}

bool OfferHistory::IsCandidate(OfferEntry* entry)
{
    if (entry == nullptr || !entry->IsAvailable())
        return false;
    // An offer without a usage has never been recorded as shown, so neither the cool-down nor the
    // limit applies to it.
    OfferUsage* used = GetUsage(entry->id);
    if (used == nullptr)
        return true;
    // With a cool-down of 60, an offer shown 45 minutes ago is refused and one shown exactly 60
    // minutes ago passes. A clock set back before the last showing gives negative minutes, which
    // also refuses it.
    const double minutesSince = System::DateTime::get_UtcNow().Subtract(used->lastShown).get_TotalMinutes();
    if (minutesSince < static_cast<double>(entry->cooldownMinutes))
        return false;
    // With a limit of 3, a count of 2 still passes and a count of 3 does not; without hasMaxCount
    // the count is ignored.
    return !(entry->hasMaxCount && used->count >= entry->maxCount);
}

OfferEntry* OfferHistory::PickOffer()
{
    if (table == nullptr || table->entries == nullptr)
        return nullptr;
    std::vector<OfferEntry*> candidates;
    for (OfferEntry* entry : *table->entries)
    {
        if (IsCandidate(entry))
            candidates.push_back(entry);
    }
    if (candidates.empty())
        return nullptr;
    if (candidates.size() == 1)
        return candidates.front();
    // Stable, so that equal priorities keep the table's order for the draw.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](OfferEntry* a, OfferEntry* b) { return a->priority < b->priority; });
    // After the sort the lowest number is in front and its equals follow directly. Priorities 2,
    // 1, 1 become 1, 1, 2, so best is 1, bestCount is 2 and the draw is between the first two.
    const int32_t best = candidates.front()->priority;
    const auto bestCount = std::count_if(candidates.begin(), candidates.end(),
                                         [best](OfferEntry* entry) { return entry->priority == best; });
    return candidates[static_cast<size_t>(KestrumEngine::Random::Range(0, static_cast<int32_t>(bestCount)))];
}

void OfferHistory::ShowRandomOffer()
{
    OfferEntry* entry = PickOffer();
    if (entry == nullptr)
        return;
    ViewRequests::OpenReveal(entry);
    OfferUsage* used = GetUsage(entry->id);
    if (used == nullptr)
        used = OfferUsage::New(entry->id);
    // The usage changes in memory only; this method does not call Write itself.
    ++used->count;
    used->lastShown = System::DateTime::get_UtcNow();
    // A null id cannot be a key, so such an offer is shown without leaving a usage behind.
    if (entry->id != nullptr)
        usage->set_Item(entry->id, used);
}

CORVANE_DEFINE_CLASS(OfferUsage, GameAssembly, "", "OfferUsage", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(count, corvane::kFieldPublic),
                     CORVANE_FIELD(lastShown, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(OfferHistory, GameAssembly, "", "OfferHistory", corvane::kClassPublic,
                     CORVANE_FIELD(usage, corvane::kFieldPrivate), CORVANE_FIELD(table, corvane::kFieldPrivate),
                     CORVANE_FIELD(closedHandler, corvane::kFieldPrivate), CORVANE_METHOD(PickOffer),
                     CORVANE_METHOD(ShowRandomOffer), CORVANE_METHOD(GetUsage))
