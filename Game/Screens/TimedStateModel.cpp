/*
 * Registers the manual tap counter's class, field and counting method with the runtime.
 */
#include "Game/Screens/TimedStateModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(TimedStateModel, GameAssembly, "", "TimedStateModel", corvane::kClassPublic,
                     CORVANE_FIELD(tapCount, corvane::kFieldPrivate), CORVANE_METHOD(CountTap))
