#include "Game/Screens/KeyedCountsModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(KeyedCountsModel, GameAssembly, "", "KeyedCountsModel", corvane::kClassPublic)
