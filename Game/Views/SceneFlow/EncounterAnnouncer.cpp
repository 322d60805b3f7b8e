/*
 * Keeps a shared list of observers and passes encounters on to them. Observers add themselves in
 * OnEnable and leave in OnDisable; Announce walks a copy of the list and calls OnAnnounced on
 * those that qualify.
 */
#include "Game/Views/SceneFlow/EncounterAnnouncer.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"

void EncounterObserver::OnEnable()
{
    EncounterAnnouncer::Register(this);
}

void EncounterObserver::OnDisable()
{
    EncounterAnnouncer::Unregister(this);
}

void EncounterAnnouncer::Announce(Encounter* encounter, bool announceAll)
{
    if (s_Observers == nullptr)
        return;
    // A copy: an observer may leave the list while it hears the announcement.
    ObserverList* observers = ObserverList::New();
    for (int32_t i = 0; i < s_Observers->get_Count(); ++i)
        observers->Add(s_Observers->get_Item(i));
    for (int32_t i = 0; i < observers->get_Count(); ++i)
    {
        EncounterObserver* observer = observers->get_Item(i);
        // The copy can still hold an observer that an earlier one disabled or destroyed in this
        // round, so its state is tested just before the call. With announceAll false, an observer
        // with restricted set is skipped; with true it is called.
        if (KestrumEngine::Object::op_Implicit(observer) && observer->get_isActiveAndEnabled() &&
            (!observer->restricted || announceAll))
            observer->OnAnnounced(encounter);
    }
}

void EncounterAnnouncer::Register(EncounterObserver* observer)
{
    // The list is made by the first registration; until then Announce returns at once.
    if (s_Observers == nullptr)
        s_Observers = ObserverList::New();
    // Keeps an observer from being listed, and so called, twice.
    if (!s_Observers->Contains(observer))
        s_Observers->Add(observer);
}

void EncounterAnnouncer::Unregister(EncounterObserver* observer)
{
    if (s_Observers != nullptr)
        s_Observers->Remove(observer);
}

CORVANE_DEFINE_CLASS(EncounterObserver, GameAssembly, "", "EncounterObserver",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(restricted, corvane::kFieldPublic),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     corvane::AbstractMethod<void(Encounter*)>("OnAnnounced"))
CORVANE_DEFINE_CLASS(EncounterAnnouncer, GameAssembly, "", "EncounterAnnouncer", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Observers, corvane::kFieldPrivate), CORVANE_METHOD(Announce),
                     CORVANE_METHOD(Register), CORVANE_METHOD(Unregister))
