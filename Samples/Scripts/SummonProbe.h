#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AllySummoner;

namespace Showcase
{
// A battle test's fixture and witness for the summoned ally: a while after the battle starts it
// credits `tickets` shock charges (the summon's currency) to the running game's wallet, and it logs
// what the summon touches whenever that changes, as
// "SummonProbe: tickets N, uses U, ally ALLY, enemy health P%", where ALLY is "on the stage" while
// the summoner's ally performs and "none" otherwise.
class SummonProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SummonProbe, KestrumEngine::CorvaneBehaviour)

    void Update();
    void LateUpdate();

    double tickets = 0.0;
    float creditAfterSeconds = 0.0f;
    AllySummoner* summoner = nullptr;
    float elapsed = 0.0f;
    bool credited = false;
    corvane::String* lastLine = nullptr;
};
}
