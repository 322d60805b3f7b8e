/*
 * Passes a StagePlay to the listeners of one static event shared by all plays, so a listener tells
 * them apart by the argument.
 */
#include "Game/Screens/StagePlay.h"

#include "Game/GameAssembly.h"

void StagePlayEvent::Invoke(StagePlay* play)
{
    void* arguments[] = {play};
    MulticastDelegate::Invoke(arguments);
}

void StagePlay::RaiseLocationAttached()
{
    // With no listener the event is null and the call does nothing.
    if (LocationAttached != nullptr)
        LocationAttached->Invoke(this);
}

CORVANE_DEFINE_CLASS(StagePlayEvent, GameAssembly, "", "StagePlayEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(StagePlay*)>("Invoke"))
CORVANE_DEFINE_CLASS(StagePlay, GameAssembly, "", "StagePlay", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(LocationAttached, corvane::kFieldPublic),
                     CORVANE_METHOD(RaiseLocationAttached))
