#include "Game/Creatures/Heroes/HeroRoster.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(HeroRoster, GameAssembly, "", "HeroRoster", corvane::kClassPublic)
