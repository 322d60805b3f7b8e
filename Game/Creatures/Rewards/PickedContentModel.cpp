/*
 * Defines the runtime class record of PickedContentModel, without fields or methods.
 */
#include "Game/Creatures/Rewards/PickedContentModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(PickedContentModel, GameAssembly, "", "PickedContentModel", corvane::kClassPublic)
