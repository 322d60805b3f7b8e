/*
 * Keeps the run state and times of a friend request, which FriendSessions drives through Begin,
 * Complete and get_IsValid to decide whether the request may be queued again.
 */
#include "Game/Model/Scenes/Session/FriendRequest.h"

#include "Game/Base/GameAssembly.h"

void FriendRequest::Construct()
{
    running = false;
    done = false;
    startTime = System::DateTime::get_MinValue();
    endTime = System::DateTime::get_MinValue();
}

void FriendRequest::Begin()
{
    running = true;
    startTime = System::DateTime::get_UtcNow();
}

void FriendRequest::Complete(bool success)
{
    running = false;
    // A failure starts no new waiting time: done and endTime keep what the last success left.
    if (!success)
        return;
    done = true;
    endTime = System::DateTime::get_UtcNow();
}

bool FriendRequest::get_IsValid()
{
    if (running)
        return false;
    if (!done)
        return true;
    // With a maximum age of 300, 299 seconds after endTime gives false and 300 gives true.
    return (System::DateTime::get_UtcNow() - endTime).get_TotalSeconds() >= get_MaxAge();
}

CORVANE_DEFINE_CLASS(FriendRequest, GameAssembly, "", "FriendRequest", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_FIELD(running, corvane::kFieldPrivate), CORVANE_FIELD(done, corvane::kFieldPrivate),
                     CORVANE_FIELD(startTime, corvane::kFieldPrivate), CORVANE_FIELD(endTime, corvane::kFieldPrivate),
                     CORVANE_METHOD(Begin), CORVANE_METHOD(Complete), CORVANE_METHOD(get_IsValid))
