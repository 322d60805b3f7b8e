/*
 * Compares a start and an end, both kept as ticks, with the server clock's now. CheckStart is the
 * method that can set the running flag, while get_IsRunning can only clear it. A window whose
 * start has passed therefore stays not running until CheckStart is called.
 */
#include "Game/Model/Screens/TimeWindow.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/ServerClock.h"

TimeWindow* TimeWindow::New()
{
    return static_cast<TimeWindow*>(corvane::NewObject(corvane::ClassOf<TimeWindow>()));
}

TimeWindow* TimeWindow::New(System::DateTime start, System::DateTime end)
{
    TimeWindow* window = New();
    window->SetRange(start, end);
    return window;
}

void TimeWindow::SetRange(System::DateTime start, System::DateTime end)
{
    startTicks = start.get_Ticks();
    endTicks = end.get_Ticks();
    // A new range drops the old running state, so CheckStart has to be called again.
    running = false;
}

bool TimeWindow::get_IsRunning()
{
    if (running && get_IsOver())
        running = false;
    return running;
}

bool TimeWindow::CheckStart()
{
    const int64_t now = ServerClock::get_Now().get_Ticks();
    // Both ends count: with start 100 and end 200, a now of 200 still runs and 201 does not.
    running = startTicks <= now && now <= endTicks;
    return running;
}

bool TimeWindow::get_IsOver()
{
    return ServerClock::get_Now().get_Ticks() > endTicks;
}

System::TimeSpan TimeWindow::get_TimeLeft()
{
    const int64_t left = endTicks - ServerClock::get_Now().get_Ticks();
    return System::TimeSpan::FromTicks(left > 0 ? left : 0);
}

System::TimeSpan TimeWindow::get_TimeToStart()
{
    return System::TimeSpan::FromTicks(startTicks - ServerClock::get_Now().get_Ticks());
}

CORVANE_DEFINE_CLASS(TimeWindow, GameAssembly, "", "TimeWindow", corvane::kClassPublic,
                     CORVANE_FIELD(startTicks, corvane::kFieldPrivate), CORVANE_FIELD(endTicks, corvane::kFieldPrivate),
                     CORVANE_FIELD(running, corvane::kFieldPrivate), CORVANE_METHOD(get_IsRunning),
                     CORVANE_METHOD(CheckStart), CORVANE_METHOD(get_IsOver))
