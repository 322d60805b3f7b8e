#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BattleHeroView;
class HeroState;

// A place of the battle line-up that shows the roster's active hero of its position: bound to
// that hero, shown while it has one, emptied by Reset. Its hero view follows each step: it shows
// the roster's selection when bound, rebuilds what it shows on refresh and shows no hero on reset.
class HeroSlot : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroSlot, KestrumEngine::CorvaneBehaviour)

    // Takes the roster's active hero of the slot's position (none when the roster has none).
    void Bind();
    // Shows the slot exactly while it holds a hero.
    void Refresh();
    // Empties the slot.
    void Reset();
    int32_t get_HeroId() { return heroId; }
    HeroState* get_Hero() { return hero; }

    // The line-up position (a hero kind).
    int32_t heroId = 0;
    HeroState* hero = nullptr;
    // The battle position that shows the slot's hero; none leaves only the slot itself to show.
    BattleHeroView* heroView = nullptr;

private:
    // The hero view when it is alive, else none.
    BattleHeroView* LiveView();
};
