#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Encounter;

// Something that wants to know of every encounter a tap target is set up for. A restricted
// observer hears only the announcements made for everyone.
class EncounterObserver : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EncounterObserver, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    virtual void OnAnnounced(Encounter* encounter) = 0;

    bool restricted = false;
};

// Hands the encounter of a newly set-up tap target to the registered observers.
class EncounterAnnouncer : public corvane::Object
{
    CORVANE_CLASS(EncounterAnnouncer, corvane::Object)
    using ObserverList = System::Collections::Generic::List<EncounterObserver*>;

    // Every enabled observer that is not restricted, or all of them with announceAll.
    static void Announce(Encounter* encounter, bool announceAll);
    static void Register(EncounterObserver* observer);
    static void Unregister(EncounterObserver* observer);

    static inline ObserverList* s_Observers = nullptr;
};
