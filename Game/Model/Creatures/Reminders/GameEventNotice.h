#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"

// A notification the running game event wants shown while the game is away: its localized text and
// its fire date. The event sets its start and end notices while it is announced or running; the
// notification planner schedules them when the game leaves the foreground.
class GameEventNotice : public corvane::Object
{
    CORVANE_CLASS(GameEventNotice, corvane::Object)

    static GameEventNotice* New(corvane::String* text, System::DateTime fireDate);

    corvane::String* get_Text() { return text; }
    System::DateTime get_FireDate() { return fireDate; }

    corvane::String* text = nullptr;
    System::DateTime fireDate;

    // The notice of the event's start, and of its end; null when there is none.
    static inline GameEventNotice* Start = nullptr;
    static inline GameEventNotice* End = nullptr;
};
