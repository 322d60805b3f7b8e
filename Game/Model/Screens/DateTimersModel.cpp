#include "Game/Model/Screens/DateTimersModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(DateTimersModel, GameAssembly, "", "DateTimersModel", corvane::kClassPublic)
