/*
 * Looks up collectable items by id and works out when a started one becomes ready. The table
 * describes the items, while an entry holds the player's progress on one of them with its own
 * start and duration. Readiness is computed from those two values on each query, so no timer has
 * to run and a restored entry needs no extra set-up.
 */
#include "Game/Model/SceneFlow/CollectionItems.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cmath>

using System::DateTime;

corvane::String* CollectionItem::GetLocalizedName()
{
    if (nameKey == nullptr || nameKey->get_Length() == 0)
        return corvane::String::New("");
    return Localization::Get(nameKey);
}

// Scans in table order and skips empty slots, so with duplicate ids the first row wins.
CollectionItem* CollectionTable::FindItem(corvane::String* itemId)
{
    if (itemId == nullptr || items == nullptr)
        return nullptr;
    for (int32_t i = 0; i < items->get_Length(); ++i)
    {
        CollectionItem* item = items->UncheckedAt(static_cast<size_t>(i));
        if (item != nullptr && corvane::String::op_Equality(item->id, itemId))
            return item;
    }
    return nullptr;
}

CollectionItem* CollectionTable::GetItem(corvane::String* itemId)
{
    CollectionItem* item = FindItem(itemId);
    // A null id is shown as "(none)" because Concat is given a text in either case. Code that
    // expects misses should use FindItem, which stays silent.
    if (item == nullptr)
        KestrumEngine::Debug::LogWarning(corvane::String::Concat(
            corvane::String::New(kUnknownItemMessage), itemId != nullptr ? itemId : corvane::String::New("(none)")));
    return item;
}

int32_t CollectionTable::get_Count()
{
    return items != nullptr ? items->get_Length() : 0;
}

CollectionEntry* CollectionEntry::New(CollectionEntryState state, DateTime start, double duration)
{
    auto* made = static_cast<CollectionEntry*>(corvane::NewObject(corvane::ClassOf<CollectionEntry>()));
    made->state = static_cast<int32_t>(state);
    made->start = start;
    made->duration = duration;
    return made;
}

DateTime CollectionEntry::GetReadyTime()
{
    // Converted to UTC first, since get_IsReady compares the result with the UTC clock.
    const int64_t from = start.ToUniversalTime().get_Ticks();
    // NaN and negative spans add nothing; a span past the calendar's end stops at its last date.
    const double seconds = std::isnan(duration) || duration < 0.0 ? 0.0 : duration;
    // The seconds left between the start and the last date the calendar can hold.
    const double room = static_cast<double>(DateTime::kMaxTicks - from) / DateTime::kTicksPerSecond;
    // Tested before the conversion to ticks: a huge or infinite duration would not fit in 64 bits.
    if (seconds >= room)
        return DateTime::FromTicks(DateTime::kMaxTicks, DateTime::kUtc);
    // Rounded to the nearest tick of 100 nanoseconds, so a duration of 1.5 seconds adds 15,000,000
    // ticks.
    return DateTime::FromTicks(from + static_cast<int64_t>(std::llround(seconds * DateTime::kTicksPerSecond)),
                               DateTime::kUtc);
}

bool CollectionEntry::get_IsReady()
{
    // The state is tested as well as the time, so a Queued or Collected entry is not ready however
    // old its start is. The exact ready time already counts, and a zero duration is ready as soon
    // as its start is reached.
    return get_State() == CollectionEntryState::Running && DateTime::get_UtcNow() >= GetReadyTime();
}

CORVANE_DEFINE_CLASS(CollectionItem, GameAssembly, "", "CollectionItem",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(order, corvane::kFieldPublic),
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic), CORVANE_FIELD(duration, corvane::kFieldPublic),
                     CORVANE_METHOD(GetLocalizedName))
CORVANE_DEFINE_CLASS(CollectionTable, GameAssembly, "", "CollectionTable", corvane::kClassPublic,
                     CORVANE_FIELD(items, corvane::kFieldPublic), CORVANE_METHOD(GetItem), CORVANE_METHOD(FindItem))
CORVANE_DEFINE_ENUM(CollectionEntryState, GameAssembly, "", "CollectionEntryState", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Locked), CORVANE_ENUM_VALUE(Available), CORVANE_ENUM_VALUE(Queued),
                    CORVANE_ENUM_VALUE(Running), CORVANE_ENUM_VALUE(Collected))
CORVANE_DEFINE_CLASS(CollectionEntry, GameAssembly, "", "CollectionEntry", corvane::kClassPublic,
                     CORVANE_FIELD(state, corvane::kFieldPublic), CORVANE_FIELD(start, corvane::kFieldPublic),
                     CORVANE_FIELD(duration, corvane::kFieldPublic), CORVANE_METHOD(GetReadyTime),
                     CORVANE_METHOD(get_IsReady))
