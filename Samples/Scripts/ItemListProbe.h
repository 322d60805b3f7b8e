#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The item list sample's witness: once the game runs it gives the player three upgradable items of
// the third category (one not owned, one at level 3, one at its maximum 5) and one of the fifth,
// each with the picture and name of a row of the game's item table, 300 coins, and opens the item list screen, which builds the list. It logs "ItemListProbe: opened
// the list of <n> items".
class ItemListProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ItemListProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    bool built = false;

    static constexpr double kCoins = 300.0;
};
}
