#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ItemListPanel;

namespace Showcase
{
// The item list sample's witness: once the game runs it gives the player three upgradable items of
// the third category (one not owned, one at level 3, one at its maximum 5) and one of the fifth,
// 300 coins, and builds the list. It logs "ItemListProbe: built <n> cards".
class ItemListProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ItemListProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    ItemListPanel* panel = nullptr;
    bool built = false;

    static constexpr double kCoins = 300.0;
};
}
