/*
 * Tracks one request's run and decides when it may be asked again. Start and Stop record the
 * times, and IsReady compares the time since the last finish with the delay the derived class
 * gives.
 */
#include "Game/Model/Backend/TimedRequest.h"

#include "Game/Base/GameAssembly.h"

void TimedRequest::Construct()
{
    active = false;
    finished = false;
    startedAt = System::DateTime::get_MinValue();
    finishedAt = System::DateTime::get_MinValue();
}

void TimedRequest::Start()
{
    active = true;
    startedAt = System::DateTime::get_UtcNow();
    // The finished flag survives a restart, but with the earliest date here a rerun that stops
    // unfinished is past any ordinary delay at once.
    finishedAt = System::DateTime::get_MinValue();
}

void TimedRequest::Stop(bool hasFinished)
{
    active = false;
    if (!hasFinished)
        return;
    finished = true;
    finishedAt = System::DateTime::get_UtcNow();
}

bool TimedRequest::IsReady()
{
    if (!finished)
        return true;
    // With a delay of 30 seconds, a request finished 12 seconds ago is not ready; at exactly 30 it
    // is.
    return (System::DateTime::get_UtcNow() - finishedAt).get_TotalSeconds() >= get_RetryDelay();
}

CORVANE_DEFINE_CLASS(TimedRequest, GameAssembly, "", "TimedRequest", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_FIELD(active, corvane::kFieldPrivate), CORVANE_FIELD(finished, corvane::kFieldPrivate),
                     CORVANE_FIELD(startedAt, corvane::kFieldPrivate),
                     CORVANE_FIELD(finishedAt, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Stop),
                     CORVANE_METHOD(IsReady))
