/*
 * Registers LocalClockModel with the game assembly as a public class, listing no fields or
 * methods.
 */
#include "Game/Stats/LocalClockModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(LocalClockModel, GameAssembly, "", "LocalClockModel", corvane::kClassPublic)
