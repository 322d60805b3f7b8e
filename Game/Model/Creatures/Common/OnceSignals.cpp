/*
 * Registers the class whose single static event, Signalled, is shared by everyone.
 */
#include "Game/Model/Creatures/Common/OnceSignals.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(OnceSignals, GameAssembly, "", "OnceSignals", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Signalled, corvane::kFieldPublic))
