#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class PlayerProgress;

// The local notification that tells the player about the collection before the game leaves the
// foreground: an almost-ready reminder an hour before the next pending item is ready or, when that
// does not apply, a ready reminder an hour after a ready item of the reminder kind became ready.
// Both fall in the player's daytime; the almost-ready one passes a cooldown of 45 minutes.
class CollectionReminders : public corvane::Object
{
    CORVANE_CLASS(CollectionReminders, corvane::Object)

    // Whether the request was handled: scheduled, or held back by the cooldown. False when no item
    // is pending or its reminder would fall outside the daytime.
    static bool ScheduleAlmostReady(PlayerProgress* progress);
    // Whether a ready reminder was scheduled; false without a ready item of the reminder kind.
    static bool ScheduleReady(PlayerProgress* progress);
    // The almost-ready reminder, else the ready one.
    static bool Schedule(PlayerProgress* progress);

    static constexpr char kReminderKey[] = "collectionAlmostReady";
    static constexpr char kActionKey[] = "notification_collection_action";
    static constexpr char kAlmostReadyKey[] = "notification_collection_almost_ready";
    static constexpr char kReadyKey[] = "notification_collection_ready";
    static constexpr double kLeadHours = 1.0;
    // A reminder this close to now is moved later by kPushMinutes.
    static constexpr double kTooSoonMinutes = 10.0;
    static constexpr double kPushMinutes = 30.0;
    static constexpr double kCooldownMinutes = 45.0;
};
