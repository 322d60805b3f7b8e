#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/TimeSpan.h"

// A start and an end date-time read against the backend's time (the server clock's now). The
// window counts as running once a start check has seen the start pass, until the end passes; the
// end itself still belongs to it.
class TimeWindow : public corvane::Object
{
    CORVANE_CLASS(TimeWindow, corvane::Object)

public:
    static TimeWindow* New();
    static TimeWindow* New(System::DateTime start, System::DateTime end);

    void SetRange(System::DateTime start, System::DateTime end);
    System::DateTime get_Start() { return System::DateTime::FromTicks(startTicks); }
    System::DateTime get_End() { return System::DateTime::FromTicks(endTicks); }

    // Running as the last start check left it; a passed end stops it.
    bool get_IsRunning();
    // Starts the window when its start has come and its end has not passed; whether it runs now.
    bool CheckStart();
    bool get_IsOver();
    // What is left until the end (zero once over).
    System::TimeSpan get_TimeLeft();
    // Until the start (negative once it has passed).
    System::TimeSpan get_TimeToStart();

    int64_t startTicks = 0;
    int64_t endTicks = 0;
    bool running = false;
};
