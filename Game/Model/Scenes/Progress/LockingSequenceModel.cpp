/*
 * Registers LockingSequenceModel with the runtime as a public class.
 */
#include "Game/Model/Scenes/Progress/LockingSequenceModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(LockingSequenceModel, GameAssembly, "", "LockingSequenceModel", corvane::kClassPublic)
