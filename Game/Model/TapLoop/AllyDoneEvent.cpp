/*
 * Announces through one static delegate that a summoned ally has finished, so the code that raises
 * it needs no reference to the listeners.
 */
#include "Game/Model/TapLoop/AllyDoneEvent.h"

#include "Game/Base/GameAssembly.h"

void SummonedAllyEvent::Invoke(KestrumEngine::CorvaneBehaviour* ally)
{
    void* arguments[] = {ally};
    MulticastDelegate::Invoke(arguments);
}

void AllyDoneEvent::Raise(KestrumEngine::CorvaneBehaviour* ally)
{
    // Done stays null until something subscribes, and calling Invoke through it then would be
    // invalid.
    if (Done != nullptr)
        Done->Invoke(ally);
}

CORVANE_DEFINE_CLASS(SummonedAllyEvent, GameAssembly, "", "SummonedAllyEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(KestrumEngine::CorvaneBehaviour*)>("Invoke"))
CORVANE_DEFINE_CLASS(AllyDoneEvent, GameAssembly, "", "AllyDoneEvent", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Done, corvane::kFieldPublic), CORVANE_METHOD(Raise))
