#include "Game/Screens/PurchaseStateModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(PurchaseStateModel, GameAssembly, "", "PurchaseStateModel", corvane::kClassPublic)
