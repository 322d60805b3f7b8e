/*
 * Wraps one hero definition as a prize and, on granting, hands it to the running roster's free
 * unlock, which leaves a hero already at level 1 or more as it is.
 */
#include "Game/Model/Creatures/Heroes/HeroPrize.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"

HeroPrize* HeroPrize::New(HeroDefinition* heroValue)
{
    HeroPrize* prize = static_cast<HeroPrize*>(corvane::NewObject(corvane::ClassOf<HeroPrize>()));
    prize->hero = heroValue;
    return prize;
}

// Neither argument affects the grant, and the result of Unlock is dropped.
void HeroPrize::Grant(bool, int32_t)
{
    Game::get_Progress()->get_Heroes()->Unlock(hero, true);
}

CORVANE_DEFINE_CLASS(HeroPrize, GameAssembly, "", "HeroPrize", corvane::kClassPublic,
                     CORVANE_FIELD(hero, corvane::kFieldPublic), CORVANE_METHOD(Grant))
