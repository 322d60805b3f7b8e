/*
 * Defines the runtime class record of FreeRewardModel, without fields or methods.
 */
#include "Game/Creatures/Rewards/FreeRewardModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(FreeRewardModel, GameAssembly, "", "FreeRewardModel", corvane::kClassPublic)
