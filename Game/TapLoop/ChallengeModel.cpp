/*
 * Registers ChallengeModel with the game assembly as a public class, listing no fields or methods.
 */
#include "Game/TapLoop/ChallengeModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(ChallengeModel, GameAssembly, "", "ChallengeModel", corvane::kClassPublic)
