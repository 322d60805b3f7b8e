#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AllySummoner;
class Encounter;

// Gives the summoner its summons back for each encounter: when the summoner reports that an
// encounter started or left after it had summoned (AllySummoner::EncounterSeen), its uses go back
// to 0, so the limit on summons counts within one encounter.
class SummonUsesReset : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SummonUsesReset, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void OnEncounterSeen(AllySummoner* seenBy, Encounter* encounter);

    AllySummoner* summoner = nullptr;

private:
    System::MulticastDelegate* seenHandler = nullptr;
};
