#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"

// A download request that is asked again only some time after it finished: each kind of request
// says how long it waits and under which key it is known.
class TimedRequest : public corvane::Object
{
    CORVANE_CLASS(TimedRequest, corvane::Object)

public:
    // Neither active nor finished, both times the earliest date.
    void Construct();
    void Start();
    // Finished: the time it finished is noted.
    void Stop(bool finished);
    // A request that never finished is ready at once; one that finished once its retry delay has
    // passed since.
    bool IsReady();

    virtual double get_RetryDelay() = 0;
    virtual corvane::String* get_RequestKey() = 0;

    bool get_Active() { return active; }
    bool get_Finished() { return finished; }
    System::DateTime get_StartedAt() { return startedAt; }
    System::DateTime get_FinishedAt() { return finishedAt; }

    bool active = false;
    bool finished = false;
    System::DateTime startedAt{};
    System::DateTime finishedAt{};
};
