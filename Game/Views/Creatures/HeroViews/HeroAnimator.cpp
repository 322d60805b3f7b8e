/*
 * Registers the abstract HeroAnimator class, without fields or methods, with the runtime.
 */
#include "Game/Views/Creatures/HeroViews/HeroAnimator.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(HeroAnimator, GameAssembly, "", "HeroAnimator", corvane::kClassPublic | corvane::kClassAbstract)
