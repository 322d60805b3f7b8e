#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Takes (the summoned ally, as the component it is: a listener only tells one ally from another).
class SummonedAllyEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(SummonedAllyEvent, System::MulticastDelegate)
    void Invoke(KestrumEngine::CorvaneBehaviour* ally);
};

// A summoned ally's performance is over: the summoner offers the next summon and the stage run
// strikes its current encounter.
class AllyDoneEvent : public corvane::Object
{
    CORVANE_CLASS(AllyDoneEvent, corvane::Object)

    // Raises Done with the ally when it has subscribers.
    static void Raise(KestrumEngine::CorvaneBehaviour* ally);

    static inline SummonedAllyEvent* Done = nullptr;
};
