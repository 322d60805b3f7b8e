/*
 * Registers HeroAnimator with the runtime as an abstract class, listing no fields or methods.
 */
#include "Game/Creatures/HeroViews/HeroAnimator.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(HeroAnimator, GameAssembly, "", "HeroAnimator", corvane::kClassPublic | corvane::kClassAbstract)
