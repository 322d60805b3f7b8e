/*
 * Holds a server time in one static value, fed by the clock's Synced event between Initialise and
 * Release and carried across restarts through the key-value store. The minimum date stands for no
 * time known, so it is neither taken from the clock nor written.
 */
#include "Game/Model/Screens/TimedEvents/LastServerTimeModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

void LastServerTimeModel::UpdateFromClock()
{
    const std::optional<System::DateTime> now = ServerClock::NowOrNone();
    if (now.has_value() && *now > System::DateTime::get_MinValue())
        value = *now;
}

void LastServerTimeModel::Write()
{
    KeyValueStore* target = RequireStore();
    if (value != System::DateTime::get_MinValue())
        target->SetDateTime(corvane::String::New(kStorageKey), value);
}

void LastServerTimeModel::Load()
{
    KeyValueStore* source = RequireStore();
    const System::DateTime stored =
        source->GetDateTime(corvane::String::New(kStorageKey), System::DateTime::get_MinValue());
    // With 12:00 already learned from the clock, a stored 11:00 is ignored; a missing key reads as
    // the minimum and changes nothing.
    if (value < stored)
        value = stored;
}

void LastServerTimeModel::Delete()
{
    RequireStore()->DeleteKeyEverywhere(corvane::String::New(kStorageKey));
    // Without this reset the next Write would store the deleted time again.
    value = System::DateTime::get_MinValue();
}

void LastServerTimeModel::Initialise()
{
    // Kept in a field because Release hands the same delegate to Disconnect.
    syncedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "UpdateFromClock", 0);
    EventSubscription::Connect(ServerClock::Synced, syncedHandler);
}

void LastServerTimeModel::Release()
{
    EventSubscription::Disconnect(ServerClock::Synced, syncedHandler);
}

CORVANE_DEFINE_CLASS(LastServerTimeModel, GameAssembly, "", "LastServerTimeModel", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(value, corvane::kFieldPrivate),
                     CORVANE_FIELD(syncedHandler, corvane::kFieldPrivate), CORVANE_METHOD(UpdateFromClock))
