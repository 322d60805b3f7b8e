/*
 * Registers LockingSequenceModel as a public runtime class and lists no members.
 */
#include "Game/Scenes/Progress/LockingSequenceModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(LockingSequenceModel, GameAssembly, "", "LockingSequenceModel", corvane::kClassPublic)
