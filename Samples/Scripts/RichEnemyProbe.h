#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// A battle test's fixture: every encounter the battle fights carries at least `coins` coins, as a
// rich enemy of the game's tables would, so that its defeat throws the coin burst.
class RichEnemyProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RichEnemyProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    int32_t coins = 0;
};
}
