/*
 * Plans a notification about the player's collection, trying the almost-ready reminder first and
 * the ready one only if that returns false. Both paths find an item through the progress, read the
 * ready time of its entry and hand a localized title, body and date to GameNotifications. The
 * first gives up when its date is outside the daytime, while the second moves its date into it.
 */
#include "Game/Model/Creatures/Reminders/CollectionReminders.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Reminders/NotificationPlanner.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CollectionItems.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/TimeSpan.h"

using System::DateTime;
using System::TimeSpan;

namespace
{
CollectionStore* CollectionOf(PlayerProgress* progress)
{
    return progress != nullptr ? progress->get_Collection() : nullptr;
}

corvane::String* ReminderText(const char* text)
{
    return corvane::String::New(text);
}

// The text of the key with the item's localized name as its one argument.
corvane::String* BodyFor(const char* key, CollectionItem* item)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = item->GetLocalizedName();
    return Localization::GetWithArgs(ReminderText(key), arguments);
}

// The ready time of the item's entry, or none when the item has no entry.
bool ReadyTimeOf(CollectionStore* collection, CollectionItem* item, DateTime& ready)
{
    CollectionEntry* entry = collection->GetEntry(item);
    if (entry == nullptr)
        return false;
    ready = entry->GetReadyTime();
    return true;
}
}

bool CollectionReminders::ScheduleAlmostReady(PlayerProgress* progress)
{
    CollectionStore* collection = CollectionOf(progress);
    CollectionItem* item = collection != nullptr ? collection->GetNextPending() : nullptr;
    // ReadyTimeOf fills this inside the condition below, so the ticks test has to stay last.
    DateTime ready{};
    // A damaged entry ready within the first hour of the calendar has no time an hour before.
    if (item == nullptr || !ReadyTimeOf(collection, item, ready) || ready.get_Ticks() < TimeSpan::kTicksPerHour)
        return false;
    // An item ready at 15:00 gives 14:00. One ready at 08:30 local time gives 07:30 and is refused
    // by the next test, which leaves the turn to ScheduleReady.
    DateTime when = ready.AddHours(-kLeadHours);
    if (!ReminderTime::IsDaytime(when))
        return false;
    // An item ready in 65 minutes puts the reminder 5 minutes from now, so it moves to 35 minutes
    // from now, still half an hour ahead of the item.
    if (when - DateTime::get_UtcNow() <= TimeSpan::FromMinutes(kTooSoonMinutes))
        when = when.AddMinutes(kPushMinutes);
    // A grant also stores the date, so this is asked after the other tests. A refusal still
    // returns true, which keeps Schedule from going on to the ready reminder.
    if (!ReminderTime::AllowReminder(ReminderText(kReminderKey), when, kCooldownMinutes))
        return true;
    GameNotifications::Schedule(Localization::Get(ReminderText(kActionKey)), BodyFor(kAlmostReadyKey, item), when);
    return true;
}

bool CollectionReminders::ScheduleReady(PlayerProgress* progress)
{
    CollectionStore* collection = CollectionOf(progress);
    CollectionItem* item =
        collection != nullptr ? collection->GetFirstReadyOfKind(CollectionItem::kReminderKind) : nullptr;
    DateTime ready{};
    if (item == nullptr || !ReadyTimeOf(collection, item, ready))
        return false;
    // Ready at 22:30 local time gives 23:30, which becomes 08:30 the next morning.
    const DateTime when = ReminderTime::ShiftIntoDaytime(ready.AddHours(kLeadHours));
    GameNotifications::Schedule(Localization::Get(ReminderText(kActionKey)), BodyFor(kReadyKey, item), when);
    return true;
}

bool CollectionReminders::Schedule(PlayerProgress* progress)
{
    return ScheduleAlmostReady(progress) || ScheduleReady(progress);
}

CORVANE_DEFINE_CLASS(CollectionReminders, GameAssembly, "", "CollectionReminders", corvane::kClassPublic,
                     CORVANE_METHOD(ScheduleAlmostReady), CORVANE_METHOD(ScheduleReady), CORVANE_METHOD(Schedule))
