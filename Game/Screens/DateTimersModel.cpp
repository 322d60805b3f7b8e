/*
 * Registers DateTimersModel with the runtime, listing no fields or methods.
 */
#include "Game/Screens/DateTimersModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(DateTimersModel, GameAssembly, "", "DateTimersModel", corvane::kClassPublic)
