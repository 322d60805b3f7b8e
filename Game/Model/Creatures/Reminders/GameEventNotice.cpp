/*
 * Builds the pair of text and fire date that NotificationPlanner::ScheduleEvent reads through
 * Start and End; New stores both values unchecked, so a notice with no text or a past date is
 * skipped there, not refused here.
 */
#include "Game/Model/Creatures/Reminders/GameEventNotice.h"

#include "Game/Base/GameAssembly.h"

GameEventNotice* GameEventNotice::New(corvane::String* text, System::DateTime fireDate)
{
    auto* notice = static_cast<GameEventNotice*>(corvane::NewObject(corvane::ClassOf<GameEventNotice>()));
    notice->text = text;
    notice->fireDate = fireDate;
    return notice;
}

CORVANE_DEFINE_CLASS(GameEventNotice, GameAssembly, "", "GameEventNotice", corvane::kClassPublic,
                     CORVANE_FIELD(text, corvane::kFieldPrivate), CORVANE_FIELD(fireDate, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Start, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(End, corvane::kFieldPublic), CORVANE_METHOD(get_Text),
                     CORVANE_METHOD(get_FireDate))
