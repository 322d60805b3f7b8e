/*
 * While enabled, listens to the event shared by all summoners and resets the uses of the one
 * summoner it is set to.
 */
#include "Game/Views/TapLoop/SummonUsesReset.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Views/TapLoop/AllySummoner.h"

void SummonUsesReset::OnEnable()
{
    // Bound by name and parameter count, so a rename of the method must change this string; the
    // field keeps the handler for OnDisable.
    seenHandler = EventSubscription::HandlerOf(corvane::ClassOf<AllyEncounterEvent>(), this, "OnEncounterSeen", 2);
    EventSubscription::Connect(AllySummoner::EncounterSeen, seenHandler);
}

void SummonUsesReset::OnDisable()
{
    EventSubscription::Disconnect(AllySummoner::EncounterSeen, seenHandler);
}

void SummonUsesReset::OnEncounterSeen(AllySummoner* seenBy, Encounter*)
{
    // Reports of other summoners arrive here too. The null test matters when no summoner is set,
    // as null would then equal null.
    if (seenBy != nullptr && seenBy == summoner)
        seenBy->ResetUses();
}

CORVANE_DEFINE_CLASS(SummonUsesReset, GameAssembly, "", "SummonUsesReset", corvane::kClassPublic,
                     CORVANE_FIELD(summoner, corvane::kFieldPublic),
                     CORVANE_FIELD(seenHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnEncounterSeen))
